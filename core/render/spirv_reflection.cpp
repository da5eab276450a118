#include "core/render/spirv_reflection.h"

#include <spirv_cross/spirv_cross_c.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>

#include "core/render/gpu_program_data.h"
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

/// More locations than any device has for a stage's inputs.
constexpr std::uint64_t kMostLocations = 256;
/// Nests no deeper in any real shader; a hostile module's types may.
constexpr int kDeepest = 16;

std::uint64_t saturated_product(std::uint64_t a, std::uint64_t b) {
  return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b;
}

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
    const std::optional<std::uint32_t> value = evaluated(length, 0);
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

  /// Whether `op` makes a constant, or works one out of specialisation constants.
  static bool is_constant(SpvOp op) {
    switch (op) {
      case SpvOpConstant:
      case SpvOpSpecConstant:
      case SpvOpConstantTrue:
      case SpvOpSpecConstantTrue:
      case SpvOpConstantFalse:
      case SpvOpSpecConstantFalse:
      case SpvOpConstantNull:
      case SpvOpSpecConstantOp:
        return true;
      default:
        return false;
    }
  }

  /// The 32-bit integer that the constant `id` stands for, with specialisation constants at their defaults; nothing
  /// for one of another kind, or an operation that is not worked out here.
  std::optional<std::uint32_t> evaluated(SpvId id, int depth) const {
    constexpr int kDeepest = 64;
    if (depth > kDeepest) return std::nullopt;
    // Each is worked out once, so that operations that share their operands take time in proportion to their number.
    if (const auto known = values_.find(id); known != values_.end()) return known->second;
    const auto found = constants().find(id);
    if (found == constants().end()) return std::nullopt;
    const std::size_t at = found->second;
    const auto op = static_cast<SpvOp>(words_[at] & 0xFFFF);
    const std::span<const std::uint32_t> operands = words_.subspan(at + 3, (words_[at] >> 16) - 3);
    std::optional<std::uint32_t> value;
    switch (op) {
      case SpvOpConstant:
      case SpvOpSpecConstant:
        if (!operands.empty()) value = operands[0];
        break;
      case SpvOpConstantTrue:
      case SpvOpSpecConstantTrue:
        value = 1;
        break;
      case SpvOpConstantFalse:
      case SpvOpSpecConstantFalse:
      case SpvOpConstantNull:
        value = 0;
        break;
      default:  // an operation
        if (!operands.empty()) value = operation(static_cast<SpvOp>(operands[0]), operands.subspan(1), depth);
    }
    values_.emplace(id, value);
    return value;
  }

  /// Where the instruction of each constant begins, by its id; gathered on first use.
  const std::unordered_map<SpvId, std::size_t>& constants() const {
    if (constants_) return *constants_;
    constants_.emplace();
    for (std::size_t at = 5; at < words_.size(); at += words_[at] >> 16) {
      const std::size_t count = words_[at] >> 16;
      if (count == 0 || at + count > words_.size()) break;
      // Each kind of constant gives its type, then its id.
      if (count >= 3 && is_constant(static_cast<SpvOp>(words_[at] & 0xFFFF))) constants_->emplace(words_[at + 2], at);
    }
    return *constants_;
  }

  /// An integer operation of a specialisation constant, as 32-bit two's complement.
  std::optional<std::uint32_t> operation(SpvOp op, std::span<const std::uint32_t> ids, int depth) const {
    std::uint32_t a = 0, b = 0, c = 0;
    const auto take = [&](std::size_t count) {
      std::uint32_t* values[] = {&a, &b, &c};
      if (ids.size() != count) return false;
      for (std::size_t i = 0; i < count; ++i) {
        const std::optional<std::uint32_t> value = evaluated(ids[i], depth + 1);
        if (!value) return false;
        *values[i] = *value;
      }
      return true;
    };
    const auto sa = [&] { return static_cast<std::int32_t>(a); };
    const auto sb = [&] { return static_cast<std::int32_t>(b); };
    switch (op) {
      case SpvOpUConvert:
      case SpvOpSConvert:
        return take(1) ? std::optional(a) : std::nullopt;
      case SpvOpSNegate:
        return take(1) ? std::optional(0u - a) : std::nullopt;
      case SpvOpNot:
        return take(1) ? std::optional(~a) : std::nullopt;
      case SpvOpIAdd:
        return take(2) ? std::optional(a + b) : std::nullopt;
      case SpvOpISub:
        return take(2) ? std::optional(a - b) : std::nullopt;
      case SpvOpIMul:
        return take(2) ? std::optional(a * b) : std::nullopt;
      case SpvOpUDiv:
        return take(2) && b != 0 ? std::optional(a / b) : std::nullopt;
      case SpvOpUMod:
        return take(2) && b != 0 ? std::optional(a % b) : std::nullopt;
      case SpvOpSDiv:
      case SpvOpSRem:
        if (!take(2) || b == 0 || (sa() == INT32_MIN && sb() == -1)) return std::nullopt;
        return static_cast<std::uint32_t>(op == SpvOpSDiv ? sa() / sb() : sa() % sb());
      case SpvOpShiftLeftLogical:
        return take(2) && b < 32 ? std::optional(a << b) : std::nullopt;
      case SpvOpShiftRightLogical:
        return take(2) && b < 32 ? std::optional(a >> b) : std::nullopt;
      case SpvOpBitwiseOr:
        return take(2) ? std::optional(a | b) : std::nullopt;
      case SpvOpBitwiseAnd:
        return take(2) ? std::optional(a & b) : std::nullopt;
      case SpvOpBitwiseXor:
        return take(2) ? std::optional(a ^ b) : std::nullopt;
      case SpvOpSelect:
        return take(3) ? std::optional(a ? b : c) : std::nullopt;
      default:
        return std::nullopt;
    }
  }

  std::span<const std::uint32_t> words_;
  mutable std::optional<std::unordered_map<SpvId, std::size_t>> constants_;
  mutable std::unordered_map<SpvId, std::optional<std::uint32_t>> values_;
  std::unique_ptr<std::remove_pointer_t<spvc_context>, Release> context_;
  spvc_compiler compiler_ = nullptr;
  mutable bool unevaluated_ = false;
};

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

InterfaceVariable interface_variable(const Module& module, const spvc_reflected_resource& resource,
                                     GPU_SHADER_TYPE stage, bool input) {
  const spvc_type type = module.type(resource.type_id);
  InterfaceVariable variable{.name = resource.name ? resource.name : ""};
  variable.patch = module.has(resource.id, SpvDecorationPatch);
  variable.location = module.decoration(resource.id, SpvDecorationLocation);
  variable.component = module.decoration(resource.id, SpvDecorationComponent);
  const spvc_type base = module.type(resource.base_type_id);
  if (spvc_type_get_basetype(base) == SPVC_BASETYPE_STRUCT && !module.has(resource.id, SpvDecorationLocation) &&
      spvc_type_get_num_member_types(base) > 0) {
    variable.location =
        spvc_compiler_get_member_decoration(module.compiler(), resource.base_type_id, 0, SpvDecorationLocation);
  }
  const auto [locations, components] = slots_of(module, base);
  const unsigned skipped = per_vertex(stage, input) && !variable.patch ? 1 : 0;
  variable.locations = saturated_product(locations, module.elements(type, skipped));
  variable.components = components;
  variable.numbers = numbers_of(spvc_type_get_basetype(base));
  variable.width = spvc_type_get_bit_width(base);
  return variable;
}

ResourceKind image_kind(spvc_type type, ResourceKind otherwise, ResourceKind buffer) {
  return spvc_type_get_image_dimension(type) == SpvDimBuffer ? buffer : otherwise;
}

std::optional<ImageUse> image_use(const Module& module, spvc_type type) {
  const spvc_basetype base = spvc_type_get_basetype(type);
  if (base != SPVC_BASETYPE_IMAGE && base != SPVC_BASETYPE_SAMPLED_IMAGE) return std::nullopt;
  ImageUse use{.dim = std::uint32_t(spvc_type_get_image_dimension(type)),
               .arrayed = spvc_type_get_image_arrayed(type) != 0,
               .multisampled = spvc_type_get_image_multisampled(type) != 0};
  const Numbers texels = numbers_of(spvc_type_get_basetype(module.type(spvc_type_get_image_sampled_type(type))));
  if (texels != Numbers::kOther) use.numbers = texels;
  return use;
}

/// Why a block's layout cannot be right: an array of it whose stride is 0 would place all elements at one address.
std::optional<std::string> layout_fault(const Module& module, spvc_type_id struct_id, const std::string& block,
                                        int depth = 0) {
  const spvc_type type = module.type(struct_id);
  if (depth >= kDeepest || spvc_type_get_basetype(type) != SPVC_BASETYPE_STRUCT) return std::nullopt;
  for (unsigned i = 0, n = spvc_type_get_num_member_types(type); i < n; ++i) {
    const spvc_type_id member_id = spvc_type_get_member_type(type, i);
    const spvc_type member = module.type(member_id);
    unsigned stride = 0;
    if (spvc_type_get_num_array_dimensions(member) > 0 &&
        spvc_compiler_type_struct_member_array_stride(module.compiler(), type, i, &stride) == SPVC_SUCCESS &&
        stride == 0) {
      const char* name = spvc_compiler_get_member_name(module.compiler(), struct_id, i);
      return utils::format("member %s of block %s is an array with a stride of 0", utils::is_empty(name) ? "?" : name,
                           block.c_str());
    }
    if (auto fault = layout_fault(module, spvc_type_get_base_type_id(member), block, depth + 1)) return fault;
  }
  return std::nullopt;
}

/// The bytes that a block of the struct type `struct_id` declares, a runtime array taken as empty. The library's own
/// count of them may wrap round for a long array.
std::uint64_t declared_bytes(const Module& module, spvc_type_id struct_id, int depth = 0) {
  const spvc_type type = module.type(struct_id);
  if (depth >= kDeepest || spvc_type_get_basetype(type) != SPVC_BASETYPE_STRUCT) return 0;
  std::uint64_t bytes = 0;
  for (unsigned i = 0, n = spvc_type_get_num_member_types(type); i < n; ++i) {
    const spvc_type_id member_id = spvc_type_get_member_type(type, i);
    const spvc_type member = module.type(member_id);
    unsigned offset = 0, stride = 0;
    size_t size = 0;
    spvc_compiler_type_struct_member_offset(module.compiler(), type, i, &offset);
    const unsigned dimensions = spvc_type_get_num_array_dimensions(member);
    const std::optional<std::uint64_t> length =
        dimensions > 0 ? module.length_of(member, dimensions - 1) : std::nullopt;
    if (length && spvc_compiler_type_struct_member_array_stride(module.compiler(), type, i, &stride) == SPVC_SUCCESS) {
      // The stride is that of the outermost array, which the library lists last.
      size = saturated_product(stride, *length);
    } else if (spvc_type_get_basetype(member) == SPVC_BASETYPE_STRUCT) {
      size = declared_bytes(module, member_id, depth + 1);
    } else if (spvc_compiler_get_declared_struct_member_size(module.compiler(), type, i, &size) != SPVC_SUCCESS) {
      size = 0;
    }
    bytes = std::max(bytes, offset + std::uint64_t{size});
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

/// Where a built-in may stand: a bit for the inputs and one for the outputs of each stage, by GPU_SHADER_TYPE.
constexpr std::uint32_t in(GPU_SHADER_TYPE stage) { return 1u << (2 * stage); }
constexpr std::uint32_t out(GPU_SHADER_TYPE stage) { return 2u << (2 * stage); }

/// The built-ins that belong to some stages only, and where each may stand. Others are not checked, nor are the
/// stages that a mesh pipeline or ray tracing runs.
constexpr std::uint32_t kVertexData = out(GPU_SHADER_VERTEX) | in(GPU_SHADER_TESS_CONTROL) |
                                      out(GPU_SHADER_TESS_CONTROL) | in(GPU_SHADER_TESS_EVAL) |
                                      out(GPU_SHADER_TESS_EVAL) | in(GPU_SHADER_GEOMETRY) | out(GPU_SHADER_GEOMETRY);
constexpr std::uint32_t kWorkgroups = in(GPU_SHADER_COMPUTE);
constexpr std::uint32_t kLayers =
    out(GPU_SHADER_VERTEX) | out(GPU_SHADER_TESS_EVAL) | out(GPU_SHADER_GEOMETRY) | in(GPU_SHADER_PIXEL);
constexpr struct {
  SpvBuiltIn builtin;
  const char* name;
  std::uint32_t places;
} kBuiltins[] = {
    {SpvBuiltInPosition, "Position", kVertexData},
    {SpvBuiltInPointSize, "PointSize", kVertexData},
    {SpvBuiltInClipDistance, "ClipDistance", kVertexData | in(GPU_SHADER_PIXEL)},
    {SpvBuiltInCullDistance, "CullDistance", kVertexData | in(GPU_SHADER_PIXEL)},
    {SpvBuiltInVertexId, "VertexId", in(GPU_SHADER_VERTEX)},
    {SpvBuiltInInstanceId, "InstanceId", in(GPU_SHADER_VERTEX)},
    {SpvBuiltInVertexIndex, "VertexIndex", in(GPU_SHADER_VERTEX)},
    {SpvBuiltInInstanceIndex, "InstanceIndex", in(GPU_SHADER_VERTEX)},
    {SpvBuiltInBaseVertex, "BaseVertex", in(GPU_SHADER_VERTEX)},
    {SpvBuiltInBaseInstance, "BaseInstance", in(GPU_SHADER_VERTEX)},
    {SpvBuiltInDrawIndex, "DrawIndex", in(GPU_SHADER_VERTEX)},
    {SpvBuiltInPrimitiveId, "PrimitiveId",
     in(GPU_SHADER_TESS_CONTROL) | in(GPU_SHADER_TESS_EVAL) | in(GPU_SHADER_GEOMETRY) | out(GPU_SHADER_GEOMETRY) |
         in(GPU_SHADER_PIXEL)},
    {SpvBuiltInInvocationId, "InvocationId", in(GPU_SHADER_TESS_CONTROL) | in(GPU_SHADER_GEOMETRY)},
    {SpvBuiltInLayer, "Layer", kLayers},
    {SpvBuiltInViewportIndex, "ViewportIndex", kLayers},
    {SpvBuiltInTessLevelOuter, "TessLevelOuter", out(GPU_SHADER_TESS_CONTROL) | in(GPU_SHADER_TESS_EVAL)},
    {SpvBuiltInTessLevelInner, "TessLevelInner", out(GPU_SHADER_TESS_CONTROL) | in(GPU_SHADER_TESS_EVAL)},
    {SpvBuiltInTessCoord, "TessCoord", in(GPU_SHADER_TESS_EVAL)},
    {SpvBuiltInPatchVertices, "PatchVertices", in(GPU_SHADER_TESS_CONTROL) | in(GPU_SHADER_TESS_EVAL)},
    {SpvBuiltInFragCoord, "FragCoord", in(GPU_SHADER_PIXEL)},
    {SpvBuiltInPointCoord, "PointCoord", in(GPU_SHADER_PIXEL)},
    {SpvBuiltInFrontFacing, "FrontFacing", in(GPU_SHADER_PIXEL)},
    {SpvBuiltInSampleId, "SampleId", in(GPU_SHADER_PIXEL)},
    {SpvBuiltInSamplePosition, "SamplePosition", in(GPU_SHADER_PIXEL)},
    {SpvBuiltInSampleMask, "SampleMask", in(GPU_SHADER_PIXEL) | out(GPU_SHADER_PIXEL)},
    {SpvBuiltInFragDepth, "FragDepth", out(GPU_SHADER_PIXEL)},
    {SpvBuiltInHelperInvocation, "HelperInvocation", in(GPU_SHADER_PIXEL)},
    {SpvBuiltInNumWorkgroups, "NumWorkgroups", kWorkgroups},
    {SpvBuiltInWorkgroupSize, "WorkgroupSize", kWorkgroups},
    {SpvBuiltInWorkgroupId, "WorkgroupId", kWorkgroups},
    {SpvBuiltInLocalInvocationId, "LocalInvocationId", kWorkgroups},
    {SpvBuiltInGlobalInvocationId, "GlobalInvocationId", kWorkgroups},
    {SpvBuiltInLocalInvocationIndex, "LocalInvocationIndex", kWorkgroups},
};

/// Why the built-in cannot stand among the stage's inputs or outputs, or nothing. A driver lays a block of built-ins
/// out by its members' built-ins, and may crash on one that belongs to another stage.
std::optional<std::string> misplaced(SpvBuiltIn builtin, GPU_SHADER_TYPE stage, bool output, const char* variable) {
  if (stage > GPU_SHADER_COMPUTE) return std::nullopt;
  for (const auto& known : kBuiltins) {
    if (known.builtin != builtin) continue;
    if (known.places & (output ? out(stage) : in(stage))) return std::nullopt;
    return utils::format("the %s %s has built-in %s, which a %s shader does not %s", output ? "output" : "input",
                         variable, known.name, GpuProgramData::shader_type_to_string(stage), output ? "write" : "read");
  }
  return std::nullopt;
}

const char* builtin_name(SpvBuiltIn builtin) {
  for (const auto& known : kBuiltins) {
    if (known.builtin == builtin) return known.name;
  }
  return nullptr;
}

/// "input lights", as messages name a variable.
std::string named(const char* direction, const std::string& name) {
  return name.empty() ? std::string("an unnamed ") + direction : std::string(direction) + ' ' + name;
}

/// Reads the built-ins of one direction; why they cannot be right, or nothing.
std::optional<std::string> read_builtins(const Module& module, spvc_resources resources,
                                         spvc_builtin_resource_type direction, EntryPoint& entry_point) {
  const spvc_reflected_builtin_resource* list = nullptr;
  size_t count = 0;
  if (spvc_resources_get_builtin_resource_list_for_type(resources, direction, &list, &count) != SPVC_SUCCESS)
    return std::nullopt;
  const bool output = direction == SPVC_BUILTIN_RESOURCE_TYPE_STAGE_OUTPUT;
  std::set<std::pair<SpvId, SpvBuiltIn>> seen;
  for (const spvc_reflected_builtin_resource& builtin : std::span(list, count)) {
    // A driver lays a block of built-ins out by its members' built-ins, and may crash on one that comes twice.
    if (!seen.emplace(builtin.resource.id, builtin.builtin).second) {
      const char* name = builtin_name(builtin.builtin);
      return utils::format("the %s %s has built-in %s twice", output ? "output" : "input", builtin.resource.name,
                           name ? name : utils::format("%d", int(builtin.builtin)).c_str());
    }
    if (auto fault = misplaced(builtin.builtin, entry_point.stage, output, builtin.resource.name)) return fault;
    if (!output) continue;
    const std::uint64_t elements = module.elements(module.type(builtin.value_type_id));
    if (builtin.builtin == SpvBuiltInClipDistance) entry_point.clip_distances += elements;
    if (builtin.builtin == SpvBuiltInCullDistance) entry_point.cull_distances += elements;
  }
  return std::nullopt;
}

/// Reads what the entry point set in `module` declares and uses; why it cannot, or nothing.
std::optional<std::string> read(const Module& module, EntryPoint& entry_point) {
  spvc_compiler compiler = module.compiler();
  spvc_set active = nullptr;
  spvc_resources resources = nullptr;
  if (spvc_compiler_get_active_interface_variables(compiler, &active) != SPVC_SUCCESS ||
      spvc_compiler_create_shader_resources_for_active_variables(compiler, &resources, active) != SPVC_SUCCESS) {
    return "the reflection library cannot read its interface";
  }
  const GPU_SHADER_TYPE stage = entry_point.stage;
  for (const bool input : {true, false}) {
    for (const auto& resource :
         list_of(resources, input ? SPVC_RESOURCE_TYPE_STAGE_INPUT : SPVC_RESOURCE_TYPE_STAGE_OUTPUT)) {
      InterfaceVariable variable = interface_variable(module, resource, stage, input);
      if (!located(module, resource))
        return utils::format("%s has no location", named(input ? "input" : "output", variable.name).c_str());
      (input ? entry_point.inputs : entry_point.outputs).push_back(std::move(variable));
    }
  }
  for (const auto direction : {SPVC_BUILTIN_RESOURCE_TYPE_STAGE_INPUT, SPVC_BUILTIN_RESOURCE_TYPE_STAGE_OUTPUT}) {
    if (auto fault = read_builtins(module, resources, direction, entry_point)) return fault;
  }

  for (const auto& resource : list_of(resources, SPVC_RESOURCE_TYPE_PUSH_CONSTANT)) {
    const std::string name = name_of(module, resource);
    if (auto fault = layout_fault(module, resource.base_type_id, name)) return fault;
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
                        .image = image_use(module, base)};
      if (list == SPVC_RESOURCE_TYPE_UNIFORM_BUFFER || list == SPVC_RESOURCE_TYPE_STORAGE_BUFFER) {
        if (auto fault = layout_fault(module, found.base_type_id, resource.name)) return fault;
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

/// Why the values from `first` to `end` (one past the last) stand past a limit. `unit` names one value.
std::optional<std::string> past(const Limit& limit, std::uint64_t first, std::uint64_t end, const std::string& what,
                                const char* unit) {
  if (!limit || end <= limit.value) return std::nullopt;
  using ull = unsigned long long;
  const std::string values = end - first == 1 ? utils::format("%s %llu", unit, ull(first))
                                              : utils::format("%ss %llu to %llu", unit, ull(first), ull(end - 1));
  return utils::format("%s takes %s, and %s is %llu", what.c_str(), values.c_str(), limit.name, ull(limit.value));
}

std::optional<std::string> interface_fault(const std::vector<InterfaceVariable>& variables, const Limit& components,
                                           const Limit& locations, const char* direction) {
  for (const InterfaceVariable& variable : variables) {
    const std::string what = named(direction, variable.name);
    const std::uint64_t end_location = variable.location + variable.locations;
    if (auto fault = past(locations, variable.location, end_location, what, "location")) return fault;
    const std::uint64_t first = std::uint64_t{variable.location} * 4 + variable.component;
    const std::uint64_t end = saturated_product(end_location - 1, 4) + variable.component + variable.components;
    if (auto fault = past(components, first, end, what, "component")) return fault;
  }
  return std::nullopt;
}

/// The bytes from where a resource's first element starts, as messages name them.
std::optional<std::string> size_fault(const Limit& limit, std::uint64_t bytes, const std::string& block) {
  if (!limit || bytes <= limit.value) return std::nullopt;
  return utils::format("block %s takes %llu bytes, and %s is %llu", block.c_str(),
                       static_cast<unsigned long long>(bytes), limit.name,
                       static_cast<unsigned long long>(limit.value));
}

}  // namespace

const char* describe_numbers(Numbers numbers, std::uint32_t width) {
  switch (numbers) {
    case Numbers::kFloat:
      return width == 64 ? "doubles" : width == 16 ? "half floats" : "floats";
    case Numbers::kSigned:
      return width == 64 ? "64-bit ints" : "ints";
    case Numbers::kUnsigned:
      return width == 64 ? "64-bit unsigned ints" : "unsigned ints";
    default:
      return "other values";
  }
}

namespace {}  // namespace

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
    if (auto fault = read(module, entry_point)) {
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

std::optional<std::string> limit_fault(const EntryPoint& entry_point, const Limits& limits) {
  const StageLimits& stage = limits.stages[entry_point.stage];
  if (auto fault = interface_fault(entry_point.inputs, stage.input_components, stage.input_locations, "input"))
    return fault;
  if (auto fault = interface_fault(entry_point.outputs, stage.output_components, stage.output_locations, "output"))
    return fault;

  const auto distances = [&](const Limit& limit, std::uint64_t count, const char* what) -> std::optional<std::string> {
    if (!limit || count <= limit.value) return std::nullopt;
    return utils::format("%s has %llu elements, and %s is %llu", what, static_cast<unsigned long long>(count),
                         limit.name, static_cast<unsigned long long>(limit.value));
  };
  if (auto fault = distances(limits.clip_distances, entry_point.clip_distances, "output gl_ClipDistance")) return fault;
  if (auto fault = distances(limits.cull_distances, entry_point.cull_distances, "output gl_CullDistance")) return fault;
  if (auto fault =
          distances(limits.combined_clip_and_cull_distances, entry_point.clip_distances + entry_point.cull_distances,
                    "output gl_ClipDistance with gl_CullDistance"))
    return fault;

  if (entry_point.push_constant_block) {
    const Extent bytes = entry_point.push_constant_bytes;
    if (auto fault = past(limits.push_constant_bytes, bytes.first, bytes.end,
                          "push-constant block " + *entry_point.push_constant_block, "byte"))
      return fault;
  }
  for (const Resource& resource : entry_point.resources) {
    const std::string name = resource.name.empty() ? "an unnamed resource" : resource.name;
    if (resource.kind == ResourceKind::kUniformBuffer) {
      if (auto fault = size_fault(limits.uniform_block_bytes, resource.block_bytes, name)) return fault;
    }
    if (resource.kind == ResourceKind::kStorageBuffer) {
      if (auto fault = size_fault(limits.storage_block_bytes, resource.block_bytes, name)) return fault;
    }
    const std::uint64_t end = std::uint64_t{resource.binding} + resource.count;
    if (auto fault = past(limits.bindings[int(resource.kind)], resource.binding, end, name, "binding")) return fault;
  }
  return std::nullopt;
}

std::optional<std::string> interface_mismatch(const EntryPoint& previous, const EntryPoint& next) {
  const char* writer = GpuProgramData::shader_type_to_string(previous.stage);
  for (const InterfaceVariable& input : next.inputs) {
    const std::string what = named("input", input.name);
    // Each location of the input, and its components there, must come from one output of the stage before.
    for (std::uint64_t location = input.location; location < input.location + input.locations; ++location) {
      const auto covers = [&](const InterfaceVariable& output) {
        return output.patch == input.patch && location >= output.location &&
               location < output.location + output.locations && output.component <= input.component &&
               input.component + input.components <= output.component + output.components;
      };
      const auto output = std::ranges::find_if(previous.outputs, covers);
      if (output == previous.outputs.end()) {
        return utils::format("%s reads location %llu, which the %s shader does not write", what.c_str(),
                             static_cast<unsigned long long>(location), writer);
      }
      if (output->numbers != input.numbers || output->width != input.width) {
        return utils::format("%s reads %s at location %llu, and the %s shader writes %s there", what.c_str(),
                             describe_numbers(input.numbers, input.width), static_cast<unsigned long long>(location),
                             writer, describe_numbers(output->numbers, output->width));
      }
      // Past the locations that any device has, the limits refuse the stage instead.
      if (location - input.location >= kMostLocations) break;
    }
  }
  return std::nullopt;
}

const char* describe_dim(std::uint32_t dim) {
  switch (dim) {
    case SpvDim1D:
      return "1D";
    case SpvDim2D:
      return "2D";
    case SpvDim3D:
      return "3D";
    case SpvDimCube:
      return "cube";
    case SpvDimRect:
      return "rectangle";
    case SpvDimBuffer:
      return "buffer";
    case SpvDimSubpassData:
      return "subpass input";
    default:
      return "other";
  }
}

std::vector<std::uint32_t> words_of(std::span<const std::byte> code) {
  std::vector<std::uint32_t> words(code.size() / sizeof(std::uint32_t));
  if (!words.empty()) std::memcpy(words.data(), code.data(), words.size() * sizeof(std::uint32_t));
  return words;
}

}  // namespace tvc::spirv
