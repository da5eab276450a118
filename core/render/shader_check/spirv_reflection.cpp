#include "core/render/shader_check/spirv_reflection.h"

// For SpvHasResultAndType.
#define SPV_ENABLE_UTILITY_CODE
#include <spirv_cross/spirv_cross_c.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/render/gpu_program_data.h"
#include "core/render/shader_check/shader_rules.h"
#include "core/render/shader_check/spirv_constants.h"
#include "core/runtime/saturated.h"
#include "core/runtime/text.h"

namespace tvc::spirv {
namespace {

constexpr std::pair<GPU_SHADER_TYPE, SpvExecutionModel> kExecutionModels[] = {
    {GPU_SHADER_VERTEX, SpvExecutionModelVertex},
    {GPU_SHADER_PIXEL, SpvExecutionModelFragment},
    {GPU_SHADER_GEOMETRY, SpvExecutionModelGeometry},
    {GPU_SHADER_TESS_CONTROL, SpvExecutionModelTessellationControl},
    {GPU_SHADER_TESS_EVAL, SpvExecutionModelTessellationEvaluation},
    {GPU_SHADER_COMPUTE, SpvExecutionModelGLCompute},
    {GPU_SHADER_MESH, SpvExecutionModelMeshNV},
    {GPU_SHADER_TASK, SpvExecutionModelTaskNV},
    {GPU_SHADER_RAY_GENERATION, SpvExecutionModelRayGenerationKHR},
    {GPU_SHADER_ANY_HIT, SpvExecutionModelAnyHitKHR},
    {GPU_SHADER_CLOSEST_HIT, SpvExecutionModelClosestHitKHR},
    {GPU_SHADER_MISS, SpvExecutionModelMissKHR},
    {GPU_SHADER_INTERSECTION, SpvExecutionModelIntersectionKHR},
};

std::optional<SpvExecutionModel> execution_model(GPU_SHADER_TYPE stage) {
  for (const auto& [type, model] : kExecutionModels) {
    if (type == stage) return model;
  }
  return std::nullopt;
}

/// Nests no deeper in any real shader; a hostile module's types may.
constexpr int kDeepest = 16;

/// A module read by the library. Everything that the library hands out lives as long as its context.
class Module {
 public:
  /// `fault` says why, when the module cannot be read.
  Module(std::span<const std::uint32_t> words, std::string& fault) : words_(words) {
    spvc_context context = nullptr;
    if (spvc_context_create(&context) != SPVC_SUCCESS) {
      fault = "the reflection library cannot start";
      return;
    }
    context_.reset(context);
    spvc_context_set_error_callback(
        context, [](void*, const char*) {}, nullptr);
    spvc_parsed_ir ir = nullptr;
    if (spvc_context_parse_spirv(context, words.data(), words.size(), &ir) != SPVC_SUCCESS ||
        spvc_context_create_compiler(context, SPVC_BACKEND_NONE, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP, &compiler_) !=
            SPVC_SUCCESS) {
      fault = std::string("the reflection library cannot read it: ") + spvc_context_get_last_error_string(context);
      compiler_ = nullptr;
    }
  }

  spvc_compiler compiler() const { return compiler_; }
  spvc_type type(spvc_type_id id) const { return spvc_compiler_get_type_handle(compiler_, id); }
  bool has(SpvId id, SpvDecoration decoration) const { return spvc_compiler_has_decoration(compiler_, id, decoration); }
  unsigned decoration(SpvId id, SpvDecoration decoration) const {
    return spvc_compiler_get_decoration(compiler_, id, decoration);
  }

  /// The length of one of a type's array dimensions; 0 for an array whose length the code sets at run time, nothing
  /// for one whose length cannot be told.
  std::optional<std::uint64_t> length_of(spvc_type type, unsigned dimension) const {
    const SpvId length = spvc_type_get_array_dimension(type, dimension);
    if (spvc_type_array_dimension_is_literal(type, dimension)) return length;
    // A specialisation constant keeps its default value: nothing specialises a module here.
    const spvc_constant constant = spvc_compiler_get_constant_handle(compiler_, length);
    if (constant) return spvc_constant_get_scalar_u32(constant, 0, 0);
    // The library does not evaluate an expression of specialisation constants: it is worked out from the code.
    const std::optional<std::uint32_t> value = evaluated(length);
    if (!value) return std::nullopt;
    return *value;
  }
  /// `length_of`, and 0 for a length that it cannot tell, which `unevaluated` then reports.
  std::uint64_t array_length(spvc_type type, unsigned dimension) const {
    const std::optional<std::uint64_t> length = length_of(type, dimension);
    unevaluated_ |= !length;
    return length.value_or(0);
  }
  /// Whether a length that a count needed could not be told: the counts are then too small to be held to limits.
  bool unevaluated() const { return unevaluated_; }

  /// The module's instructions, each as its words, in order.
  template <typename Visit>
  void for_each_instruction(Visit&& visit) const {
    constexpr std::size_t kHeaderWords = 5;
    for (std::size_t at = kHeaderWords; at < words_.size();) {
      const std::size_t count = words_[at] >> 16;
      if (count == 0 || at + count > words_.size()) return;
      visit(static_cast<SpvOp>(words_[at] & 0xFFFF), words_.subspan(at, count));
      at += count;
    }
  }
  std::uint32_t version() const { return words_.size() > 1 ? words_[1] : 0; }

  /// The functions that `entry` reaches through its calls, itself among them. The call graph's walk has bounded its
  /// depth and its work before any reading follows it (spirv_calls.h).
  std::unordered_set<SpvId> reached_from(SpvId entry) const {
    std::unordered_map<SpvId, std::vector<SpvId>> calls;
    SpvId function = 0;
    for_each_instruction([&](SpvOp op, std::span<const std::uint32_t> w) {
      if (op == SpvOpFunction && w.size() >= 3) function = w[2];
      if (op == SpvOpFunctionCall && w.size() >= 4 && function != 0) calls[function].push_back(w[3]);
      if (op == SpvOpFunctionEnd) function = 0;
    });
    std::unordered_set<SpvId> reached = {entry};
    std::vector<SpvId> pending = {entry};
    while (!pending.empty()) {
      const SpvId next = pending.back();
      pending.pop_back();
      for (const SpvId callee : calls[next]) {
        if (reached.insert(callee).second) pending.push_back(callee);
      }
    }
    return reached;
  }

  /// The integers that the constant `id` stands for: one for a scalar, each constituent's for a composite, those of a
  /// composite of composites in turn. Empty for one that is not worked out here.
  std::vector<std::uint32_t> values_of(SpvId id) const {
    if (!values_) values_ = constant_values(words_);
    const auto found = values_->find(id);
    if (found == values_->end()) return {};
    std::vector<std::uint32_t> values;
    for (const std::uint64_t value : found->second)
      values.push_back(static_cast<std::uint32_t>(std::min<std::uint64_t>(value, UINT32_MAX)));
    return values;
  }

  /// The Sampled operand of the image type `id`, or of the image type of the sampled image type `id`; 1 where it is
  /// neither.
  std::uint32_t sampled(SpvId id) const {
    if (!sampled_) {
      // Gathered on first use. A type is declared before any type that names it.
      sampled_.emplace();
      for_each_instruction([&](SpvOp op, std::span<const std::uint32_t> w) {
        if (op == SpvOpTypeImage && w.size() >= 8) sampled_->emplace(w[1], w[7]);
        if (op == SpvOpTypeSampledImage && w.size() >= 3) {
          if (const auto image = sampled_->find(w[2]); image != sampled_->end()) sampled_->emplace(w[1], image->second);
        }
      });
    }
    const auto found = sampled_->find(id);
    return found != sampled_->end() ? found->second : 1;
  }

  /// Whether `id` is the type of a pointer into a buffer by its device address, which a block holds as 8 bytes.
  bool is_address(SpvId id) const {
    if (!addresses_) {
      addresses_.emplace();
      for_each_instruction([&](SpvOp op, std::span<const std::uint32_t> w) {
        if (op == SpvOpTypePointer && w.size() >= 3 && w[2] == SpvStorageClassPhysicalStorageBuffer)
          addresses_->insert(w[1]);
      });
    }
    return addresses_->contains(id);
  }

  /// The elements of all of a type's arrays; one for a type that is no array, and for a runtime array.
  std::uint64_t elements(spvc_type type, unsigned skipped_outer = 0) const {
    std::uint64_t count = 1;
    const unsigned dimensions = spvc_type_get_num_array_dimensions(type);
    // The library lists the outermost dimension last.
    for (unsigned i = 0; i + skipped_outer < dimensions; ++i) {
      if (const std::uint64_t length = array_length(type, i)) count = saturated_product(count, length);
    }
    return count;
  }

 private:
  struct Release {
    void operator()(spvc_context context) const { spvc_context_destroy(context); }
  };

  /// The 32-bit integer that the constant `id` stands for, with specialisation constants at their defaults; nothing
  /// for one of another kind, or an operation that has no value. A value past 32 bits stands at UINT32_MAX.
  std::optional<std::uint32_t> evaluated(SpvId id) const {
    const std::vector<std::uint32_t> values = values_of(id);
    return values.size() == 1 ? std::optional(values[0]) : std::nullopt;
  }

  std::span<const std::uint32_t> words_;
  /// Gathered on first use. The check has held the operations of specialisation constants to bounds before this.
  mutable std::optional<ConstantValues> values_;
  mutable std::optional<std::unordered_map<SpvId, std::uint32_t>> sampled_;
  mutable std::optional<std::unordered_set<SpvId>> addresses_;
  std::unique_ptr<std::remove_pointer_t<spvc_context>, Release> context_;
  spvc_compiler compiler_ = nullptr;
  mutable bool unevaluated_ = false;
};

/// The text of the string literal that begins `words`.
std::string_view literal_string(std::span<const std::uint32_t> words) {
  const char* text = reinterpret_cast<const char*>(words.data());
  return {text, strnlen(text, words.size_bytes())};
}

/// The bytes that values of a module's types take in workgroup memory, packed without padding.
class PackedBytes {
 public:
  void take(SpvId type, std::span<const std::uint32_t> words) { types_.emplace(type, words); }

  /// Worked out from the innermost types outwards, so that a type nested however deep costs no depth of recursion;
  /// UINT64_MAX for one that holds itself.
  std::uint64_t of(const Module& module, SpvId type) {
    std::vector<SpvId> pending = {type};
    std::unordered_set<SpvId> open;  ///< Of those pending, the ones whose parts are pending above them.
    while (!pending.empty()) {
      const SpvId at = pending.back();
      if (bytes_.contains(at)) {
        pending.pop_back();
        continue;
      }
      const auto found = types_.find(at);
      const std::span<const std::uint32_t> w = found != types_.end() ? found->second : std::span<const std::uint32_t>{};
      if (open.insert(at).second) {
        for (const SpvId part : parts_of(w)) {
          if (bytes_.contains(part)) continue;
          // A part still open is a type that holds itself.
          if (open.contains(part)) {
            bytes_.emplace(part, UINT64_MAX);
          } else {
            pending.push_back(part);
          }
        }
        continue;
      }
      pending.pop_back();
      open.erase(at);
      bytes_.emplace(at, bytes_from_parts(module, w));
    }
    return bytes_.at(type);
  }

 private:
  /// The types that a type's values are made of.
  static std::span<const std::uint32_t> parts_of(std::span<const std::uint32_t> w) {
    if (w.empty()) return {};
    switch (static_cast<SpvOp>(w[0] & 0xFFFF)) {
      case SpvOpTypeVector:
      case SpvOpTypeMatrix:
      case SpvOpTypeArray:
        return w.size() > 3 ? w.subspan(2, 1) : std::span<const std::uint32_t>{};
      case SpvOpTypeStruct:
        return w.subspan(std::min<std::size_t>(2, w.size()));
      default:
        return {};
    }
  }

  /// The bytes of a type whose parts are all worked out.
  std::uint64_t bytes_from_parts(const Module& module, std::span<const std::uint32_t> w) const {
    if (w.empty()) return 0;
    switch (static_cast<SpvOp>(w[0] & 0xFFFF)) {
      case SpvOpTypeBool:
        return 4;
      case SpvOpTypeInt:
      case SpvOpTypeFloat:
        return w.size() > 2 ? w[2] / 8 : 0;
      case SpvOpTypeVector:
      case SpvOpTypeMatrix:
        return w.size() > 3 ? saturated_product(bytes_.at(w[2]), w[3]) : 0;
      case SpvOpTypeArray: {
        if (w.size() <= 3) return 0;
        const std::vector<std::uint32_t> length = module.values_of(w[3]);
        return saturated_product(bytes_.at(w[2]), length.empty() ? UINT32_MAX : length[0]);
      }
      case SpvOpTypeStruct: {
        std::uint64_t bytes = 0;
        for (const SpvId member : w.subspan(2)) bytes = saturated_sum(bytes, bytes_.at(member));
        return bytes;
      }
      default:
        return 0;
    }
  }

  std::unordered_map<SpvId, std::span<const std::uint32_t>> types_;
  std::unordered_map<SpvId, std::uint64_t> bytes_;
};

/// The vertices of a geometry stage's input primitive, by its execution mode; 0 for a mode that sets none.
std::uint32_t input_vertices(SpvExecutionMode mode) {
  switch (mode) {
    case SpvExecutionModeInputPoints:
      return 1;
    case SpvExecutionModeInputLines:
      return 2;
    case SpvExecutionModeInputLinesAdjacency:
      return 4;
    case SpvExecutionModeTriangles:
      return 3;
    case SpvExecutionModeInputTrianglesAdjacency:
      return 6;
    default:
      return 0;
  }
}

/// Where the image operands of an image instruction begin, and whether it gathers; nothing for another instruction.
std::optional<std::pair<std::size_t, bool>> image_operands_of(SpvOp op) {
  switch (op) {
    case SpvOpImageSampleImplicitLod:
    case SpvOpImageSampleExplicitLod:
    case SpvOpImageSampleProjImplicitLod:
    case SpvOpImageSampleProjExplicitLod:
    case SpvOpImageFetch:
    case SpvOpImageSparseSampleImplicitLod:
    case SpvOpImageSparseSampleExplicitLod:
    case SpvOpImageSparseSampleProjImplicitLod:
    case SpvOpImageSparseSampleProjExplicitLod:
    case SpvOpImageSparseFetch:
      return std::pair(5, false);
    case SpvOpImageSampleDrefImplicitLod:
    case SpvOpImageSampleDrefExplicitLod:
    case SpvOpImageSampleProjDrefImplicitLod:
    case SpvOpImageSampleProjDrefExplicitLod:
    case SpvOpImageSparseSampleDrefImplicitLod:
    case SpvOpImageSparseSampleDrefExplicitLod:
    case SpvOpImageSparseSampleProjDrefImplicitLod:
    case SpvOpImageSparseSampleProjDrefExplicitLod:
      return std::pair(6, false);
    case SpvOpImageGather:
    case SpvOpImageDrefGather:
    case SpvOpImageSparseGather:
    case SpvOpImageSparseDrefGather:
      return std::pair(6, true);
    default:
      return std::nullopt;
  }
}

/// Takes the constant texel offsets of an image instruction `w` into `execution`.
void read_texel_offsets(const Module& module, SpvOp op, std::span<const std::uint32_t> w, Execution& execution) {
  const auto operands = image_operands_of(op);
  if (!operands || w.size() <= operands->first) return;
  const std::uint32_t mask = w[operands->first];
  std::size_t at = operands->first + 1;
  at += (mask & SpvImageOperandsBiasMask ? 1 : 0) + (mask & SpvImageOperandsLodMask ? 1 : 0) +
        (mask & SpvImageOperandsGradMask ? 2 : 0);
  std::vector<SpvId> offsets;
  if (mask & SpvImageOperandsConstOffsetMask) offsets.push_back(at < w.size() ? w[at++] : 0);
  if (mask & SpvImageOperandsOffsetMask) ++at;  // worked out by the code, and bound only at run time
  if (mask & SpvImageOperandsConstOffsetsMask) offsets.push_back(at < w.size() ? w[at] : 0);
  auto& range = operands->second ? execution.gather_offsets : execution.texel_offsets;
  for (const SpvId id : offsets) {
    for (const std::uint32_t word : module.values_of(id)) {
      const auto value = static_cast<std::int32_t>(word);
      range =
          range ? std::pair(std::min(range->first, value), std::max(range->second, value)) : std::pair(value, value);
    }
  }
}

/// The types, by id, of 8-, 16- or 64-bit integers, of 16-bit floats, and of vectors of them; and the values of
/// those types.
class ExtendedTypes {
 public:
  void read(SpvOp op, std::span<const std::uint32_t> w) {
    if (op == SpvOpTypeInt && w.size() >= 3 && (w[2] == 8 || w[2] == 16 || w[2] == 64)) types_.insert(w[1]);
    if (op == SpvOpTypeFloat && w.size() >= 3 && w[2] == 16) types_.insert(w[1]);
    if (op == SpvOpTypeVector && w.size() >= 3 && types_.contains(w[2])) types_.insert(w[1]);
    bool result = false, typed = false;
    SpvHasResultAndType(op, &result, &typed);
    if (result && typed && w.size() >= 3 && types_.contains(w[1])) values_.insert(w[2]);
  }
  bool is_type(SpvId id) const { return types_.contains(id); }
  bool is_value(SpvId id) const { return values_.contains(id); }

 private:
  std::unordered_set<SpvId> types_, values_;
};

/// Takes a group operation of subgroup scope, the instruction `w`, into `execution`; the grammar's class of
/// non-uniform instructions is the complete list. A scope that is not worked out here counts as the subgroup's.
void read_group_operation(const Module& module, const ExtendedTypes& extended, SpvOp op,
                          std::span<const std::uint32_t> w, Execution& execution) {
  const bool grouped =
      (op >= SpvOpGroupNonUniformElect && op <= SpvOpGroupNonUniformQuadSwap) || op == SpvOpGroupNonUniformPartitionNV;
  if (!grouped) return;
  // The partition has no scope operand: it is the subgroup's.
  if (op != SpvOpGroupNonUniformPartitionNV && w.size() >= 4) {
    const std::vector<std::uint32_t> scope = module.values_of(w[3]);
    if (scope.size() == 1 && scope[0] != SpvScopeSubgroup) return;
  }
  execution.subgroup_operations = true;
  execution.quad_operations |= op == SpvOpGroupNonUniformQuadBroadcast || op == SpvOpGroupNonUniformQuadSwap;
  // Its result, or any of its operands, may be of such a type. The arithmetic and the ballot's count name their kind
  // of operation by a literal after the scope, which is no id.
  const bool literal = op == SpvOpGroupNonUniformBallotBitCount ||
                       (op >= SpvOpGroupNonUniformIAdd && op <= SpvOpGroupNonUniformLogicalXor);
  bool extended_operand = false;
  for (std::size_t at = 3; at < w.size(); ++at) extended_operand |= !(literal && at == 4) && extended.is_value(w[at]);
  execution.subgroup_extended_types |= (w.size() >= 2 && extended.is_type(w[1])) || extended_operand;
}

/// Follows a module's stores to the PointSize built-in among its outputs: to a variable of that built-in, to the
/// member of an output block that is, through an access chain, or to the whole block.
class PointSizeStores {
 public:
  void read(SpvOp op, std::span<const std::uint32_t> w) {
    switch (op) {
      case SpvOpDecorate:
        if (w.size() >= 4 && w[2] == SpvDecorationBuiltIn && w[3] == SpvBuiltInPointSize) variables_.insert(w[1]);
        break;
      case SpvOpMemberDecorate:
        if (w.size() >= 5 && w[3] == SpvDecorationBuiltIn && w[4] == SpvBuiltInPointSize) members_[w[1]] = w[2];
        break;
      case SpvOpTypePointer:
        if (w.size() >= 4) pointees_[w[1]] = w[3];
        break;
      case SpvOpConstant:
        if (w.size() >= 4) constants_[w[2]] = w[3];
        break;
      case SpvOpVariable:
        if (w.size() >= 4 && w[3] == SpvStorageClassOutput) {
          const auto member = members_.find(pointees_[w[1]]);
          if (member != members_.end()) blocks_[w[2]] = member->second;
        }
        break;
      case SpvOpAccessChain:
      case SpvOpInBoundsAccessChain:
        // An output block of a built-in is not arrayed in the stages that emit points.
        if (w.size() >= 5) {
          const auto block = blocks_.find(w[3]);
          const auto index = constants_.find(w[4]);
          if (block != blocks_.end() && index != constants_.end() && index->second == block->second)
            variables_.insert(w[2]);
        }
        break;
      case SpvOpStore:
      case SpvOpCopyMemory:
      case SpvOpCopyMemorySized:
        if (w.size() >= 2 && (variables_.contains(w[1]) || blocks_.contains(w[1]))) written_ = true;
        break;
      default:
        break;
    }
  }

  bool written() const { return written_; }

 private:
  std::unordered_set<SpvId> variables_;                 ///< Pointers to the built-in, of outputs or not.
  std::unordered_map<SpvId, std::uint32_t> members_;    ///< Of each block type: the member that is the built-in.
  std::unordered_map<SpvId, SpvId> pointees_;           ///< Of each pointer type: the type it points to.
  std::unordered_map<SpvId, std::uint32_t> constants_;  ///< 32-bit integers.
  std::unordered_map<SpvId, std::uint32_t> blocks_;     ///< Output variables of the block types.
  bool written_ = false;
};

/// Reads the execution modes of the entry point `name` of `model` and the workgroup memory that it may reach, and the
/// variables that its interface lists; why they cannot be told, or nothing.
std::optional<std::string> read_execution(const Module& module, SpvExecutionModel model, std::string_view name,
                                          Execution& execution, std::vector<SpvId>& listed_variables) {
  SpvId function = 0, workgroup_size = 0;
  std::span<const std::uint32_t> interface;
  // Of each: its id and its pointer type.
  std::vector<std::pair<SpvId, SpvId>> workgroup_variables, private_variables, uniform_variables;
  // Of each function, by its place in the module: its id, the ids that its calls name and its variables' pointer
  // types.
  std::vector<SpvId> function_ids;
  std::vector<std::vector<SpvId>> called, function_variables;
  std::unordered_map<SpvId, SpvId> pointees;
  // Of each array type: the type of its elements.
  std::unordered_map<SpvId, SpvId> array_elements;
  // Of each value: its type; of each constant composite: its bytes outside the constant arrays that it holds.
  std::unordered_map<SpvId, SpvId> value_types;
  std::unordered_map<SpvId, std::uint64_t> outside_arrays;
  PackedBytes packed;
  PointSizeStores point_size;
  bool evaluated = true;
  // The first of three values of a mode; of the values that its ids stand for, for OpExecutionModeId.
  const auto stream = [&](std::uint32_t index) {
    if (model == SpvExecutionModelGeometry) execution.streams = std::max(execution.streams, saturated_sum(index, 1));
  };
  const auto values = [&](std::span<const std::uint32_t> operands, bool ids) {
    std::vector<std::uint32_t> found(operands.begin(), operands.end());
    if (ids) {
      for (std::uint32_t& value : found) {
        const std::vector<std::uint32_t> constant = module.values_of(value);
        evaluated &= constant.size() == 1;
        value = constant.empty() ? 1 : constant[0];
      }
    }
    return found;
  };
  // The code that the entry point reaches: declarations, and the functions that it calls. Decided at the first
  // function, which follows every entry point.
  std::optional<std::unordered_set<SpvId>> reached;
  bool reaching = true;
  ExtendedTypes extended;
  // A geometry stage must say how many instances of it run.
  if (model == SpvExecutionModelGeometry) execution.invocations = 0;
  SpvId largest_value = 0;
  module.for_each_instruction([&](SpvOp op, std::span<const std::uint32_t> w) {
    extended.read(op, w);
    bool result = false, typed = false;
    SpvHasResultAndType(op, &result, &typed);
    // A type is declared before any value of it; a pointer has no bytes here, what it points to is its variable's.
    if (result && typed && w.size() >= 3) {
      // Constants are declared before the first function.
      if (!reached) value_types[w[2]] = w[1];
      if (const std::uint64_t bytes = packed.of(module, w[1]); bytes > execution.value_bytes) {
        execution.value_bytes = bytes;
        largest_value = w[2];
      }
    }
    if (op == SpvOpFunction && w.size() >= 3) {
      if (!reached) reached = module.reached_from(function);
      reaching = reached->contains(w[2]);
      function_ids.push_back(w[2]);
      called.emplace_back();
      function_variables.emplace_back();
    }
    if (op == SpvOpFunctionCall && w.size() >= 4 && !called.empty()) called.back().push_back(w[3]);
    if (reaching) point_size.read(op, w);
    // The stage's subgroup rules hold for every function of the module, called or not, as the validation layer reads
    // them.
    read_group_operation(module, extended, op, w, execution);
    if (op == SpvOpFunctionEnd) reaching = true;
    switch (op) {
      case SpvOpEntryPoint:
        if (w.size() >= 4 && w[1] == std::uint32_t(model) && literal_string(w.subspan(3)) == name && function == 0) {
          function = w[2];
          interface = w.subspan(std::min<std::size_t>(w.size(), 3 + name.size() / 4 + 1));
        }
        break;
      case SpvOpExecutionMode:
      case SpvOpExecutionModeId: {
        if (w.size() < 3 || w[1] != function) break;
        const auto mode = static_cast<SpvExecutionMode>(w[2]);
        const std::vector<std::uint32_t> given = values(w.subspan(3), op == SpvOpExecutionModeId);
        if (mode == SpvExecutionModeOutputVertices && !given.empty()) execution.output_vertices = given[0];
        if (mode == SpvExecutionModeInvocations && !given.empty()) execution.invocations = given[0];
        if ((mode == SpvExecutionModeLocalSize || mode == SpvExecutionModeLocalSizeId) && given.size() >= 3)
          std::copy_n(given.begin(), 3, execution.local_size);
        if (model == SpvExecutionModelGeometry && input_vertices(mode)) execution.input_vertices = input_vertices(mode);
        execution.subgroup_uniform_control_flow |= mode == SpvExecutionModeSubgroupUniformControlFlowKHR;
        execution.emits_points |=
            (model == SpvExecutionModelGeometry && mode == SpvExecutionModeOutputPoints) ||
            (model == SpvExecutionModelTessellationEvaluation && mode == SpvExecutionModePointMode);
        break;
      }
      case SpvOpDecorate:
        if (w.size() >= 4 && w[2] == SpvDecorationBuiltIn && w[3] == SpvBuiltInWorkgroupSize) workgroup_size = w[1];
        if (w.size() >= 4 && w[2] == SpvDecorationStream) stream(w[3]);
        break;
      case SpvOpMemberDecorate:
        if (w.size() >= 5 && w[3] == SpvDecorationStream) stream(w[4]);
        break;
      case SpvOpEmitStreamVertex:
      case SpvOpEndStreamPrimitive:
        // The stream is a constant; the validator holds it to be one.
        if (w.size() >= 2) {
          for (const std::uint32_t index : module.values_of(w[1])) stream(index);
        }
        break;
      case SpvOpTypePointer:
        if (w.size() >= 4) pointees[w[1]] = w[3];
        break;
      case SpvOpTypeArray:
        if (w.size() >= 3) array_elements[w[1]] = w[2];
        [[fallthrough]];
      case SpvOpTypeBool:
      case SpvOpTypeInt:
      case SpvOpTypeFloat:
      case SpvOpTypeVector:
      case SpvOpTypeMatrix:
      case SpvOpTypeStruct:
        if (w.size() >= 2) packed.take(w[1], w);
        break;
      case SpvOpConstantComposite:
      case SpvOpSpecConstantComposite:
        // A constant array inside another composite, an array of arrays or an array of structures that hold arrays,
        // is counted once on its own, and not again in what holds it.
        if (w.size() >= 3) {
          std::uint64_t bytes = 0;
          for (const SpvId part : w.subspan(3)) {
            const auto composite = outside_arrays.find(part);
            const SpvId type = value_types[part];
            if (composite == outside_arrays.end()) {
              bytes = saturated_sum(bytes, packed.of(module, type));
            } else if (!array_elements.contains(type)) {
              bytes = saturated_sum(bytes, composite->second);
            }
          }
          outside_arrays[w[2]] = bytes;
          if (array_elements.contains(w[1]))
            execution.array_constants = saturated_sum(execution.array_constants, saturated_sum(bytes, 3) / 4);
        }
        break;
      case SpvOpVariable:
        if (w.size() >= 4 && w[3] == SpvStorageClassWorkgroup) workgroup_variables.emplace_back(w[2], w[1]);
        if (w.size() >= 4 && w[3] == SpvStorageClassPrivate) private_variables.emplace_back(w[2], w[1]);
        // Opaque types (images, samplers) take no bytes here, and are counted as resources instead.
        if (w.size() >= 4 && w[3] == SpvStorageClassUniformConstant) uniform_variables.emplace_back(w[2], w[1]);
        // A function's variables are among its instructions.
        if (w.size() >= 4 && w[3] == SpvStorageClassFunction && !function_variables.empty())
          function_variables.back().push_back(w[1]);
        break;
      default:
        read_texel_offsets(module, op, w, execution);
        break;
    }
  });
  if (workgroup_size != 0) {
    const std::vector<std::uint32_t> size = module.values_of(workgroup_size);
    evaluated &= size.size() == 3;
    if (size.size() == 3) std::copy_n(size.begin(), 3, execution.local_size);
  }
  execution.writes_point_size = point_size.written();
  if (largest_value != 0) execution.largest_value = utils::format("%%%u", largest_value);
  listed_variables.assign(interface.begin(), interface.end());
  // Before SPIR-V 1.4 an entry point's interface lists only its inputs and outputs.
  const bool listed = module.version() >= 0x10400;
  const auto bytes_of = [&](const std::vector<std::pair<SpvId, SpvId>>& variables, bool in_interface) {
    std::uint64_t bytes = 0;
    for (const auto& [variable, pointer] : variables) {
      if (in_interface && listed && std::ranges::find(interface, variable) == interface.end()) continue;
      bytes = saturated_sum(bytes, packed.of(module, pointees[pointer]));
    }
    return bytes;
  };
  execution.shared_bytes = bytes_of(workgroup_variables, true);
  execution.private_bytes = bytes_of(private_variables, true);
  std::unordered_map<SpvId, std::uint32_t> index_of;
  for (std::uint32_t f = 0; f < function_ids.size(); ++f) index_of.try_emplace(function_ids[f], f);
  execution.calls.functions.resize(function_ids.size());
  for (std::uint32_t f = 0; f < function_ids.size(); ++f) {
    CallGraph::Function& own = execution.calls.functions[f];
    own.name = utils::format("%%%u", function_ids[f]);
    own.entry_points = function_ids[f] == function ? 1 : 0;
    for (const SpvId id : called[f]) {
      if (const auto callee = index_of.find(id); callee != index_of.end()) own.callees.push_back(callee->second);
    }
    for (const SpvId pointer : function_variables[f])
      own.variable_bytes = saturated_sum(own.variable_bytes, packed.of(module, pointees[pointer]));
  }
  execution.uniform_components = saturated_sum(bytes_of(uniform_variables, true), 3) / 4;
  if (!evaluated) return "the workgroup's size is an operation of specialisation constants that is not worked out here";
  return std::nullopt;
}

Numbers numbers_of(spvc_basetype type) {
  switch (type) {
    case SPVC_BASETYPE_FP16:
    case SPVC_BASETYPE_FP32:
    case SPVC_BASETYPE_FP64:
      return Numbers::kFloat;
    case SPVC_BASETYPE_INT8:
    case SPVC_BASETYPE_INT16:
    case SPVC_BASETYPE_INT32:
    case SPVC_BASETYPE_INT64:
      return Numbers::kSigned;
    case SPVC_BASETYPE_UINT8:
    case SPVC_BASETYPE_UINT16:
    case SPVC_BASETYPE_UINT32:
    case SPVC_BASETYPE_UINT64:
      return Numbers::kUnsigned;
    default:
      return Numbers::kOther;
  }
}

/// Whether the stage's inputs (or outputs) hold one value for each vertex of a primitive, in an array that takes no
/// locations of its own.
bool per_vertex(GPU_SHADER_TYPE stage, bool input) {
  switch (stage) {
    case GPU_SHADER_TESS_CONTROL:
      return true;
    case GPU_SHADER_TESS_EVAL:
    case GPU_SHADER_GEOMETRY:
      return input;
    case GPU_SHADER_MESH:
      return !input;
    default:
      return false;
  }
}

/// Locations and components of a value of `type`, with no arrays: a struct takes the locations of its members.
std::pair<std::uint64_t, std::uint32_t> slots_of(const Module& module, spvc_type type, int depth = 0) {
  if (spvc_type_get_basetype(type) == SPVC_BASETYPE_STRUCT) {
    std::uint64_t locations = 0;
    if (depth < kDeepest) {
      for (unsigned i = 0, n = spvc_type_get_num_member_types(type); i < n; ++i) {
        const spvc_type member = module.type(spvc_type_get_member_type(type, i));
        locations += saturated_product(slots_of(module, member, depth + 1).first, module.elements(member));
      }
    }
    return {std::max<std::uint64_t>(locations, 1), 4};
  }
  const std::uint32_t width = spvc_type_get_bit_width(type), size = spvc_type_get_vector_size(type);
  std::uint64_t locations = std::max(spvc_type_get_columns(type), 1u);
  std::uint32_t components = size;
  if (width == 64) {
    // A 64-bit component takes two; a vector of three or four takes two locations.
    components = std::min(2 * size, 4u);
    if (size > 2) locations *= 2;
  }
  return {locations, std::max(components, 1u)};
}

/// Whether a variable, or each member of its block, says where it goes. Drivers place variables by their locations
/// alone, and may crash on one without.
bool located(const Module& module, const spvc_reflected_resource& resource) {
  if (module.has(resource.id, SpvDecorationLocation)) return true;
  const spvc_type base = module.type(resource.base_type_id);
  const unsigned members =
      spvc_type_get_basetype(base) == SPVC_BASETYPE_STRUCT ? spvc_type_get_num_member_types(base) : 0;
  for (unsigned i = 0; i < members; ++i) {
    if (!spvc_compiler_has_member_decoration(module.compiler(), resource.base_type_id, i, SpvDecorationLocation))
      return false;
  }
  return members > 0;
}

/// The per-vertex array of a variable that is one; a length of 0 where it is no array.
VertexArray vertex_array(const Module& module, const spvc_reflected_resource& resource, bool output) {
  const spvc_type type = module.type(resource.type_id);
  const unsigned dimensions = spvc_type_get_num_array_dimensions(type);
  // The library lists the outermost dimension last.
  // The library names a block of built-ins by its type.
  const char* name = spvc_compiler_get_name(module.compiler(), resource.id);
  if (utils::is_empty(name)) name = resource.name ? resource.name : "";
  return {.name = name, .output = output, .length = dimensions > 0 ? module.array_length(type, dimensions - 1) : 0};
}

/// Of a variable that is a block: how many of its members are decorated Patch, and how many members it has.
std::pair<unsigned, unsigned> patch_members(const Module& module, spvc_type_id base_id) {
  const spvc_type base = module.type(base_id);
  if (spvc_type_get_basetype(base) != SPVC_BASETYPE_STRUCT) return {0, 0};
  const unsigned members = spvc_type_get_num_member_types(base);
  unsigned patch = 0;
  for (unsigned i = 0; i < members; ++i)
    patch += spvc_compiler_has_member_decoration(module.compiler(), base_id, i, SpvDecorationPatch) ? 1 : 0;
  return {patch, members};
}

/// Past this many locations a variable stands beyond what any device has, and the limits refuse it.
constexpr std::uint64_t kMostLocations = 256;

/// The variable `resource` among a stage's inputs or outputs, as a driver places it: a block as each of its members
/// at its own location and component, for each element of an array of blocks, but for the array that holds a value
/// for each vertex.
std::vector<InterfaceVariable> interface_variables(const Module& module, const spvc_reflected_resource& resource,
                                                   GPU_SHADER_TYPE stage, bool input) {
  const spvc_type type = module.type(resource.type_id);
  InterfaceVariable variable{.name = resource.name ? resource.name : ""};
  // A block of the patch's values may say so on each of its members instead.
  const auto [patched, members] = patch_members(module, resource.base_type_id);
  variable.patch = module.has(resource.id, SpvDecorationPatch) || (members > 0 && patched == members);
  variable.location = module.decoration(resource.id, SpvDecorationLocation);
  variable.component = module.decoration(resource.id, SpvDecorationComponent);
  variable.index = module.decoration(resource.id, SpvDecorationIndex);
  const spvc_type base = module.type(resource.base_type_id);
  const auto [locations, components] = slots_of(module, base);
  const unsigned skipped = per_vertex(stage, input) && !variable.patch ? 1 : 0;
  const std::uint64_t elements = module.elements(type, skipped);
  const bool block = spvc_type_get_basetype(base) == SPVC_BASETYPE_STRUCT && members > 0;
  if (!block) {
    variable.locations = saturated_product(locations, elements);
    variable.components = components;
    variable.numbers = numbers_of(spvc_type_get_basetype(base));
    variable.width = spvc_type_get_bit_width(base);
    variable.vector_size = spvc_type_get_vector_size(base);
    return {std::move(variable)};
  }
  // Each member takes the location that it is decorated with, or the one after the member before it.
  std::vector<InterfaceVariable> first;
  std::uint64_t next = variable.location, least = UINT64_MAX, most = 0;
  for (unsigned i = 0; i < members; ++i) {
    const auto decoration = [&](SpvDecoration which) {
      return spvc_compiler_get_member_decoration(module.compiler(), resource.base_type_id, i, which);
    };
    const spvc_type member = module.type(spvc_type_get_member_type(base, i));
    const char* member_name = spvc_compiler_get_member_name(module.compiler(), resource.base_type_id, i);
    InterfaceVariable each = variable;
    each.name = utils::is_empty(member_name) ? utils::format("%u", i) : member_name;
    each.in_block = true;
    if (spvc_compiler_has_member_decoration(module.compiler(), resource.base_type_id, i, SpvDecorationLocation))
      next = decoration(SpvDecorationLocation);
    each.location = static_cast<std::uint32_t>(std::min<std::uint64_t>(next, UINT32_MAX));
    each.component = decoration(SpvDecorationComponent);
    const auto [member_locations, member_components] = slots_of(module, member);
    each.locations = saturated_product(member_locations, module.elements(member));
    each.components = member_components;
    each.numbers = numbers_of(spvc_type_get_basetype(member));
    each.width = spvc_type_get_bit_width(member);
    if (spvc_type_get_basetype(member) != SPVC_BASETYPE_STRUCT) each.vector_size = spvc_type_get_vector_size(member);
    next = saturated_sum(next, each.locations);
    least = std::min<std::uint64_t>(least, each.location);
    most = std::max(most, saturated_sum(each.location, each.locations));
    first.push_back(std::move(each));
  }
  const bool arrayed = spvc_type_get_num_array_dimensions(type) > skipped;
  // The elements of an array of blocks follow one another, each taking the locations that the first takes.
  const std::uint64_t span = std::max<std::uint64_t>(most - least, 1);
  std::vector<InterfaceVariable> placed;
  std::uint64_t element = 0;
  for (;
       element < elements && (element == 0 || saturated_sum(least, saturated_product(element, span)) < kMostLocations);
       ++element) {
    const std::string prefix =
        arrayed ? utils::format("%s[%llu].", variable.name.c_str(), (unsigned long long)element) : variable.name + '.';
    for (const InterfaceVariable& member : first) {
      InterfaceVariable& each = placed.emplace_back(member);
      each.name = prefix + member.name;
      each.location = static_cast<std::uint32_t>(
          std::min<std::uint64_t>(saturated_sum(member.location, saturated_product(element, span)), UINT32_MAX));
    }
  }
  if (element < elements) {
    // The rest stand past every device's locations: taken as a whole, they are refused for that.
    InterfaceVariable& rest = placed.emplace_back(variable);
    rest.name = utils::format("%s[%llu]", variable.name.c_str(), (unsigned long long)element);
    rest.location = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(saturated_sum(least, saturated_product(element, span)), UINT32_MAX));
    rest.locations = saturated_product(span, elements - element);
    rest.numbers = Numbers::kOther;
  }
  return placed;
}

ResourceKind image_kind(spvc_type type, ResourceKind otherwise, ResourceKind buffer) {
  return spvc_type_get_image_dimension(type) == SpvDimBuffer ? buffer : otherwise;
}

/// Of the image type `id`, or of a sampled image type of it.
std::optional<ImageUse> image_use(const Module& module, spvc_type_id id) {
  const spvc_type type = module.type(id);
  const spvc_basetype base = spvc_type_get_basetype(type);
  if (base != SPVC_BASETYPE_IMAGE && base != SPVC_BASETYPE_SAMPLED_IMAGE) return std::nullopt;
  ImageUse use{.dim = std::uint32_t(spvc_type_get_image_dimension(type)),
               .arrayed = spvc_type_get_image_arrayed(type) != 0,
               .multisampled = spvc_type_get_image_multisampled(type) != 0};
  const Numbers texels = numbers_of(spvc_type_get_basetype(module.type(spvc_type_get_image_sampled_type(type))));
  if (texels != Numbers::kOther) use.numbers = texels;
  use.sampled = module.sampled(id);
  return use;
}

std::uint64_t declared_bytes(const Module& module, spvc_type_id struct_id, int depth = 0);

/// The bytes of a buffer's device address.
constexpr std::uint64_t kAddressBytes = 8;

/// The bytes that member `index` of the struct type `type` takes from its offset on: an array's stride for each of
/// its elements, a struct's members up to the end of its last.
std::uint64_t member_bytes(const Module& module, spvc_type type, unsigned index, int depth) {
  const spvc_type_id member_id = spvc_type_get_member_type(type, index);
  const spvc_type member = module.type(member_id);
  unsigned stride = 0;
  size_t size = 0;
  const unsigned dimensions = spvc_type_get_num_array_dimensions(member);
  const std::optional<std::uint64_t> length = dimensions > 0 ? module.length_of(member, dimensions - 1) : std::nullopt;
  if (length && spvc_compiler_type_struct_member_array_stride(module.compiler(), type, index, &stride) == SPVC_SUCCESS)
    return saturated_product(stride, *length);  // the outermost array's stride, which the library lists last
  if (module.is_address(member_id)) return kAddressBytes;
  if (spvc_type_get_basetype(member) == SPVC_BASETYPE_STRUCT) return declared_bytes(module, member_id, depth + 1);
  if (spvc_compiler_get_declared_struct_member_size(module.compiler(), type, index, &size) != SPVC_SUCCESS) return 0;
  return size;
}

/// The bytes that a block of the struct type `struct_id` declares, a runtime array taken as empty. The library's own
/// count of them may wrap round for a long array.
std::uint64_t declared_bytes(const Module& module, spvc_type_id struct_id, int depth) {
  const spvc_type type = module.type(struct_id);
  if (depth >= kDeepest || spvc_type_get_basetype(type) != SPVC_BASETYPE_STRUCT) return 0;
  std::uint64_t bytes = 0;
  for (unsigned i = 0, n = spvc_type_get_num_member_types(type); i < n; ++i) {
    unsigned offset = 0;
    spvc_compiler_type_struct_member_offset(module.compiler(), type, i, &offset);
    bytes = std::max(bytes, saturated_sum(offset, member_bytes(module, type, i, depth)));
  }
  return bytes;
}

/// A resource's name, or its type's where the variable has none, as for a block that its code names only by type.
std::string name_of(const Module& module, const spvc_reflected_resource& resource) {
  if (!utils::is_empty(resource.name)) return resource.name;
  const char* type = spvc_compiler_get_name(module.compiler(), resource.base_type_id);
  return utils::is_empty(type) ? std::string() : type;
}

/// The bytes of the push-constant block `resource` that the code reaches.
Extent push_constant_bytes(const Module& module, const spvc_reflected_resource& resource) {
  const spvc_buffer_range* ranges = nullptr;
  size_t count = 0;
  const spvc_type block = module.type(resource.base_type_id);
  if (spvc_compiler_get_active_buffer_ranges(module.compiler(), resource.id, &ranges, &count) != SPVC_SUCCESS ||
      count == 0) {
    // The code takes the block as a whole.
    return {0, declared_bytes(module, resource.base_type_id)};
  }
  Extent bytes{UINT64_MAX, 0};
  for (const spvc_buffer_range& range : std::span(ranges, count)) {
    // The library's range runs to the next member; the member's own size is what its value reaches.
    size_t size = range.range;
    spvc_compiler_get_declared_struct_member_size(module.compiler(), block, range.index, &size);
    bytes = {std::min<std::uint64_t>(bytes.first, range.offset),
             std::max<std::uint64_t>(bytes.end, range.offset + size)};
  }
  return bytes;
}

using ResourceList = std::span<const spvc_reflected_resource>;

ResourceList list_of(spvc_resources resources, spvc_resource_type type) {
  const spvc_reflected_resource* list = nullptr;
  size_t count = 0;
  if (spvc_resources_get_resource_list_for_type(resources, type, &list, &count) != SPVC_SUCCESS) return {};
  return {list, count};
}

/// The name of a variable as messages name its block: its own, else the reflection library's.
std::string block_name(const Module& module, const spvc_reflected_resource& resource) {
  const char* name = spvc_compiler_get_name(module.compiler(), resource.id);
  if (utils::is_empty(name)) name = resource.name ? resource.name : "";
  return name;
}

/// The type of a value as the rules judge a built-in's.
ValueShape shape_of(const Module& module, spvc_type type) {
  const unsigned dimensions = spvc_type_get_num_array_dimensions(type);
  const spvc_basetype base = spvc_type_get_basetype(type);
  return {.numbers = numbers_of(base),
          .width = spvc_type_get_bit_width(type),
          .boolean = base == SPVC_BASETYPE_BOOLEAN,
          .vector_size = spvc_type_get_vector_size(type),
          .columns = spvc_type_get_columns(type),
          .array_dimensions = dimensions,
          .length = dimensions == 1 ? module.length_of(type, 0) : std::nullopt};
}

/// The Location that a built-in's variable, or the member of its block that holds it, is decorated with, if any.
std::optional<std::uint32_t> builtin_location(const Module& module, const spvc_reflected_builtin_resource& builtin,
                                              unsigned block_members) {
  if (module.has(builtin.resource.id, SpvDecorationLocation))
    return module.decoration(builtin.resource.id, SpvDecorationLocation);
  const spvc_compiler compiler = module.compiler();
  const spvc_type_id block = builtin.resource.base_type_id;
  for (unsigned i = 0; i < block_members; ++i) {
    if (spvc_compiler_has_member_decoration(compiler, block, i, SpvDecorationBuiltIn) &&
        spvc_compiler_get_member_decoration(compiler, block, i, SpvDecorationBuiltIn) == unsigned(builtin.builtin) &&
        spvc_compiler_has_member_decoration(compiler, block, i, SpvDecorationLocation))
      return spvc_compiler_get_member_decoration(compiler, block, i, SpvDecorationLocation);
  }
  return std::nullopt;
}

/// Reads the built-ins of one direction among the variables `listed`.
void read_builtins(const Module& module, spvc_resources resources, spvc_builtin_resource_type direction,
                   std::span<const SpvId> listed, EntryPoint& entry_point) {
  const spvc_reflected_builtin_resource* list = nullptr;
  size_t count = 0;
  if (spvc_resources_get_builtin_resource_list_for_type(resources, direction, &list, &count) != SPVC_SUCCESS) return;
  const bool output = direction == SPVC_BUILTIN_RESOURCE_TYPE_STAGE_OUTPUT;
  std::set<SpvId> arrays;
  for (const spvc_reflected_builtin_resource& builtin : std::span(list, count)) {
    if (std::ranges::find(listed, builtin.resource.id) == listed.end()) continue;
    const spvc_type value = module.type(builtin.value_type_id);
    const bool in_block = spvc_type_get_basetype(module.type(builtin.resource.base_type_id)) == SPVC_BASETYPE_STRUCT;
    const auto [block_patch, block_members] = patch_members(module, builtin.resource.base_type_id);
    entry_point.builtins.push_back({.variable = builtin.resource.name ? builtin.resource.name : "",
                                    .id = builtin.resource.id,
                                    .block_name = block_name(module, builtin.resource),
                                    .builtin = std::uint32_t(builtin.builtin),
                                    .output = output,
                                    .in_block = in_block,
                                    .shape = shape_of(module, value),
                                    .block_patch_members = block_patch,
                                    .block_members = block_members,
                                    .location = builtin_location(module, builtin, block_members)});
    const bool patch = module.has(builtin.resource.id, SpvDecorationPatch);
    const bool vertex_data = holds_vertex_data(builtin.builtin);
    if (per_vertex(entry_point.stage, !output) && vertex_data && !patch && arrays.insert(builtin.resource.id).second)
      entry_point.vertex_arrays.push_back(vertex_array(module, builtin.resource, output));
    const std::uint64_t elements = module.elements(value);
    {
      // A built-in of its own that is an array of one value for each vertex counts as one value.
      const bool vertex_array = !in_block && !patch && vertex_data && per_vertex(entry_point.stage, !output);
      std::uint64_t& listed_components =
          output ? entry_point.listed_builtin_output_components : entry_point.listed_builtin_input_components;
      listed_components = saturated_sum(
          listed_components, saturated_product(module.elements(value, vertex_array ? 1 : 0),
                                               spvc_type_get_vector_size(value) * spvc_type_get_columns(value)));
    }
    if (builtin.builtin == SpvBuiltInSampleMask)
      entry_point.sample_mask_words = std::max(entry_point.sample_mask_words, elements);
    if (!output) continue;
    if (vertex_data && !patch) {
      // A built-in of its own, outside a block, is an array of one value for each vertex where its stage has them.
      const std::uint64_t each = module.elements(value, !in_block && per_vertex(entry_point.stage, false) ? 1 : 0);
      entry_point.builtin_output_components =
          saturated_sum(entry_point.builtin_output_components,
                        saturated_product(each, spvc_type_get_vector_size(value) * spvc_type_get_columns(value)));
    }
    if (builtin.builtin == SpvBuiltInClipDistance) entry_point.clip_distances += elements;
    if (builtin.builtin == SpvBuiltInCullDistance) entry_point.cull_distances += elements;
  }
}

/// Of each structure type read: its index among the layouts, and the least depth at which it was read.
using LayoutIndices = std::unordered_map<spvc_type_id, std::pair<std::uint32_t, int>>;

/// Reads the layout of the structure type `struct_id`, and of the structures that its members hold down to kDeepest,
/// into `structures` once each; its index there.
std::uint32_t read_layout(const Module& module, spvc_type_id struct_id, std::vector<StructLayout>& structures,
                          LayoutIndices& indices, int depth = 0) {
  const auto known = indices.find(struct_id);
  // One read deeper down may have left out what lies past kDeepest from here.
  if (known != indices.end() && known->second.second <= depth) return known->second.first;
  const auto index = known != indices.end() ? known->second.first : static_cast<std::uint32_t>(structures.size());
  indices.insert_or_assign(struct_id, std::pair(index, depth));
  if (index == structures.size()) structures.emplace_back();
  const spvc_type type = module.type(struct_id);
  const spvc_compiler compiler = module.compiler();
  std::vector<StructLayout::Member> members;
  for (unsigned i = 0, n = spvc_type_get_num_member_types(type); i < n; ++i) {
    const spvc_type member = module.type(spvc_type_get_member_type(type, i));
    const char* name = spvc_compiler_get_member_name(compiler, struct_id, i);
    StructLayout::Member placed{.name = utils::is_empty(name) ? utils::format("%u", i) : std::string(name)};
    unsigned stride = 0;
    if (spvc_type_get_num_array_dimensions(member) > 0 &&
        spvc_compiler_type_struct_member_array_stride(compiler, type, i, &stride) == SPVC_SUCCESS) {
      placed.array_stride = stride;
    }
    if (spvc_type_get_columns(member) > 1) {
      // Its columns, or its rows where it is row-major, lie a stride apart, and each takes its components' bytes.
      placed.row_major = spvc_compiler_has_member_decoration(compiler, struct_id, i, SpvDecorationRowMajor);
      placed.matrix_vector_bytes =
          (placed.row_major ? spvc_type_get_columns(member) : spvc_type_get_vector_size(member)) *
          spvc_type_get_bit_width(member) / 8;
      if (spvc_compiler_type_struct_member_matrix_stride(compiler, type, i, &stride) == SPVC_SUCCESS)
        placed.matrix_stride = stride;
    }
    const spvc_type_id element = spvc_type_get_base_type_id(member);
    if (depth + 1 < kDeepest && spvc_type_get_basetype(module.type(element)) == SPVC_BASETYPE_STRUCT)
      placed.structure = read_layout(module, element, structures, indices, depth + 1);
    unsigned offset = 0;
    if (spvc_compiler_type_struct_member_offset(compiler, type, i, &offset) == SPVC_SUCCESS)
      placed.bytes = Extent{offset, saturated_sum(offset, member_bytes(module, type, i, 0))};
    members.push_back(std::move(placed));
  }
  structures[index].members = std::move(members);
  return index;
}

/// Reads what the entry point set in `module` declares and uses; why it cannot, or nothing. `listed` are the variables
/// that its interface lists.
std::optional<std::string> read(const Module& module, std::span<const SpvId> listed, EntryPoint& entry_point) {
  spvc_compiler compiler = module.compiler();
  spvc_set active = nullptr;
  spvc_resources resources = nullptr, declared = nullptr;
  if (spvc_compiler_get_active_interface_variables(compiler, &active) != SPVC_SUCCESS ||
      spvc_compiler_create_shader_resources_for_active_variables(compiler, &resources, active) != SPVC_SUCCESS ||
      spvc_compiler_create_shader_resources(compiler, &declared) != SPVC_SUCCESS) {
    return "the reflection library cannot read its interface";
  }
  const GPU_SHADER_TYPE stage = entry_point.stage;
  // A pipeline matches every input and output that the interface lists against the stage beside it, whether or not
  // the code reaches it.
  for (const bool input : {true, false}) {
    for (const auto& resource :
         list_of(declared, input ? SPVC_RESOURCE_TYPE_STAGE_INPUT : SPVC_RESOURCE_TYPE_STAGE_OUTPUT)) {
      if (std::ranges::find(listed, resource.id) == listed.end()) continue;
      const auto [patch, members] = patch_members(module, resource.base_type_id);
      entry_point.declared_inputs_and_outputs.push_back({.name = resource.name ? resource.name : "",
                                                         .block_name = block_name(module, resource),
                                                         .output = !input,
                                                         .located = located(module, resource),
                                                         .members = members,
                                                         .patch_members = patch});
      std::vector<InterfaceVariable> variables = interface_variables(module, resource, stage, input);
      if (per_vertex(stage, input) && !variables.front().patch)
        entry_point.vertex_arrays.push_back(vertex_array(module, resource, !input));
      auto& list = input ? entry_point.inputs : entry_point.outputs;
      std::ranges::move(variables, std::back_inserter(list));
    }
  }
  // A driver sets up every built-in that the interface lists, whether or not the code reaches it.
  for (const auto direction : {SPVC_BUILTIN_RESOURCE_TYPE_STAGE_INPUT, SPVC_BUILTIN_RESOURCE_TYPE_STAGE_OUTPUT})
    read_builtins(module, declared, direction, listed, entry_point);

  LayoutIndices layouts;
  const auto laid_out = [&](const std::string& name, spvc_type_id struct_id) {
    if (spvc_type_get_basetype(module.type(struct_id)) != SPVC_BASETYPE_STRUCT) return;
    entry_point.block_layouts.push_back({name, read_layout(module, struct_id, entry_point.structures, layouts)});
  };
  for (const auto& resource : list_of(resources, SPVC_RESOURCE_TYPE_PUSH_CONSTANT)) {
    const std::string name = name_of(module, resource);
    laid_out(name, resource.base_type_id);
    // A stage has one block of push constants; any further ones are joined to it.
    const Extent bytes = push_constant_bytes(module, resource);
    const Extent& before = entry_point.push_constant_bytes;
    entry_point.push_constant_bytes = entry_point.push_constant_block
                                          ? Extent{std::min(before.first, bytes.first), std::max(before.end, bytes.end)}
                                          : bytes;
    entry_point.push_constant_block = name;
  }

  using K = ResourceKind;
  const auto kind_of = [&](spvc_resource_type list, spvc_type type) {
    switch (list) {
      case SPVC_RESOURCE_TYPE_UNIFORM_BUFFER:
        return K::kUniformBuffer;
      case SPVC_RESOURCE_TYPE_STORAGE_BUFFER:
        return K::kStorageBuffer;
      case SPVC_RESOURCE_TYPE_SAMPLED_IMAGE:
        return image_kind(type, K::kCombinedImageSampler, K::kUniformTexelBuffer);
      case SPVC_RESOURCE_TYPE_SEPARATE_IMAGE:
        return image_kind(type, K::kSampledImage, K::kUniformTexelBuffer);
      case SPVC_RESOURCE_TYPE_STORAGE_IMAGE:
        return image_kind(type, K::kStorageImage, K::kStorageTexelBuffer);
      case SPVC_RESOURCE_TYPE_SEPARATE_SAMPLERS:
        return K::kSampler;
      case SPVC_RESOURCE_TYPE_SUBPASS_INPUT:
        return K::kInputAttachment;
      case SPVC_RESOURCE_TYPE_ACCELERATION_STRUCTURE:
        return K::kAccelerationStructure;
      default:
        return K::kAtomicCounter;
    }
  };
  for (const spvc_resource_type list :
       {SPVC_RESOURCE_TYPE_UNIFORM_BUFFER, SPVC_RESOURCE_TYPE_STORAGE_BUFFER, SPVC_RESOURCE_TYPE_SAMPLED_IMAGE,
        SPVC_RESOURCE_TYPE_SEPARATE_IMAGE, SPVC_RESOURCE_TYPE_STORAGE_IMAGE, SPVC_RESOURCE_TYPE_SEPARATE_SAMPLERS,
        SPVC_RESOURCE_TYPE_SUBPASS_INPUT, SPVC_RESOURCE_TYPE_ACCELERATION_STRUCTURE,
        SPVC_RESOURCE_TYPE_ATOMIC_COUNTER}) {
    for (const spvc_reflected_resource& found : list_of(resources, list)) {
      const spvc_type type = module.type(found.type_id), base = module.type(found.base_type_id);
      Resource resource{.name = name_of(module, found),
                        .set = module.decoration(found.id, SpvDecorationDescriptorSet),
                        .binding = module.decoration(found.id, SpvDecorationBinding),
                        .kind = kind_of(list, base),
                        .count = std::uint32_t(std::min<std::uint64_t>(module.elements(type), UINT32_MAX)),
                        .image = image_use(module, found.base_type_id)};
      if (list == SPVC_RESOURCE_TYPE_UNIFORM_BUFFER || list == SPVC_RESOURCE_TYPE_STORAGE_BUFFER) {
        laid_out(resource.name, found.base_type_id);
        resource.block_bytes = declared_bytes(module, found.base_type_id);
      }
      entry_point.resources.push_back(std::move(resource));
    }
  }
  return std::nullopt;
}

std::vector<std::string> entry_points(const Module& module, SpvExecutionModel model) {
  const spvc_entry_point* list = nullptr;
  size_t count = 0;
  if (spvc_compiler_get_entry_points(module.compiler(), &list, &count) != SPVC_SUCCESS) return {};
  std::vector<std::string> names;
  for (const spvc_entry_point& entry : std::span(list, count)) {
    if (entry.execution_model == model && entry.name) names.emplace_back(entry.name);
  }
  return names;
}

}  // namespace

Reading read_entry_point(std::span<const std::uint32_t> words, GPU_SHADER_TYPE stage, std::string_view name) {
  Reading reading;
  const std::optional<SpvExecutionModel> model = execution_model(stage);
  if (!model) {
    reading.fault = "no such stage";
    return reading;
  }
  // Some of the library's C functions let its exceptions through.
  try {
    const Module module(words, reading.fault);
    if (!module.compiler()) return reading;
    const std::vector<std::string> names = entry_points(module, *model);
    if (std::ranges::find(names, name) == names.end()) {
      reading.fault = "the module has no such entry point for this stage";
      return reading;
    }
    spvc_compiler_set_entry_point(module.compiler(), std::string(name).c_str(), *model);
    EntryPoint entry_point{.stage = stage};
    std::vector<SpvId> listed;
    if (auto fault = read_execution(module, *model, name, entry_point.execution, listed)) {
      reading.fault = std::move(*fault);
    } else if (auto fault = read(module, listed, entry_point)) {
      reading.fault = std::move(*fault);
    } else if (auto fault = declaration_fault(entry_point)) {
      reading.fault = std::move(*fault);
    } else if (module.unevaluated()) {
      reading.fault = "the length of an array is an operation of specialisation constants that is not worked out here";
    } else {
      reading.entry_point = std::move(entry_point);
    }
  } catch (const std::exception& error) {
    reading.entry_point.reset();
    reading.fault = std::string("the reflection library cannot read it: ") + error.what();
  }
  return reading;
}

std::vector<std::string> entry_points_of(std::span<const std::uint32_t> words, GPU_SHADER_TYPE stage) {
  const std::optional<SpvExecutionModel> model = execution_model(stage);
  if (!model) return {};
  try {
    std::string fault;
    const Module module(words, fault);
    return module.compiler() ? entry_points(module, *model) : std::vector<std::string>{};
  } catch (const std::exception&) {
    return {};
  }
}

std::vector<std::uint32_t> words_of(std::span<const std::byte> code) {
  std::vector<std::uint32_t> words(code.size() / sizeof(std::uint32_t));
  if (!words.empty()) std::memcpy(words.data(), code.data(), words.size() * sizeof(std::uint32_t));
  return words;
}

}  // namespace tvc::spirv
