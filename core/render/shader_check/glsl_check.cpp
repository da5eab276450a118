#include "core/render/shader_check/glsl_check.h"

#include <glslang/Include/intermediate.h>
#include <glslang/MachineIndependent/localintermediate.h>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <regex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/render/gpu_program_data.h"
#include "core/render/shader_check/glsl_judges.h"
#include "core/render/shader_check/glsl_text.h"
#include "core/render/shader_check/shader_rules.h"
#include "core/render/shader_check/spirv_check.h"
#include "core/runtime/saturated.h"
#include "core/runtime/text.h"

namespace tvc {
namespace {

using spirv::CallGraph;
using spirv::count_text;

std::uint64_t add(std::uint64_t a, std::uint64_t b) { return saturated_sum(a, b); }
std::uint64_t multiply(std::uint64_t a, std::uint64_t b) { return saturated_product(a, b); }

constexpr EShLanguage kLanguages[kNumGlslStages] = {
    EShLangVertex,         EShLangFragment, EShLangGeometry, EShLangTessControl,
    EShLangTessEvaluation, EShLangCompute,  EShLangMesh,     EShLangTask,
};

/// A loop of at most this many steps that the code fixes, and whose counter indexes an array, is unrolled by drivers
/// whatever its size, so that each access finds its element without an index: it counts as many times as it runs.
/// Another loop is unrolled only within the driver's own budget, and counts once. Mesa's software driver takes 25 s
/// and 400 MB for four nested 16-step loops around one such access, and 0.1 s for eight nested 4-step loops without.
constexpr std::uint64_t kUnrolledSteps = 32;

/// The bytes of each structure, by its members, once worked out.
using StructBytes = std::unordered_map<const glslang::TTypeList*, std::uint64_t>;

/// The bytes that a value of `type` takes, each component packed. A structure of two of the one before it doubles
/// with each level, so each is worked out once.
std::uint64_t bytes_of(const glslang::TType& type, StructBytes& structs) {
  std::uint64_t bytes = 0;
  if (type.isStruct()) {
    const glslang::TTypeList* members = type.getStruct();
    if (const auto known = structs.find(members); known != structs.end()) {
      bytes = known->second;
    } else {
      for (const glslang::TTypeLoc& member : *members) bytes = add(bytes, bytes_of(*member.type, structs));
      structs.emplace(members, bytes);
    }
  } else {
    switch (type.getBasicType()) {
      case glslang::EbtDouble:
      case glslang::EbtInt64:
      case glslang::EbtUint64:
        bytes = 8;
        break;
      case glslang::EbtFloat16:
      case glslang::EbtInt16:
      case glslang::EbtUint16:
        bytes = 2;
        break;
      case glslang::EbtInt8:
      case glslang::EbtUint8:
        bytes = 1;
        break;
      case glslang::EbtFloat:
      case glslang::EbtInt:
      case glslang::EbtUint:
      case glslang::EbtBool:
        bytes = 4;
        break;
      default:
        return 0;  // opaque
    }
    bytes *= type.isMatrix() ? type.getMatrixCols() * type.getMatrixRows() : std::max(type.getVectorSize(), 1);
  }
  if (const glslang::TArraySizes* sizes = type.getArraySizes()) {
    for (int i = 0; i < sizes->getNumDims(); ++i) bytes = multiply(bytes, std::max(sizes->getDimSize(i), 1));
  }
  return bytes;
}

/// The integer or float that a constant node holds, as a double.
std::optional<double> constant_of(TIntermNode* node) {
  glslang::TIntermConstantUnion* constant = node ? node->getAsConstantUnion() : nullptr;
  if (!constant || constant->getConstArray().size() != 1) return std::nullopt;
  const glslang::TConstUnion& value = constant->getConstArray()[0];
  switch (value.getType()) {
    case glslang::EbtInt:
      return value.getIConst();
    case glslang::EbtUint:
      return value.getUConst();
    case glslang::EbtFloat:
    case glslang::EbtDouble:
      return value.getDConst();
    default:
      return std::nullopt;
  }
}

/// A loop's counter and its steps, when the code fixes them.
struct FixedSteps {
  long long counter = 0;
  std::uint64_t steps = 0;
};

/// The steps of a loop that `initializer` starts, when the code fixes them: a counter set to a constant, compared
/// with a constant and stepped by one.
std::optional<FixedSteps> steps_of(TIntermNode* initializer, glslang::TIntermLoop& loop) {
  if (glslang::TIntermAggregate* declarations = initializer ? initializer->getAsAggregate() : nullptr) {
    initializer = declarations->getSequence().empty() ? nullptr : declarations->getSequence().back();
  }
  glslang::TIntermBinary* start = initializer ? initializer->getAsBinaryNode() : nullptr;
  glslang::TIntermBinary* test = loop.getTest() ? loop.getTest()->getAsBinaryNode() : nullptr;
  glslang::TIntermUnary* step = loop.getTerminal() ? loop.getTerminal()->getAsUnaryNode() : nullptr;
  if (!start || start->getOp() != glslang::EOpAssign || !test || !step) return std::nullopt;
  glslang::TIntermSymbol* counter = start->getLeft()->getAsSymbolNode();
  const auto same = [&](TIntermNode* node) {
    glslang::TIntermSymbol* symbol = node->getAsSymbolNode();
    return counter && symbol && symbol->getId() == counter->getId();
  };
  const std::optional<double> from = constant_of(start->getRight()), to = constant_of(test->getRight());
  if (!from || !to || !same(test->getLeft()) || !same(step->getOperand())) return std::nullopt;
  const bool up = step->getOp() == glslang::EOpPostIncrement || step->getOp() == glslang::EOpPreIncrement;
  const bool down = step->getOp() == glslang::EOpPostDecrement || step->getOp() == glslang::EOpPreDecrement;
  double steps = 0;
  switch (test->getOp()) {
    case glslang::EOpLessThan:
      steps = up ? *to - *from : 0;
      break;
    case glslang::EOpLessThanEqual:
      steps = up ? *to - *from + 1 : 0;
      break;
    case glslang::EOpGreaterThan:
      steps = down ? *from - *to : 0;
      break;
    case glslang::EOpGreaterThanEqual:
      steps = down ? *from - *to + 1 : 0;
      break;
    default:
      return std::nullopt;
  }
  if (!(steps >= 1) || steps > double(kUnrolledSteps)) return std::nullopt;
  return FixedSteps{counter->getId(), static_cast<std::uint64_t>(steps)};
}

/// The function as messages name it: its name without the types of its parameters.
std::string function_name(const glslang::TString& mangled) { return std::string(mangled.substr(0, mangled.find('('))); }

/// Reads a syntax tree into the call graph of its functions, with the nesting of each function's code, and the bytes of
/// its variables.
class TreeReader : public glslang::TIntermTraverser {
 public:
  explicit TreeReader(const GlslLimits& limits) : TIntermTraverser(true, false, true), limits_(limits) {}

  /// Why the tree cannot be followed within the limits, found as it was read.
  std::optional<std::string> fault;
  /// Of the variables outside functions; each function's own are in its entry of the call graph.
  std::uint64_t private_bytes = 0;
  std::uint64_t uniform_components = 0;
  std::uint64_t array_components = 0;
  /// Of the workgroup's variables, each packed, as a module's are counted.
  std::uint64_t shared_bytes = 0;
  struct Block {
    std::string name;
    std::uint64_t bytes = 0;
  };
  Block largest_uniform_block, largest_storage_block;
  /// The array of uniform blocks with the most elements, and of storage blocks: each element is a block of the
  /// stage's, and a driver lays out every one, taking memory for each (10^8 of them hold it for gigabytes).
  struct BlockArray {
    std::string name;
    std::uint64_t elements = 0;
  };
  BlockArray longest_uniform_array, longest_storage_array;
  /// The outputs that say which source of a blend they feed, for the rule that a module's outputs meet too.
  std::vector<spirv::InterfaceVariable> blend_outputs;
  /// Whether a signed integer is divided, or its remainder taken, where the front end has not folded it, and whether
  /// a constant of the tree is the least signed integer in some component, as an integer or converted.
  bool divides_signed = false, holds_least_integer = false, holds_least_float = false;

  CallGraph graph() {
    CallGraph graph{.instructions = instructions_, .unit = "operations", .whole = "text", .unrolls_nested_loops = true};
    std::unordered_map<std::string_view, std::uint32_t> index_of;
    for (std::uint32_t i = 0; i < functions_.size(); ++i) index_of.try_emplace(functions_[i].mangled, i);
    for (const Function& function : functions_) {
      CallGraph::Function& out =
          graph.functions.emplace_back(CallGraph::Function{.name = function_name(function.mangled),
                                                           .instructions = function.operations,
                                                           .entry_points = function.mangled == "main(" ? 1u : 0u,
                                                           .nesting = function.nesting,
                                                           .loop_nesting = function.loop_nesting,
                                                           .loops = function.loops,
                                                           .outer_loops = function.outer_loops,
                                                           .constructs = function.constructs,
                                                           .construct_depths = function.construct_depths,
                                                           .variable_bytes = function.variable_bytes,
                                                           .switch_cases = function.switch_cases});
      for (const auto& [callee, loops_around, switches_around] : function.calls) {
        // A call of a function without a body is the front end's or the linker's to name.
        if (const auto found = index_of.find(std::string_view(callee.data(), callee.size())); found != index_of.end()) {
          out.callees.push_back(found->second);
          out.call_loop_depths.push_back(loops_around);
          out.call_switch_depths.push_back(switches_around);
        }
      }
    }
    return graph;
  }

  void visitSymbol(glslang::TIntermSymbol* symbol) override {
    if (!count(symbol)) return;
    if (indexing_ > 0) {
      if (const auto loop = loop_of_counter_.find(symbol->getId()); loop != loop_of_counter_.end())
        loops_[loop->second].indexes = true;
    }
    switch (symbol->getQualifier().storage) {
      case glslang::EvqGlobal:
        if (variables_.insert(symbol->getId()).second)
          private_bytes = add(private_bytes, bytes_of(symbol->getType(), structs_));
        break;
      case glslang::EvqTemporary:
      case glslang::EvqIn:
      case glslang::EvqOut:
      case glslang::EvqInOut:
      case glslang::EvqConstReadOnly:
        // A function's own variables are kept once for each call that inlines it, which the call graph counts.
        if (variables_.insert(symbol->getId()).second) {
          std::uint64_t& bytes = current_ ? current_->variable_bytes : private_bytes;
          bytes = add(bytes, bytes_of(symbol->getType(), structs_));
        }
        break;
      case glslang::EvqShared:
        if (variables_.insert(symbol->getId()).second)
          shared_bytes = add(shared_bytes, bytes_of(symbol->getType(), structs_));
        break;
      case glslang::EvqVaryingOut:
        if (const glslang::TQualifier& qualifier = symbol->getQualifier();
            qualifier.hasIndex() && variables_.insert(symbol->getId()).second) {
          blend_outputs.push_back({.name = std::string(symbol->getName()),
                                   .location = qualifier.hasLocation() ? qualifier.layoutLocation : 0,
                                   .index = qualifier.layoutIndex});
        }
        break;
      case glslang::EvqUniform:
      case glslang::EvqBuffer:
        if (!variables_.insert(symbol->getId()).second) break;
        if (symbol->getType().getBasicType() == glslang::EbtBlock) {
          // Packed, a block takes no more than its layout gives it.
          const bool uniform = symbol->getQualifier().storage == glslang::EvqUniform;
          Block& largest = uniform ? largest_uniform_block : largest_storage_block;
          // Each element of an array of blocks is a block of its own, held to the limit alone.
          glslang::TType block;
          block.shallowCopy(symbol->getType());
          block.clearArraySizes();
          const std::uint64_t bytes = bytes_of(block, structs_);
          if (bytes > largest.bytes) largest = {std::string(symbol->getType().getTypeName()), bytes};
          if (symbol->getType().isSizedArray()) {
            BlockArray& longest = uniform ? longest_uniform_array : longest_storage_array;
            const auto elements = static_cast<std::uint64_t>(symbol->getType().getCumulativeArraySize());
            if (elements > longest.elements) longest = {std::string(symbol->getType().getTypeName()), elements};
          }
        } else if (symbol->getQualifier().storage == glslang::EvqUniform) {
          uniform_components = add(uniform_components, add(bytes_of(symbol->getType(), structs_), 3) / 4);
        }
        break;
      default:
        break;
    }
  }
  void visitConstantUnion(glslang::TIntermConstantUnion* node) override {
    if (!count(node)) return;
    // What the front end has folded may stand converted, as float(-2147483648 / -1) does.
    const glslang::TConstUnionArray& values = node->getConstArray();
    for (int i = 0; i < values.size() && !(holds_least_integer && holds_least_float); ++i) {
      const glslang::TConstUnion& value = values[i];
      if (value.getType() == glslang::EbtInt) holds_least_integer |= value.getIConst() == INT32_MIN;
      if (value.getType() == glslang::EbtFloat || value.getType() == glslang::EbtDouble)
        holds_least_float |= value.getDConst() == INT32_MIN;
    }
    if (!node->getType().isArray() || node->getConstArray().empty()) return;
    // Each use of a constant array holds the same values, which the driver keeps once.
    if (arrays_.insert(&node->getConstArray()[0]).second)
      array_components = add(array_components, node->getConstArray().size());
  }
  bool visitBinary(glslang::TVisit visit, glslang::TIntermBinary* node) override {
    const bool indirect = node->getOp() == glslang::EOpIndexIndirect;
    if (visit != glslang::EvPreVisit) {
      if (indirect) --indexing_;
      return true;
    }
    if (!count(node)) return false;
    if (indirect) ++indexing_;
    switch (node->getOp()) {
      case glslang::EOpDiv:
      case glslang::EOpMod:
      case glslang::EOpDivAssign:
      case glslang::EOpModAssign:
        divides_signed |= node->getType().getBasicType() == glslang::EbtInt;
        break;
      default:
        break;
    }
    return true;
  }
  bool visitUnary(glslang::TVisit visit, glslang::TIntermUnary* node) override {
    return visit != glslang::EvPreVisit || count(node);
  }
  bool visitBranch(glslang::TVisit visit, glslang::TIntermBranch* node) override {
    if (visit != glslang::EvPreVisit) return true;
    if (!count(node)) return false;
    if (node->getFlowOp() == glslang::EOpCase && current_) current_->switch_cases = add(current_->switch_cases, 1);
    return true;
  }
  bool visitSelection(glslang::TVisit visit, glslang::TIntermSelection* node) override { return nest(visit, node); }
  /// The driver makes a loop of each switch, which a `break` leaves, and unrolls it with the loops: each switch
  /// nests as a loop does. Each has a default, its own or one that leaves it, which counts among its cases as a
  /// module's does.
  bool visitSwitch(glslang::TVisit visit, glslang::TIntermSwitch* node) override {
    if (!nest(visit, node)) return false;
    if (visit != glslang::EvPreVisit) {
      --switches_;
      return true;
    }
    ++switches_;
    if (current_) current_->switch_cases = add(current_->switch_cases, 1);
    if (current_) current_->loop_nesting = std::max<std::uint64_t>(current_->loop_nesting, loops_.size() + switches_);
    return true;
  }

  bool visitLoop(glslang::TVisit visit, glslang::TIntermLoop* node) override {
    if (!nest(visit, node)) return false;
    if (visit != glslang::EvPreVisit) {
      const Loop loop = loops_.back();
      loops_.pop_back();
      if (loop.counter) loop_of_counter_.erase(*loop.counter);
      if (loop.outer) loop_of_counter_[*loop.counter] = *loop.outer;
      work(loop.indexes ? multiply(loop.work, loop.steps) : loop.work);
      return true;
    }
    if (current_) {
      current_->loops = add(current_->loops, 1);
      if (loops_.empty()) current_->outer_loops = add(current_->outer_loops, 1);
    }
    Loop& loop = loops_.emplace_back();
    if (const auto fixed = steps_.find(node); fixed != steps_.end()) {
      loop.counter = fixed->second.counter;
      loop.steps = fixed->second.steps;
      if (const auto outer = loop_of_counter_.find(fixed->second.counter); outer != loop_of_counter_.end())
        loop.outer = outer->second;
      loop_of_counter_[fixed->second.counter] = loops_.size() - 1;
    }
    if (current_) current_->loop_nesting = std::max<std::uint64_t>(current_->loop_nesting, loops_.size() + switches_);
    return true;
  }

  bool visitAggregate(glslang::TVisit visit, glslang::TIntermAggregate* node) override {
    if (visit == glslang::EvPostVisit) {
      if (node->getOp() == glslang::EOpFunction) current_ = nullptr;
      return true;
    }
    if (!count(node)) return false;
    switch (node->getOp()) {
      case glslang::EOpFunction:
        functions_.push_back({node->getName()});
        current_ = &functions_.back();
        break;
      case glslang::EOpFunctionCall:
        if (node->isUserDefined() && current_) current_->calls.push_back({node->getName(), loops_.size(), switches_});
        break;
      default:
        break;
    }
    // A for loop follows the statement that starts its counter.
    glslang::TIntermSequence& sequence = node->getSequence();
    for (std::size_t i = 1; i < sequence.size(); ++i) {
      if (glslang::TIntermLoop* loop = sequence[i] ? sequence[i]->getAsLoopNode() : nullptr) {
        if (const auto steps = steps_of(sequence[i - 1], *loop)) steps_.emplace(loop, *steps);
      }
    }
    return true;
  }

 private:
  struct Function {
    glslang::TString mangled;
    std::uint64_t operations = 0;
    std::uint64_t nesting = 0, loop_nesting = 0;
    std::uint64_t loops = 0, outer_loops = 0;
    std::uint64_t constructs = 0, construct_depths = 0;
    std::uint64_t variable_bytes = 0;
    std::uint64_t switch_cases = 0;
    struct Call {
      glslang::TString callee;
      std::uint64_t loops_around = 0, switches_around = 0;
    };
    std::vector<Call> calls;
  };

  /// Counts a node into the work of its function and the text's, and says whether the reading goes on into it.
  bool count(TIntermNode* node) {
    if (fault) return false;
    if (path.size() > limits_.max_depth) {
      fault = utils::format("the text is refused for its nesting: its syntax tree nests more than %llu deep",
                            static_cast<unsigned long long>(limits_.max_depth));
      return false;
    }
    (void)node;
    instructions_ = add(instructions_, 1);
    work(1);
    return true;
  }

  /// Adds operations to the loop that the reading is in, or to its function outside loops.
  void work(std::uint64_t operations) {
    if (!loops_.empty()) {
      loops_.back().work = add(loops_.back().work, operations);
    } else if (current_) {
      current_->operations = add(current_->operations, operations);
    }
  }

  /// Counts a loop, branch or switch, and the nesting of such statements. A branch that is all of another's else
  /// continues its chain at the same depth: a ladder of `else if` is one level however long it runs.
  bool nest(glslang::TVisit visit, TIntermNode* node) {
    const bool chained = chained_.contains(node);
    if (visit == glslang::EvPostVisit) {
      if (!chained) --nesting_;
      return true;
    }
    if (!count(node)) return false;
    if (glslang::TIntermSelection* selection = node->getAsSelectionNode()) {
      if (TIntermNode* otherwise = selection->getFalseBlock(); otherwise && otherwise->getAsSelectionNode()) {
        chained_.insert(otherwise);
      }
    }
    if (!chained) ++nesting_;
    if (current_) {
      current_->nesting = std::max(current_->nesting, nesting_);
      current_->constructs = add(current_->constructs, 1);
      current_->construct_depths = add(current_->construct_depths, nesting_);
    }
    return true;
  }

  const GlslLimits& limits_;
  std::vector<Function> functions_;  ///< Grows only between calls of the current function.
  Function* current_ = nullptr;
  std::uint64_t instructions_ = 0;
  std::uint64_t nesting_ = 0;
  std::uint64_t switches_ = 0;                      ///< The switches around the node read.
  std::unordered_set<const TIntermNode*> chained_;  ///< Branches that continue an `else if` chain.
  /// A loop around the node read, with the operations of its body so far.
  struct Loop {
    std::optional<long long> counter;  ///< Of a loop whose steps the code fixes.
    std::uint64_t steps = 1;
    std::uint64_t work = 0;
    bool indexes = false;              ///< Whether its counter indexes an array inside it.
    std::optional<std::size_t> outer;  ///< The loop around it with the same counter.
  };
  std::vector<Loop> loops_;
  std::unordered_map<long long, std::size_t> loop_of_counter_;  ///< The innermost loop that each counter steps.
  std::uint64_t indexing_ = 0;  ///< The indexes by a variable that the reading is inside.
  std::unordered_map<const glslang::TIntermLoop*, FixedSteps> steps_;
  std::unordered_set<long long> variables_;
  StructBytes structs_;
  std::unordered_set<const glslang::TConstUnion*> arrays_;
};

/// The front end's resources, with the device's limits in place of its defaults where the device gives them.
TBuiltInResource resources_of(const spirv::Limits* device) {
  TBuiltInResource resources = *GetDefaultResources();
  if (!device) return resources;
  const auto set = [](int& field, const spirv::Limit& limit) {
    if (limit) field = static_cast<int>(std::min<std::uint64_t>(limit.value, INT32_MAX));
  };
  using spirv::ResourceKind;
  const auto stage_limit = [&](GPU_SHADER_TYPE stage, ResourceKind kind) {
    for (const spirv::ResourceLimit& resource : device->stages[stage].resources) {
      if (resource.kinds & spirv::kind_bit(kind)) return resource.limit;
    }
    return spirv::Limit{};
  };
  const auto& stages = device->stages;
  set(resources.maxVertexAttribs, stages[GPU_SHADER_VERTEX].input_locations);
  set(resources.maxDrawBuffers, stages[GPU_SHADER_PIXEL].output_locations);
  set(resources.maxCombinedShaderOutputResources, stages[GPU_SHADER_PIXEL].output_resources);
  set(resources.maxVertexOutputComponents, stages[GPU_SHADER_VERTEX].output_components);
  set(resources.maxTessControlInputComponents, stages[GPU_SHADER_TESS_CONTROL].input_components);
  set(resources.maxTessControlOutputComponents, stages[GPU_SHADER_TESS_CONTROL].output_components);
  set(resources.maxTessControlTotalOutputComponents, stages[GPU_SHADER_TESS_CONTROL].total_output_components);
  set(resources.maxTessPatchComponents, stages[GPU_SHADER_TESS_CONTROL].patch_output_components);
  set(resources.maxTessEvaluationInputComponents, stages[GPU_SHADER_TESS_EVAL].input_components);
  set(resources.maxTessEvaluationOutputComponents, stages[GPU_SHADER_TESS_EVAL].output_components);
  set(resources.maxGeometryInputComponents, stages[GPU_SHADER_GEOMETRY].input_components);
  set(resources.maxGeometryOutputComponents, stages[GPU_SHADER_GEOMETRY].output_components);
  set(resources.maxFragmentInputComponents, stages[GPU_SHADER_PIXEL].input_components);
  set(resources.maxVertexTextureImageUnits, stage_limit(GPU_SHADER_VERTEX, ResourceKind::kCombinedImageSampler));
  set(resources.maxTextureImageUnits, stage_limit(GPU_SHADER_PIXEL, ResourceKind::kCombinedImageSampler));
  set(resources.maxGeometryTextureImageUnits, stage_limit(GPU_SHADER_GEOMETRY, ResourceKind::kCombinedImageSampler));
  set(resources.maxTessControlTextureImageUnits,
      stage_limit(GPU_SHADER_TESS_CONTROL, ResourceKind::kCombinedImageSampler));
  set(resources.maxTessEvaluationTextureImageUnits,
      stage_limit(GPU_SHADER_TESS_EVAL, ResourceKind::kCombinedImageSampler));
  set(resources.maxComputeTextureImageUnits, stage_limit(GPU_SHADER_COMPUTE, ResourceKind::kCombinedImageSampler));
  set(resources.maxVertexImageUniforms, stage_limit(GPU_SHADER_VERTEX, ResourceKind::kStorageImage));
  set(resources.maxFragmentImageUniforms, stage_limit(GPU_SHADER_PIXEL, ResourceKind::kStorageImage));
  set(resources.maxGeometryImageUniforms, stage_limit(GPU_SHADER_GEOMETRY, ResourceKind::kStorageImage));
  set(resources.maxTessControlImageUniforms, stage_limit(GPU_SHADER_TESS_CONTROL, ResourceKind::kStorageImage));
  set(resources.maxTessEvaluationImageUniforms, stage_limit(GPU_SHADER_TESS_EVAL, ResourceKind::kStorageImage));
  set(resources.maxComputeImageUniforms, stage_limit(GPU_SHADER_COMPUTE, ResourceKind::kStorageImage));
  set(resources.maxCombinedTextureImageUnits, device->bindings[static_cast<int>(ResourceKind::kCombinedImageSampler)]);
  set(resources.maxImageUnits, device->bindings[static_cast<int>(ResourceKind::kStorageImage)]);
  set(resources.maxAtomicCounterBindings, device->bindings[static_cast<int>(ResourceKind::kAtomicCounter)]);
  set(resources.maxClipDistances, device->clip_distances);
  set(resources.maxCullDistances, device->cull_distances);
  set(resources.maxCombinedClipAndCullDistances, device->combined_clip_and_cull_distances);
  set(resources.maxPatchVertices, device->patch_vertices);
  set(resources.maxGeometryOutputVertices, device->geometry_output_vertices);
  set(resources.maxGeometryTotalOutputComponents, device->geometry_total_output_components);
  set(resources.maxComputeWorkGroupSizeX, device->work_group_size[0]);
  set(resources.maxComputeWorkGroupSizeY, device->work_group_size[1]);
  set(resources.maxComputeWorkGroupSizeZ, device->work_group_size[2]);
  if (device->texel_offsets.least_name) {
    resources.minProgramTexelOffset = static_cast<int>(std::max<std::int64_t>(device->texel_offsets.least, INT32_MIN));
    resources.maxProgramTexelOffset = static_cast<int>(std::min<std::int64_t>(device->texel_offsets.most, INT32_MAX));
  }
  return resources;
}

/// The first error of the front end's log, without its heading.
std::string first_error(const char* log) {
  std::string_view text = utils::view(log);
  const std::size_t at = text.find("ERROR: ");
  if (at == text.npos) return "the front end refuses it";
  text = text.substr(at + 7);
  text = text.substr(0, text.find('\n'));
  while (!text.empty() && (text.back() == ' ' || text.back() == '.' || text.back() == '\r')) text.remove_suffix(1);
  std::string line;
  for (const char c : text) line += c >= ' ' && c < 0x7F ? c : '?';
  return line;
}

/// The extensions that the front end's log says it does not know.
std::unordered_set<std::string_view> unsupported_extensions(std::string_view log) {
  constexpr std::string_view kUnknown = "extension not supported: ";
  std::unordered_set<std::string_view> unknown;
  for (std::size_t at = log.find(kUnknown); at != log.npos; at = log.find(kUnknown, at)) {
    at += kUnknown.size();
    std::size_t end = at;
    while (end < log.size() && glsl::name_char(log[end])) ++end;
    unknown.insert(log.substr(at, end - at));
  }
  return unknown;
}

/// Whether a preprocessed text spells the least signed integer's magnitude as a signed literal, which the front end
/// may have folded away: a remainder of it is 0.
bool spells_least_integer(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (!glsl::name_char(text[at]) || (at > 0 && glsl::name_char(text[at - 1]))) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && glsl::name_char(text[end])) ++end;
    std::string word(text.substr(at, end - at));
    for (char& c : word) c = static_cast<char>(c | 0x20);
    // 2147483648.0 is a float's.
    const bool floating = end < text.size() && text[end] == '.';
    if (!floating && (word == "2147483648" || word == "0x80000000" || word == "020000000000")) return true;
    at = end;
  }
  return false;
}

/// Whether a preprocessed text spells -2147483648 as a float literal.
bool spells_least_float(std::string_view text) {
  for (std::size_t at = text.find("2147483648."); at != text.npos; at = text.find("2147483648.", at + 1)) {
    if (at == 0 || !glsl::name_char(text[at - 1])) return true;
  }
  return false;
}

/// Whether a preprocessed text has a division or remainder that may be of integers: one with no number spelled as a
/// float on either side (`x / 2.0`, `1.5 / y` are a float's).
bool may_divide_integers(std::string_view text) {
  const auto floating = [](std::string_view number) {
    if (number.empty() || !(std::isdigit(static_cast<unsigned char>(number[0])) || number[0] == '.')) return false;
    if (number.starts_with("0x") || number.starts_with("0X")) return false;
    return number.find_first_of(".eEfF") != number.npos;
  };
  const auto number_char = [](char c) { return glsl::name_char(c) || c == '.'; };
  for (std::size_t at = text.find_first_of("/%"); at != text.npos; at = text.find_first_of("/%", at + 1)) {
    std::size_t left_end = at;
    while (left_end > 0 && (text[left_end - 1] == ' ' || text[left_end - 1] == '\t')) --left_end;
    std::size_t left = left_end;
    while (left > 0 && number_char(text[left - 1])) --left;
    std::size_t right = at + 1;
    if (right < text.size() && text[right] == '=') ++right;
    while (right < text.size() &&
           (text[right] == ' ' || text[right] == '\t' || text[right] == '-' || text[right] == '+'))
      ++right;
    std::size_t right_end = right;
    while (right_end < text.size() &&
           (number_char(text[right_end]) || ((text[right_end] == '-' || text[right_end] == '+') &&
                                             (text[right_end - 1] == 'e' || text[right_end - 1] == 'E'))))
      ++right_end;
    if (!floating(text.substr(left, left_end - left)) && !floating(text.substr(right, right_end - right))) return true;
  }
  return false;
}

void start_front_end() {
  static std::once_flag started;
  std::call_once(started, [] { glslang::InitializeProcess(); });
}

/// Why the tree of a text that the front end has read is refused, or nothing.
std::optional<std::string> tree_refusal(glslang::TIntermediate& tree, std::string_view text, GPU_SHADER_TYPE stage,
                                        const spirv::Limits* device, const GlslLimits& limits) {
  TreeReader reader(limits);
  if (TIntermNode* root = tree.getTreeRoot()) root->traverse(&reader);
  if (reader.fault) return reader.fault;
  // A driver folds what it can prove constant, further than the front end does, and the least signed integer
  // divided by -1 ends its compiler with an arithmetic trap: a text that holds that integer and divides, in its tree
  // or where the front end has folded the division already, is refused, unless the driver's own judge tries it first.
  // A float -2147483648 counts where the front end made it of an integer (float(-2147483648 / -1)), not where the
  // text spells it.
  if (!limits.driver_judges &&
      (reader.holds_least_integer || spells_least_integer(text) ||
       (reader.holds_least_float && !spells_least_float(text))) &&
      (reader.divides_signed || may_divide_integers(text))) {
    return "the text is refused for its arithmetic: it holds the integer -2147483648 and divides, and a driver that "
           "folds -2147483648 / -1 or its remainder ends with an arithmetic trap";
  }
  if (auto fault = spirv::output_index_fault({.stage = stage, .outputs = reader.blend_outputs}))
    return "the text is refused for its outputs: " + *fault;
  if (stage == GPU_SHADER_COMPUTE && device) {
    // A driver may count the workgroup's bytes in 32 bits: 4 GiB and a little more passes for a little, and 4 GiB
    // ends the process. The text is held to the device's limits as a module's workgroup is.
    spirv::EntryPoint workgroup{.stage = stage};
    workgroup.execution.shared_bytes = reader.shared_bytes;
    for (int axis = 0; axis < 3; ++axis) workgroup.execution.local_size[axis] = tree.getLocalSize(axis);
    if (auto fault = spirv::limit_fault(workgroup, *device)) return "the text is refused for its workgroup: " + *fault;
  }
  const CallGraph graph = reader.graph();
  // The loops' steps multiply the operations that the calls come to: a text nested too deep is refused for that.
  // What the driver's own judge bounds by its time and memory is left to it; a chain of calls, a recursion and how
  // deep control flow nests are still held here, for the front end's own walk of the tree.
  spirv::CallLimits calls;
  if (limits.driver_judges) {
    constexpr std::uint64_t kAny = ~std::uint64_t{0};
    calls.per_instruction = calls.allowance = kAny;
    calls.max_loop_nesting = calls.max_loops = calls.max_outer_loops = calls.max_switch_cases = kAny;
  }
  if (auto fault = spirv::nesting_fault(graph, calls)) return "the text is refused for its nesting: " + *fault;
  if (auto fault = spirv::call_fault(graph, calls)) return "the text is refused for its calls: " + *fault;
  if (auto fault = spirv::private_bytes_fault(stage, reader.private_bytes, graph, device ? *device : spirv::Limits{}))
    return "the text is refused for its variables: " + *fault;
  for (const auto& [block, limit] :
       {std::pair{&reader.largest_uniform_block, device ? device->uniform_block_bytes : spirv::Limit{}},
        std::pair{&reader.largest_storage_block, device ? device->storage_block_bytes : spirv::Limit{}}}) {
    if (limit && block->bytes > limit.value) {
      return utils::format("the text is refused for its blocks: block %s holds at least %s bytes, and %s is %llu",
                           block->name.c_str(), count_text(block->bytes).c_str(), limit.name,
                           static_cast<unsigned long long>(limit.value));
    }
  }
  // The stage's own count of blocks, which the elements of one array may not pass either.
  for (const auto& [array, kind] : {std::pair{&reader.longest_uniform_array, spirv::ResourceKind::kUniformBuffer},
                                    std::pair{&reader.longest_storage_array, spirv::ResourceKind::kStorageBuffer}}) {
    if (!device || array->elements == 0) continue;
    for (const spirv::ResourceLimit& limit : device->stages[stage].resources) {
      if (!(limit.kinds & spirv::kind_bit(kind)) || !limit.limit || array->elements <= limit.limit.value) continue;
      return utils::format("the text is refused for its blocks: the array of blocks %s has %s elements, and %s is %llu",
                           array->name.c_str(), count_text(array->elements).c_str(), limit.limit.name,
                           static_cast<unsigned long long>(limit.limit.value));
    }
  }
  if (reader.array_components > limits.max_array_constants) {
    return utils::format(
        "the text is refused for its constants: its arrays of them hold %s components, and %llu is the most taken",
        count_text(reader.array_components).c_str(), static_cast<unsigned long long>(limits.max_array_constants));
  }
  // The device's own limit, where it gives one, as a module's uniforms are held to.
  const spirv::Limit uniforms = device && device->stages[stage].uniform_components
                                    ? device->stages[stage].uniform_components
                                    : spirv::Limit{limits.max_uniform_components, "the most taken"};
  if (reader.uniform_components > uniforms.value) {
    return utils::format(
        "the text is refused for its uniforms: outside blocks, they come to %s components, and %s is %llu",
        count_text(reader.uniform_components).c_str(), uniforms.name, static_cast<unsigned long long>(uniforms.value));
  }
  return std::nullopt;
}

/// The extensions that a text names, parted by whether the front end knows them: those that its directives test, but
/// for those that it requires, in the order tested, and those that it requires and that the front end does not know.
struct Extensions {
  std::vector<std::string> unknown, known;
  std::unordered_set<std::string> unknown_required;
};
/// Which of the extensions named the front end knows. It knows the same ones in every text, so each name is asked of
/// it once for the process (a reading of its own) and kept, for at most kMostExtensionsKept names.
class KnownExtensions {
 public:
  static constexpr std::size_t kMostExtensionsKept = 4096;

  /// The names of `names` that the front end does not know.
  std::unordered_set<std::string> unknown(const std::vector<const std::vector<std::string>*>& names) {
    std::unordered_set<std::string> unknown, asked;
    {
      const std::scoped_lock lock(mutex_);
      for (const std::vector<std::string>* list : names) {
        for (const std::string& name : *list) {
          // What is no name is no extension that it could say it does not know.
          if (name.empty() || !glsl::name_start(name[0]) || !std::ranges::all_of(name, glsl::name_char)) continue;
          const auto found = known_.find(name);
          if (found == known_.end()) {
            asked.insert(name);
          } else if (!found->second) {
            unknown.insert(name);
          }
        }
      }
    }
    if (asked.empty()) return unknown;
    // The front end says which names it does not know as extensions, in any stage: a vertex stage's, whose built-ins
    // every version has.
    std::string probe;
    for (const std::string& name : asked) probe += "#extension " + name + " : warn\n";
    glslang::TShader shader(EShLangVertex);
    const char* strings[] = {probe.c_str()};
    shader.setStrings(strings, 1);
    const TBuiltInResource resources = *GetDefaultResources();
    std::string expanded;
    glslang::TShader::ForbidIncluder no_includes;
    shader.preprocess(&resources, 110, ENoProfile, false, false, EShMsgDefault, &expanded, no_includes);
    const std::unordered_set<std::string_view> refused = unsupported_extensions(utils::view(shader.getInfoLog()));
    const std::scoped_lock lock(mutex_);
    if (known_.size() + asked.size() > kMostExtensionsKept) known_.clear();
    for (const std::string& name : asked) {
      const bool knows = !refused.contains(name);
      known_.insert_or_assign(name, knows);
      if (!knows) unknown.insert(name);
    }
    return unknown;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, bool> known_;
};

Extensions extensions_of(std::string_view text) {
  const std::vector<std::string> tested = glsl::tested_extensions(text);
  const std::vector<std::string> required = glsl::required_extensions(text);
  Extensions found;
  if (tested.empty() && required.empty()) return found;
  // Texts are judged while the process ends too (those that wait for a worker), so it is never destroyed.
  static KnownExtensions& front_end = *new KnownExtensions;
  const std::unordered_set<std::string> unknown = front_end.unknown({&tested, &required});
  std::unordered_set<std::string_view> seen;
  for (const std::string& name : tested) {
    if (!seen.insert(name).second) continue;
    (unknown.contains(name) ? found.unknown : found.known).push_back(name);
  }
  for (const std::string& name : required) {
    if (unknown.contains(name)) found.unknown_required.insert(name);
  }
  return found;
}

/// The language's macros that a driver may define otherwise than the front end, as it is asked.
constexpr std::string_view kProfileMacros[] = {"GL_core_profile", "GL_compatibility_profile", "GL_ES",
                                               "GL_FRAGMENT_PRECISION_HIGH"};

/// Whether the front end's preprocessor defines the macro `name` in a text of `language` that begins with the version
/// line `head`. Asked of it once for each version line, stage and name, and kept, for at most kMostKept answers.
bool front_end_defines(const std::string& head, EShLanguage language, const TBuiltInResource& resources,
                       std::string_view name) {
  static constexpr std::size_t kMostKept = 1024;
  static std::mutex mutex;
  static auto& kept = *new std::unordered_map<std::string, bool>;  // texts are judged while the process ends
  const std::string question = head + '\n' + std::to_string(static_cast<int>(language)) + '\n' + std::string(name);
  {
    const std::scoped_lock lock(mutex);
    if (const auto found = kept.find(question); found != kept.end()) return found->second;
  }
  const std::string probe = head + "\n#ifdef " + std::string(name) + "\ntvc_defined\n#endif\n";
  const char* string = probe.c_str();
  const int length = static_cast<int>(probe.size());
  std::string expanded;
  glslang::TShader::ForbidIncluder no_includes;
  bool read = false;
  // A stage that the front end takes only at later versions is preprocessed as a vertex stage, as texts are.
  for (const EShLanguage as : {language, EShLangVertex}) {
    glslang::TShader shader(as);
    shader.setStringsWithLengths(&string, &length, 1);
    expanded.clear();
    if ((read = shader.preprocess(&resources, 110, ENoProfile, false, false, EShMsgDefault, &expanded, no_includes)))
      break;
  }
  const bool defined = read && expanded.find("tvc_defined") != std::string::npos;
  const std::scoped_lock lock(mutex);
  if (kept.size() >= kMostKept) kept.clear();
  kept.insert_or_assign(question, defined);
  return defined;
}

/// Where the version line of a preprocessed text stands, and what it says: nothing for a text without one.
struct VersionLine {
  std::size_t begin = 0, end = 0;
  int version = 110;
  bool es = false;
};
std::optional<VersionLine> version_of(std::string_view text) {
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    if (line.find_first_not_of(" \t") != line.npos) {
      if (!line.starts_with("#version")) return std::nullopt;
      VersionLine found{start, end, std::atoi(std::string(line.substr(8)).c_str())};
      found.es = line.ends_with(" es") || found.version == 100 || (found.version >= 300 && found.version <= 320);
      return found;
    }
    start = end + 1;
  }
  return std::nullopt;
}

/// A preprocessed text in the form that the front end takes where it takes the text as it stands only in later
/// versions or in no version, though drivers take it (a continued line, a built-in block redeclared, a rectangle
/// texture or an integer `min` in GLSL 1.10, a storage block's binding in 3.30): at the latest version, of the
/// compatibility profile, which has what older versions have and later ones lose (gl_FragColor), where a geometry
/// stage's `varying` is an output as drivers read it, and the integer built-ins that drivers fold on numbers folded
/// (`with_builtins_folded`); with `without_constants`, its global constants that a call initialises plain variables,
/// as for one initialised with a built-in that the front end does not fold. Nothing where none of these changes the
/// text. Every token stays on its line, and no branch can change: the text has no directive left but its version,
/// extensions, pragmas and line numbers.
std::optional<std::string> relaxed_form(std::string_view text, EShLanguage language, bool without_constants) {
  std::string form = glsl::with_builtins_folded(text);
  const std::optional<VersionLine> line = version_of(form);
  bool changed = form != text;
  if (!line) {
    // A line more, which moves only this reading's messages: an error is the first reading's.
    form = "#version 460 compatibility\n" + form;
    changed = true;
  } else if (line->es ? line->version == 300 || line->version == 310 : line->version < 460) {
    form.replace(line->begin, line->end - line->begin, line->es ? "#version 320 es" : "#version 460 compatibility");
    changed = true;
  }
  // Whether the declaration from `at` on is initialised by a call, other than a type's constructor.
  const auto calls_in = [&](std::size_t at) {
    static const std::regex kConstructor("(float|double|int|uint|bool|[bdiu]?vec[234]|d?mat[234](x[234])?)");
    const std::size_t end = std::min(form.find(';', at), form.size());
    for (std::size_t word = at; word < end;) {
      if (!glsl::name_char(form[word]) || std::isdigit(static_cast<unsigned char>(form[word]))) {
        ++word;
        continue;
      }
      std::size_t after = word;
      while (after < end && glsl::name_char(form[after])) ++after;
      std::size_t open = after;
      while (open < end && (form[open] == ' ' || form[open] == '\t' || form[open] == '\n')) ++open;
      if (open < end && form[open] == '(' && !std::regex_match(form.begin() + word, form.begin() + after, kConstructor))
        return true;
      word = after;
    }
    return false;
  };
  const auto replace_words = [&](std::string_view word, std::string_view by, bool global_only, bool called = false) {
    int braces = 0;
    std::string out;
    out.reserve(form.size());
    for (std::size_t at = 0; at < form.size();) {
      std::size_t end = at + 1;
      if (glsl::name_char(form[at])) {
        while (end < form.size() && glsl::name_char(form[end])) ++end;
      }
      const std::string_view token = std::string_view(form).substr(at, end - at);
      braces += token == "{" ? 1 : token == "}" ? -1 : 0;
      const bool starts = at == 0 || !glsl::name_char(form[at - 1]);
      if (starts && token == word && (!global_only || braces == 0) && (!called || calls_in(end))) {
        out += by;
        changed = true;
      } else {
        out += token;
      }
      at = end;
    }
    form = std::move(out);
  };
  if (language == EShLangGeometry) replace_words("varying", "out    ", false);
  // Only the constants that a call initialises: the others, which the front end takes, keep their values (a loop's
  // bound among them).
  if (without_constants) replace_words("const", "     ", true, true);
  if (!changed) return std::nullopt;
  return form;
}

/// The most times that a reading moves the declarations that the front end finds overlapping others: each time, all
/// that it finds.
constexpr int kMostOverlaps = 8;

/// `text` with the layout of each declaration that an error of `log` finds overlapping another's location blanked, in
/// `out`; false where no error is one of these. Of the layouts on an error's line, only one that says no more than a
/// location and component is blanked, which gives up nothing that a rule reads: the one at the location that the
/// error names, or else the first with a component. `others` tells whether the log holds other errors.
bool without_places(const char* log, std::string_view text, std::string& out, bool& others) {
  constexpr std::string_view kError = "ERROR: ", kOverlap = "overlapping use of location";
  // The start of each of the text's lines, found once.
  std::vector<std::size_t> starts{0};
  for (std::size_t at = text.find('\n'); at != text.npos; at = text.find('\n', at + 1)) starts.push_back(at + 1);
  static const std::regex kPlace(R"(layout\s*\(\s*(location\s*=\s*(\d+)|component\s*=\s*\d+)\s*)"
                                 R"((,\s*(location\s*=\s*(\d+)|component\s*=\s*\d+)\s*)?\))");
  bool blanked = false;
  others = false;
  const std::string_view all = utils::view(log);
  for (std::size_t at = all.find(kError); at != all.npos; at = all.find(kError, at + 1)) {
    const std::string_view error = all.substr(at + kError.size(), all.find('\n', at) - at - kError.size());
    const std::size_t overlap = error.find(kOverlap);
    if (overlap == error.npos || !error.starts_with("0:")) {
      // The front end's count of errors closes its log.
      if (!error.ends_with("compilation errors.  No code generated.") && !error.ends_with("compilation errors. "))
        others = true;
      continue;
    }
    const int line = std::atoi(error.data() + 2);
    const int location = std::atoi(std::string(error.substr(overlap + kOverlap.size())).c_str());
    if (line < 1 || static_cast<std::size_t>(line) > starts.size()) continue;
    const std::size_t start = starts[static_cast<std::size_t>(line) - 1];
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view content = text.substr(start, end - start);
    std::optional<std::pair<std::size_t, std::size_t>> chosen, with_component;
    for (auto match = std::cregex_iterator(content.data(), content.data() + content.size(), kPlace);
         match != std::cregex_iterator(); ++match) {
      const std::pair<std::size_t, std::size_t> place{start + static_cast<std::size_t>(match->position()),
                                                      static_cast<std::size_t>(match->length())};
      const std::string number = (*match)[2].matched ? (*match)[2].str() : (*match)[5].str();
      if (!number.empty() && std::atoi(number.c_str()) == location && !chosen) chosen = place;
      if (match->str().find("component") != std::string::npos && !with_component) with_component = place;
    }
    if (!chosen) chosen = with_component;
    if (!chosen) continue;
    if (!blanked) out = std::string(text);
    blanked = true;
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(chosen->first),
              out.begin() + static_cast<std::ptrdiff_t>(chosen->first + chosen->second), ' ');
  }
  return blanked;
}

/// The front end's reading of a preprocessed text, which subroutines, if any, have been made functions in: as it
/// stands, or else in a `relaxed_form`. The tree is that of the first form read, and the error is the text's own.
class Reading {
 public:
  Reading(EShLanguage language, const TBuiltInResource& resources) : resources_(resources), language_(language) {}

  /// Whether the front end reads the text as it stands; `tree` then holds the reading.
  bool as_it_stands(std::string_view text) {
    text_ = text;
    return attempt(first_, text);
  }

  /// After as_it_stands() has failed, the front end's first error of the text as it stands, or nothing once `tree`
  /// holds the reading of a relaxed form. Each reading costs what the text's structures cost the front end, which
  /// checks their members against each other, so as few are made as the text needs: the declarations found
  /// overlapping are moved all at once, and the text so moved is read as it stands only where nothing else was wrong.
  std::optional<std::string> relaxed() {
    const std::string error = first_error(first_.shader.getInfoLog());
    std::string base(text_);
    const char* log = first_.shader.getInfoLog();  // of `base` as it stands
    // The front end counts a dvec3's second location whole, where drivers leave its last two components to another
    // input: a declaration that it finds overlapping is read without its layout, which only gives up its place.
    for (int moved = 0; moved < kMostOverlaps; ++moved) {
      std::string unplaced;
      bool others = false;
      if (!without_places(log, base, unplaced, others)) break;
      base = std::move(unplaced);
      if (others) break;
      auto plain = std::make_unique<Attempt>(language_);
      plain->text = base;
      if (attempt(*plain, plain->text)) {
        again_ = std::move(plain);
        return std::nullopt;
      }
      unplaced_ = std::move(plain);
      log = unplaced_->shader.getInfoLog();
    }
    for (const bool without_constants : {false, true}) {
      std::optional<std::string> form = relaxed_form(base, language_, without_constants);
      if (!form) continue;
      again_ = std::make_unique<Attempt>(language_);
      again_->text = std::move(*form);
      if (attempt(*again_, again_->text)) return std::nullopt;
    }
    again_.reset();
    return error;
  }

  glslang::TIntermediate* tree() { return (again_ ? again_->shader : first_.shader).getIntermediate(); }
  /// What the front end said of the text as it stands.
  std::string_view first_log() { return utils::view(first_.shader.getInfoLog()); }

 private:
  /// One reading. The front end keeps the addresses of a text's string and length: each reading has its own.
  struct Attempt {
    explicit Attempt(EShLanguage language) : shader(language) {}
    glslang::TShader shader;
    std::string text;
    const char* string = nullptr;
    int length = 0;
  };

  bool attempt(Attempt& reading, std::string_view text) {
    reading.string = text.data();
    reading.length = static_cast<int>(text.size());
    reading.shader.setStringsWithLengths(&reading.string, &reading.length, 1);
    return reading.shader.parse(&resources_, 110, ENoProfile, false, false, EShMsgDefault);
  }

  const TBuiltInResource& resources_;
  EShLanguage language_;
  std::string_view text_;
  Attempt first_{language_};
  std::unique_ptr<Attempt> again_, unplaced_;
};

/// The front end's preprocessor's reading of `source` in `expanded`, or its first error.
std::optional<std::string> front_end_preprocessed(const glsl::Source& source, EShLanguage language,
                                                  const TBuiltInResource& resources, std::string& expanded) {
  glslang::TShader shader(language);
  const char* string = source.text.c_str();
  const int length = static_cast<int>(source.text.size());
  shader.setStringsWithLengths(&string, &length, 1);
  shader.setPreamble(source.preamble.c_str());
  glslang::TShader::ForbidIncluder no_includes;
  if (shader.preprocess(&resources, 110, ENoProfile, false, false, EShMsgDefault, &expanded, no_includes))
    return std::nullopt;
  // The front end takes some stages only at later versions than drivers do with an extension (a tessellation stage
  // in GLSL 1.50), which its parse reads; its preprocessor reads them as a vertex stage.
  const std::string error = first_error(shader.getInfoLog());
  glslang::TShader vertex(EShLangVertex);
  vertex.setStringsWithLengths(&string, &length, 1);
  vertex.setPreamble(source.preamble.c_str());
  expanded.clear();
  if (!error.starts_with("#version") || language == EShLangVertex ||
      !vertex.preprocess(&resources, 110, ENoProfile, false, false, EShMsgDefault, &expanded, no_includes))
    return "the text is not valid GLSL: " + error;
  return std::nullopt;
}

/// Why a text whose macros and conditions are within their bounds is refused before its tree is read, or nothing
/// with `driver` the text that the driver compiles: the front end's one preprocessor reading of it, with the driver's
/// macros where `driver_defines` says, held to the bounds of what it compiles. `measured` is the text's own measure.
struct Preprocessed {
  std::string driver;  ///< What the driver compiles.
  std::string read;    ///< What the front end parses: the same, with its subroutines made functions.
  std::vector<std::string> unknown_required;
  /// What the front end's preprocessor was given, where its reading was made without it (glsl::without_preprocessor).
  std::optional<glsl::Source> unread_source;
};
std::optional<std::string> preprocessed(std::string_view text, const glsl::TextMeasure& measured, EShLanguage language,
                                        const TBuiltInResource& resources, const GlslLimits& limits,
                                        const DriverMacros& driver_defines, Preprocessed& out) {
  const Extensions extensions = extensions_of(text);
  if (!driver_defines && !extensions.unknown.empty()) {
    return "the text is refused for its conditions: they test " + extensions.unknown.front() +
           ", an extension that the front end does not know and that the text does not require, which the driver "
           "defines if it takes it";
  }
  // Where the driver says which macros it defines, the text is read with each that it tests defined exactly there:
  // those that the front end does not know where the driver defines them, those that it knows, which it defines, not
  // where the driver does not, and the profile's as the driver defines them.
  std::map<std::string_view, bool> driver_macros;
  if (driver_defines) {
    const std::string head = glsl::version_line(text);
    for (const std::string& name : extensions.unknown) {
      if (driver_defines(head, name)) driver_macros.emplace(name, true);
    }
    for (const std::string& name : extensions.known) {
      if (!driver_defines(head, name)) driver_macros.emplace(name, false);
    }
    // The profile's macros stand in for the front end's own only where the driver defines them otherwise: the
    // front end's preprocessor then reads the text as the driver does, and a text that pastes tokens is read.
    for (const std::string_view name : kProfileMacros) {
      if (!glsl::names(text, name)) continue;
      const bool defined = driver_defines(head, name);
      if (defined != front_end_defines(head, language, resources, name)) driver_macros.emplace(name, defined);
    }
  }
  // A driver that compiles a text defines the macro of each extension that the text requires.
  const std::vector<std::string> required = glsl::required_extensions(text, true);
  for (const std::string& name : required) driver_macros.emplace(name, true);
  std::unordered_set<std::string_view> unknown_required(extensions.unknown_required.begin(),
                                                        extensions.unknown_required.end());
  const std::optional<glsl::Source> source = glsl::reading_source(text, unknown_required, driver_macros);
  if (!source) {
    const std::string tested = !driver_macros.empty()      ? std::string(driver_macros.begin()->first)
                               : !unknown_required.empty() ? *extensions.unknown_required.begin()
                                                           : std::string("its version");
    return "the text is refused for its conditions: they test " + tested +
           ", which the driver defines otherwise than the front end, and the text pastes tokens or uses the name that "
           "stands for it, which could read it otherwise than the driver does";
  }
  // A text that asks nothing of the preprocessor is read once, by the parse, and its preprocessor is asked only where
  // the parse refuses it, for what it would have said first.
  std::string expanded;
  if (std::optional<std::string> plain = glsl::without_preprocessor(*source)) {
    expanded = std::move(*plain);
    out.unread_source = *source;
  } else if (auto fault = front_end_preprocessed(*source, language, resources, expanded)) {
    return fault;
  }
  out.driver = glsl::driver_text(expanded, *source, unknown_required);
  out.unknown_required.assign(extensions.unknown_required.begin(), extensions.unknown_required.end());

  // What the driver compiles, with no branch that it leaves out and no comment, is bounded as the front end reads it.
  // A text read without the preprocessor is the text measured already, its tokens on their lines.
  const glsl::TextMeasure measure = out.unread_source ? measured : glsl::measure_text(expanded);
  if (measure.depth > limits.max_depth) {
    return utils::format(
        "the text is refused for its nesting: its expressions and blocks may nest %s deep, and %llu "
        "is the most taken",
        count_text(measure.depth).c_str(), static_cast<unsigned long long>(limits.max_depth));
  }
  if (measure.calls > limits.max_function_calls) {
    return utils::format(
        "the text is refused for its calls: one of its functions may make %s of them, its macros expanded, and %llu "
        "is the most taken",
        count_text(measure.calls).c_str(), static_cast<unsigned long long>(limits.max_function_calls));
  }
  // The front end checks a structure by walking its members, and theirs, before any tree exists.
  if (const std::uint64_t members = glsl::largest_structure(expanded); members > limits.max_structure_members) {
    return utils::format(
        "the text is refused for its types: a structure comes to %s members with those of the structures in "
        "it, and %llu is the most taken",
        count_text(members).c_str(), static_cast<unsigned long long>(limits.max_structure_members));
  }
  // Drivers take subroutines, which the front end does not read: it reads the text with each made a function, its
  // lines where they were, and the calls through them are held to the same bounds as any others.
  const std::uint64_t most_bytes = std::min<std::uint64_t>(
      add(multiply(limits.subroutine_per_byte, expanded.size()), limits.subroutine_allowance), INT32_MAX);
  std::string& read = out.read = std::move(expanded);
  // The front end takes an ES text only with its version on the first line, as the driver takes it after comments.
  if (const std::optional<VersionLine> line = version_of(read); line && line->begin > 0) {
    const std::string version = read.substr(line->begin, line->end - line->begin);
    read.replace(line->begin, line->end - line->begin, "");
    read.replace(0, 0, version);
  }
  if (std::optional<std::string> rewritten = glsl::subroutines_as_functions(read, most_bytes)) {
    if (rewritten->empty()) {
      return utils::format(
          "the text is refused for its subroutines: read as functions, they take it past %llu bytes, the most "
          "taken for one of %llu bytes with its macros expanded",
          static_cast<unsigned long long>(most_bytes), static_cast<unsigned long long>(read.size()));
    }
    read = std::move(*rewritten);
  }
  return std::nullopt;
}

/// `text` with every `#define` line left empty, its lines where they were: what its code nests without its macros.
std::string without_definitions(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::string_view rest = text; !rest.empty();) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    const std::string_view line = rest.substr(0, end);
    std::string_view word = utils::trim(line);
    const bool directive = word.starts_with('#');
    if (directive) word = utils::trim(word.substr(1));
    if (!(directive && word.starts_with("define"))) plain += line;
    if (end < rest.size()) plain += '\n';
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return plain;
}

GlslReading reading_of(std::string_view raw, GPU_SHADER_TYPE stage, const spirv::Limits* device,
                       const GlslLimits& limits, const DriverMacros& driver_defines) {
  // A driver is given a text as a string that ends at its first NUL, wherever it stands: so is the front end, which
  // would read on past one in a comment.
  raw = raw.substr(0, raw.find('\0'));
  if (raw.size() > static_cast<std::size_t>(INT32_MAX)) return {"the text is refused for its size"};
  // Every pass reads the lines as the front end does.
  const std::string text = glsl::normalised(raw);
  // The front end expands macros and evaluates conditions by recursion as a driver does: both are bounded first.
  const glsl::TextMeasure measure = glsl::measure_text(text);
  if (measure.macros_too_deep) {
    return {utils::format("the text is refused for its macros: they nest more than %llu deep",
                          static_cast<unsigned long long>(glsl::kDeepestMacros))};
  }
  const std::uint64_t most = add(multiply(limits.macro_per_token, measure.tokens), limits.macro_allowance);
  if (measure.expanded > most) {
    return {
        utils::format("the text is refused for its macros: expanded, they come to %s tokens, and %s is the most "
                      "taken for a text of %llu tokens",
                      count_text(measure.expanded).c_str(), count_text(most).c_str(),
                      static_cast<unsigned long long>(measure.tokens))};
  }
  if (measure.condition_depth > limits.max_depth) {
    return {utils::format(
        "the text is refused for its nesting: its conditions may nest %s deep, and %llu is the most taken",
        count_text(measure.condition_depth).c_str(), static_cast<unsigned long long>(limits.max_depth))};
  }
  // Nesting is judged on what the preprocessor gives, where no left-out branch counts; but nesting that the text's
  // macros make through their arguments costs the preprocessor itself memory that doubles with each level (12 levels
  // of 558 bytes took it past 17 GB), so that much is refused before it runs.
  if (measure.depth > limits.max_depth && glsl::measure_text(without_definitions(text)).depth <= limits.max_depth) {
    return {utils::format(
        "the text is refused for its nesting: its expressions and blocks may nest %s deep, and %llu is the most taken",
        count_text(measure.depth).c_str(), static_cast<unsigned long long>(limits.max_depth))};
  }

  start_front_end();
  const TBuiltInResource resources = resources_of(device);
  Preprocessed text_read;
  if (auto fault = preprocessed(text, measure, kLanguages[stage], resources, limits, driver_defines, text_read))
    return {std::move(fault)};
  Reading reading(kLanguages[stage], resources);
  const bool as_it_stands = reading.as_it_stands(text_read.read);
  // What the preprocessor refuses is refused for that, as where it read the text first; what it reads is the text
  // already read, token for token.
  if (std::string expanded; !as_it_stands && text_read.unread_source) {
    if (auto fault = front_end_preprocessed(*text_read.unread_source, kLanguages[stage], resources, expanded))
      return {std::move(fault)};
  }
  if (std::optional<std::string> error = as_it_stands ? std::nullopt : reading.relaxed()) {
    if (glsl::names(text_read.read, "subroutine"))
      return {"the text is refused for subroutines that the front end does not read: " + *error};
    // An extension that the text enables or requires, and that the front end does not know, may be what it lacks.
    std::vector<std::string>& unknown = text_read.unknown_required;
    for (const std::string_view name : unsupported_extensions(reading.first_log())) {
      if (std::ranges::find(unknown, name) == unknown.end()) unknown.emplace_back(name);
    }
    if (!unknown.empty()) {
      std::ranges::sort(unknown);
      return {"the text is not valid GLSL without " + unknown.front() +
              ", an extension that the front end does not know: " + *error};
    }
    return {"the text is not valid GLSL: " + *error};
  }
  if (auto fault = tree_refusal(*reading.tree(), text_read.read, stage, device, limits)) return {std::move(fault)};
  return {std::nullopt, std::move(text_read.driver)};
}

}  // namespace

GlslReading read_glsl(std::string_view text, GPU_SHADER_TYPE stage, const spirv::Limits* device,
                      const GlslLimits& limits, const DriverMacros& driver_defines) {
  if (static_cast<std::size_t>(stage) >= kNumGlslStages) return {"the stage has no GLSL text"};
  // What the measures let through may still take more memory than is left, or fail inside the front end: the text is
  // then refused like any other, not thrown to whoever loads it.
  try {
    return reading_of(text, stage, device, limits, driver_defines);
  } catch (const std::bad_alloc&) {
    return {std::string("the text is refused: ") + kNoMemoryForModule};
  } catch (const std::exception& error) {
    return {std::string("the text is refused: its reading failed with ") + error.what()};
  }
}

std::optional<std::string> glsl_refusal(std::string_view text, GPU_SHADER_TYPE stage, const spirv::Limits* device,
                                        const GlslLimits& limits, const DriverMacros& driver_defines) {
  return read_glsl(text, stage, device, limits, driver_defines).refusal;
}

bool is_profile_macro(std::string_view name) {
  return std::ranges::find(kProfileMacros, name) != std::end(kProfileMacros);
}

namespace {

/// Builds the front end's tables of versions that texts will name, on a thread of its own. The front end builds the
/// tables of a version and profile once for the process, for every stage at once and under a lock of its own, so one
/// thread that builds them in turn is as quick as several; a reading that needs a table being built waits for it.
class TablePreparer {
 public:
  ~TablePreparer() {
    {
      const std::scoped_lock lock(mutex_);
      waiting_.clear();
    }
    if (thread_.joinable()) thread_.join();
  }

  /// Begins the tables of the version line `head` unless they were begun before.
  void begin(std::string head) {
    const std::scoped_lock lock(mutex_);
    if (!begun_.insert(head).second) return;
    waiting_.push_back(std::move(head));
    if (running_) return;
    if (thread_.joinable()) thread_.join();  // it has let go of the lock for good
    try {
      thread_ = std::thread([this] { run(); });
      running_ = true;
    } catch (const std::system_error&) {
      // Without a thread of its own, each table is built when a text first needs it.
      waiting_.clear();
    }
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    while (!waiting_.empty()) {
      const std::string head = std::move(waiting_.front());
      waiting_.pop_front();
      lock.unlock();
      build(head);
      lock.lock();
    }
    running_ = false;
  }

  static void build(const std::string& head) { glsl_build_tables(head); }

  std::mutex mutex_;
  std::unordered_set<std::string> begun_;  ///< Bounded by the versions and profiles that there are.
  std::deque<std::string> waiting_;
  bool running_ = false;
  std::thread thread_;
};

/// The version lines of the versions that the front end reads, as `#version` lines anywhere in `text` name them.
std::vector<std::string> named_versions(std::string_view text) {
  static constexpr std::string_view kDirective = "#version";
  static const std::unordered_set<std::string_view> kVersions = {"100", "110", "120", "130", "140", "150",
                                                                 "300", "310", "320", "330", "400", "410",
                                                                 "420", "430", "440", "450", "460"};
  std::vector<std::string> heads;
  for (std::size_t at = text.find(kDirective); at != text.npos; at = text.find(kDirective, at)) {
    at += kDirective.size();
    const auto word = [&] {
      while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
      const std::size_t start = at;
      while (at < text.size() && glsl::name_char(text[at])) ++at;
      return text.substr(start, at - start);
    };
    const std::string_view number = word();
    if (!kVersions.contains(number)) continue;
    std::string head = "#version " + std::string(number);
    const std::size_t after_number = at;
    if (const std::string_view profile = word(); profile == "core" || profile == "compatibility" || profile == "es") {
      head += " " + std::string(profile);
    } else {
      at = after_number;
    }
    heads.push_back(std::move(head));
  }
  return heads;
}

}  // namespace

std::vector<std::string> glsl_prepare(std::string_view text) {
  static TablePreparer preparer;
  std::vector<std::string> heads = named_versions(text);
  // Judges of their own build the tables apart, side by side; this process builds them where there are none.
  for (const std::string& head : glsl_judges_begin(heads)) preparer.begin(head);
  return heads;
}

std::vector<std::string> glsl_named_versions(std::string_view text) { return named_versions(text); }

void glsl_build_tables(const std::string& head) {
  // The front end builds the tables of a version as it first reads a text of it.
  start_front_end();
  const std::string text = head + "\nvoid main() {}\n";
  const char* strings[] = {text.c_str()};
  glslang::TShader shader(EShLangVertex);
  shader.setStrings(strings, 1);
  shader.parse(GetDefaultResources(), 110, ENoProfile, false, false, EShMsgDefault);
}

}  // namespace tvc
