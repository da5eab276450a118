#include "core/render/shader_check/shader_rules.h"

#include <spirv/unified1/spirv.h>

#include <algorithm>
#include <limits>
#include <set>
#include <tuple>
#include <vector>

#include "core/render/gpu_program_data.h"
#include "core/runtime/saturated.h"
#include "core/runtime/text.h"

namespace tvc::spirv {
namespace {

/// More locations than any device has for a stage's inputs.
constexpr std::uint64_t kMostLocations = 256;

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
    // A location has four components, which drivers index without a check.
    if (variable.component + variable.components > 4) {
      return utils::format("%s takes components %u to %u of its location, and a location has 4", what.c_str(),
                           variable.component, variable.component + variable.components - 1);
    }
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

/// "the geometry shader's OutputVertices is 300, and maxGeometryOutputVertices is 256": why `value` stands past a
/// limit, or below 1 where `at_least_one`.
std::optional<std::string> count_fault(const Limit& limit, std::uint64_t value, const std::string& what,
                                       bool at_least_one = false) {
  if (at_least_one && value == 0) return what + " is 0, and must be at least 1";
  if (!limit || value <= limit.value) return std::nullopt;
  return utils::format("%s is %s, and %s is %llu", what.c_str(), count_text(value).c_str(), limit.name,
                       static_cast<unsigned long long>(limit.value));
}

/// The components that `variables` take, counted by location, from their first to their last.
std::uint64_t components_of(const std::vector<InterfaceVariable>& variables, bool patch) {
  std::uint64_t components = 0;
  for (const InterfaceVariable& variable : variables) {
    if (variable.patch == patch)
      components = saturated_sum(components, saturated_product(variable.locations, variable.components));
  }
  return components;
}

/// The components of each vertex that a stage's outputs take, its built-ins among them where `limits` count them.
std::uint64_t vertex_output_components(const EntryPoint& entry_point, const Limits& limits) {
  return saturated_sum(components_of(entry_point.outputs, false),
                       limits.outputs_count_builtins ? entry_point.builtin_output_components : 0);
}

/// Why the outputs of a stage before the rasteriser, its built-ins among them, take more components together than
/// the device has for each vertex. A location counts for the components that a variable takes of it.
std::optional<std::string> output_total_fault(const EntryPoint& entry_point, const Limits& limits) {
  const StageLimits& stage = limits.stages[entry_point.stage];
  switch (entry_point.stage) {
    case GPU_SHADER_VERTEX:
    case GPU_SHADER_TESS_CONTROL:
    case GPU_SHADER_TESS_EVAL:
    case GPU_SHADER_GEOMETRY:
      return count_fault(stage.output_components, vertex_output_components(entry_point, limits),
                         utils::format("the components of the %s shader's outputs%s",
                                       GpuProgramData::shader_type_to_string(entry_point.stage),
                                       limits.outputs_count_builtins ? ", built-ins among them" : ""));
    default:
      return std::nullopt;
  }
}

/// Why the inputs or the outputs of a tessellation stage take more components than the limit of its inputs or outputs
/// of each vertex, where `limits` count built-ins: Vulkan's pipelines count the patch's values and every built-in
/// that the interface lists toward those limits too.
std::optional<std::string> tessellation_total_fault(const EntryPoint& entry_point, const Limits& limits) {
  if (!limits.outputs_count_builtins ||
      (entry_point.stage != GPU_SHADER_TESS_CONTROL && entry_point.stage != GPU_SHADER_TESS_EVAL))
    return std::nullopt;
  const StageLimits& stage = limits.stages[entry_point.stage];
  const char* shader = GpuProgramData::shader_type_to_string(entry_point.stage);
  const auto total = [](const std::vector<InterfaceVariable>& variables, std::uint64_t builtins) {
    return saturated_sum(saturated_sum(components_of(variables, false), components_of(variables, true)), builtins);
  };
  if (auto fault = count_fault(
          stage.input_components, total(entry_point.inputs, entry_point.listed_builtin_input_components),
          utils::format("the components of the %s shader's inputs, patch values and built-ins among them", shader)))
    return fault;
  return count_fault(
      stage.output_components, total(entry_point.outputs, entry_point.listed_builtin_output_components),
      utils::format("the components of the %s shader's outputs, patch values and built-ins among them", shader));
}

/// Why the resources that a stage uses are more than it may have of some kind.
std::optional<std::string> resource_count_fault(const EntryPoint& entry_point, const StageLimits& stage) {
  const char* shader = GpuProgramData::shader_type_to_string(entry_point.stage);
  for (const ResourceLimit& limit : stage.resources) {
    std::uint64_t count = 0;
    for (const Resource& resource : entry_point.resources) {
      if (limit.kinds & kind_bit(resource.kind)) count += resource.count;
    }
    if (limit.limit && count > limit.limit.value) {
      return utils::format("the %s shader uses %llu %s, and %s is %llu", shader, static_cast<unsigned long long>(count),
                           limit.what, limit.limit.name, static_cast<unsigned long long>(limit.limit.value));
    }
  }
  return std::nullopt;
}

/// Why a stage writes to more resources and outputs together than the device takes.
std::optional<std::string> output_resource_fault(const EntryPoint& entry_point, const Limit& limit) {
  if (!limit) return std::nullopt;
  constexpr std::uint32_t kWritten = kind_bit(ResourceKind::kStorageBuffer) | kind_bit(ResourceKind::kStorageImage) |
                                     kind_bit(ResourceKind::kStorageTexelBuffer);
  std::uint64_t count = 0;
  for (const Resource& resource : entry_point.resources) {
    if (kWritten & kind_bit(resource.kind)) count = saturated_sum(count, resource.count);
  }
  for (const InterfaceVariable& output : entry_point.outputs) count = saturated_sum(count, output.locations);
  if (count <= limit.value) return std::nullopt;
  return utils::format("the %s shader uses %llu storage buffers, storage images and output locations, and %s is %llu",
                       GpuProgramData::shader_type_to_string(entry_point.stage), static_cast<unsigned long long>(count),
                       limit.name, static_cast<unsigned long long>(limit.value));
}

/// Why a per-vertex array of a tessellation or geometry stage does not hold the vertices that the device gives it.
std::optional<std::string> vertex_array_fault(const EntryPoint& entry_point, const Limits& limits) {
  const GPU_SHADER_TYPE stage = entry_point.stage;
  if (stage != GPU_SHADER_TESS_CONTROL && stage != GPU_SHADER_TESS_EVAL && stage != GPU_SHADER_GEOMETRY)
    return std::nullopt;
  using ull = unsigned long long;
  for (const VertexArray& array : entry_point.vertex_arrays) {
    const std::string what = named(array.output ? "output" : "input", array.name);
    if (array.length == 0) return what + " is no array of one value for each vertex";
    const std::uint32_t vertices = entry_point.execution.input_vertices;
    if (stage == GPU_SHADER_GEOMETRY && vertices != 0 && array.length != vertices) {
      return utils::format("%s holds %llu vertices, and the geometry shader's input primitive has %u", what.c_str(),
                           ull(array.length), vertices);
    }
    if (stage != GPU_SHADER_GEOMETRY) {
      if (auto fault = count_fault(limits.patch_vertices, array.length, "the length of " + what)) return fault;
    }
  }
  return std::nullopt;
}

/// Why the constant texel offsets `given` lie outside what the device takes.
std::optional<std::string> offset_fault(const std::optional<std::pair<std::int32_t, std::int32_t>>& given,
                                        const Range& range, GPU_SHADER_TYPE stage, const char* what) {
  if (!given || !range.least_name || !range.most_name) return std::nullopt;
  const bool low = given->first < range.least;
  if (!low && given->second <= range.most) return std::nullopt;
  return utils::format("the %s shader %s at a texel offset of %d, and %s is %lld",
                       GpuProgramData::shader_type_to_string(stage), what, low ? given->first : given->second,
                       low ? range.least_name : range.most_name,
                       static_cast<long long>(low ? range.least : range.most));
}

/// Why the execution modes of a stage, or its workgroup, ask more than the device has.
std::optional<std::string> execution_fault(const EntryPoint& entry_point, const Limits& limits) {
  const Execution& execution = entry_point.execution;
  if (auto fault = offset_fault(execution.texel_offsets, limits.texel_offsets, entry_point.stage, "reads an image"))
    return fault;
  if (auto fault = offset_fault(execution.gather_offsets, limits.gather_offsets, entry_point.stage, "gathers"))
    return fault;
  const StageLimits& stage = limits.stages[entry_point.stage];
  if (auto fault = private_bytes_fault(entry_point.stage, execution.private_bytes, execution.calls, limits))
    return fault;
  if (auto fault = array_constants_fault(entry_point.stage, execution.array_constants, limits)) return fault;
  if (auto fault = uniform_components_fault(entry_point.stage, execution.uniform_components, limits)) return fault;
  if (auto fault = count_fault(
          limits.private_bytes, execution.value_bytes,
          utils::format("the bytes of the %s shader's value %s",
                        GpuProgramData::shader_type_to_string(entry_point.stage), execution.largest_value.c_str())))
    return fault;
  switch (entry_point.stage) {
    case GPU_SHADER_TESS_CONTROL: {
      // The evaluation stage may set the patch's size instead.
      if (execution.output_vertices == 0) return std::nullopt;
      if (auto fault = count_fault(limits.patch_vertices, execution.output_vertices,
                                   "the tessellation control shader's OutputVertices"))
        return fault;
      const std::uint64_t patch = components_of(entry_point.outputs, true);
      if (auto fault = count_fault(stage.patch_output_components, patch,
                                   "the components of the tessellation control shader's patch outputs"))
        return fault;
      return count_fault(
          stage.total_output_components,
          saturated_sum(saturated_product(vertex_output_components(entry_point, limits), execution.output_vertices),
                        patch),
          utils::format("the components of the tessellation control shader's outputs for a patch%s",
                        limits.outputs_count_builtins ? ", built-ins among them" : ""));
    }
    case GPU_SHADER_GEOMETRY:
      if (auto fault = count_fault(limits.geometry_output_vertices, execution.output_vertices,
                                   "the geometry shader's OutputVertices", true))
        return fault;
      if (execution.invocations == 0) return "the geometry shader sets no Invocations, and needs 1 or more";
      if (auto fault =
              count_fault(limits.geometry_invocations, execution.invocations, "the geometry shader's Invocations"))
        return fault;
      if (auto fault = count_fault(limits.vertex_streams, execution.streams, "the geometry shader's vertex streams"))
        return fault;
      return count_fault(limits.geometry_total_output_components,
                         saturated_product(vertex_output_components(entry_point, limits), execution.output_vertices),
                         utils::format("the components of the geometry shader's outputs%s, times its OutputVertices",
                                       limits.outputs_count_builtins ? ", built-ins among them" : ""));
    case GPU_SHADER_COMPUTE: {
      std::uint64_t invocations = 1;
      for (int axis = 0; axis < 3; ++axis) {
        const std::string what = utils::format("the compute shader's workgroup size in %c", "xyz"[axis]);
        if (auto fault = count_fault(limits.work_group_size[axis], execution.local_size[axis], what, true))
          return fault;
        invocations = saturated_product(invocations, execution.local_size[axis]);
      }
      if (auto fault = count_fault(limits.work_group_invocations, invocations,
                                   "the invocations of the compute shader's workgroup"))
        return fault;
      return count_fault(limits.shared_memory_bytes, execution.shared_bytes,
                         "the bytes of the compute shader's workgroup variables");
    }
    default:
      return std::nullopt;
  }
}

/// The indices of the functions that the function at `index` calls, once for each call.
const std::vector<std::uint32_t>& callees_of(const CallGraph& graph, std::uint32_t index) {
  return graph.functions[index].callees;
}

/// The functions in an order in which each comes before every function that it calls. Shorter than the module's
/// list of functions when some function calls itself back.
std::vector<std::uint32_t> callers_first(const CallGraph& graph) {
  std::vector<std::uint64_t> calls_in(graph.functions.size(), 0);
  for (std::uint32_t f = 0; f < graph.functions.size(); ++f) {
    for (const std::uint32_t callee : callees_of(graph, f)) ++calls_in[callee];
  }
  std::vector<std::uint32_t> order;
  order.reserve(graph.functions.size());
  for (std::uint32_t f = 0; f < graph.functions.size(); ++f) {
    if (calls_in[f] == 0) order.push_back(f);
  }
  // `order` is also the queue: the functions from `next` on still have their calls to count off.
  for (std::size_t next = 0; next < order.size(); ++next) {
    for (const std::uint32_t callee : callees_of(graph, order[next])) {
      if (--calls_in[callee] == 0) order.push_back(callee);
    }
  }
  return order;
}

/// A function that calls itself back, of those that `order` leaves out, and how many others the calls pass through.
std::pair<std::uint32_t, std::uint64_t> recursion_in(const CallGraph& graph, const std::vector<std::uint32_t>& order) {
  constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  std::vector<bool> ordered(graph.functions.size(), false);
  for (const std::uint32_t f : order) ordered[f] = true;
  // Each function left out is called by another left out, or it would have been ordered.
  std::vector<std::uint32_t> caller(graph.functions.size(), kNone);
  std::uint32_t start = kNone;
  for (std::uint32_t f = 0; f < graph.functions.size(); ++f) {
    if (ordered[f]) continue;
    start = f;
    for (const std::uint32_t callee : callees_of(graph, f)) {
      if (!ordered[callee]) caller[callee] = f;
    }
  }
  // Going from caller to caller, a walk as long as the list of functions ends inside a loop of calls.
  std::uint32_t on_loop = start;
  for (std::size_t step = 0; step < graph.functions.size(); ++step) on_loop = caller[on_loop];
  std::uint64_t others = 0;
  for (std::uint32_t f = caller[on_loop]; f != on_loop; f = caller[f]) ++others;
  return {on_loop, others};
}

/// The number of functions in the longest chain of calls; `order` holds every function, callers first.
std::uint64_t longest_chain(const CallGraph& graph, const std::vector<std::uint32_t>& order) {
  std::vector<std::uint64_t> depth(graph.functions.size(), 1);
  std::uint64_t longest = 0;
  for (auto f = order.rbegin(); f != order.rend(); ++f) {
    for (const std::uint32_t callee : callees_of(graph, *f)) depth[*f] = std::max(depth[*f], depth[callee] + 1);
    longest = std::max(longest, depth[*f]);
  }
  return longest;
}

/// How many times the calls from the entry points reach each function of `order`, callers first.
std::vector<std::uint64_t> times_reached(const CallGraph& graph, const std::vector<std::uint32_t>& order) {
  std::vector<std::uint64_t> reached(graph.functions.size(), 0);
  for (const std::uint32_t f : order) reached[f] = graph.functions[f].entry_points;
  for (const std::uint32_t f : order) {
    for (const std::uint32_t callee : callees_of(graph, f))
      reached[callee] = saturated_sum(reached[callee], reached[f]);
  }
  return reached;
}

/// The instructions that following every call from the entry points comes to: each function's own, as many times
/// as the calls reach it. `order` holds every function, callers first.
std::uint64_t followed_instructions(const CallGraph& graph, const std::vector<std::uint32_t>& order) {
  const std::vector<std::uint64_t> reached = times_reached(graph, order);
  std::uint64_t total = 0;
  for (const std::uint32_t f : order)
    total = saturated_sum(total, saturated_product(reached[f], graph.functions[f].instructions));
  return total;
}

/// The loops that each function nests with every call inlined: a call inside loops nests the callee's inlined loops
/// inside them. A function that recurses, which `call_fault` refuses, counts its own loops only.
std::vector<std::uint64_t> inlined_loop_nesting(const CallGraph& graph, const std::vector<std::uint32_t>& order) {
  std::vector<std::uint64_t> nesting(graph.functions.size());
  for (std::uint32_t f = 0; f < graph.functions.size(); ++f) nesting[f] = graph.functions[f].loop_nesting;
  // Callees first, so that each call finds its callee's nesting whole.
  for (auto f = order.rbegin(); f != order.rend(); ++f) {
    const CallGraph::Function& function = graph.functions[*f];
    for (std::size_t call = 0; call < function.callees.size(); ++call) {
      const auto depth = [&](const std::vector<std::uint64_t>& depths) {
        return call < depths.size() ? depths[call] : 0;
      };
      const std::uint64_t around = saturated_sum(depth(function.call_loop_depths), depth(function.call_switch_depths));
      nesting[*f] = std::max(nesting[*f], saturated_sum(around, nesting[function.callees[call]]));
    }
  }
  return nesting;
}

/// What a function's code comes to with every call inlined.
struct Inlined {
  std::uint64_t loops = 0, outer_loops = 0, switch_cases = 0;
};

/// The loops of each function with every call inlined, those among them that stand in no other loop, and the cases of
/// its switches: a call brings its callee's loops and cases, and outside loops its callee's outer loops too. A
/// function that recurses, which `call_fault` refuses, counts its own only.
std::vector<Inlined> inlined_loops(const CallGraph& graph, const std::vector<std::uint32_t>& order) {
  std::vector<Inlined> loops(graph.functions.size());
  for (std::uint32_t f = 0; f < graph.functions.size(); ++f) {
    const CallGraph::Function& function = graph.functions[f];
    loops[f] = {function.loops, function.outer_loops, function.switch_cases};
  }
  for (auto f = order.rbegin(); f != order.rend(); ++f) {
    const CallGraph::Function& function = graph.functions[*f];
    for (std::size_t call = 0; call < function.callees.size(); ++call) {
      const Inlined callee = loops[function.callees[call]];
      const bool in_loop = call < function.call_loop_depths.size() && function.call_loop_depths[call] > 0;
      loops[*f].loops = saturated_sum(loops[*f].loops, callee.loops);
      loops[*f].switch_cases = saturated_sum(loops[*f].switch_cases, callee.switch_cases);
      if (!in_loop) loops[*f].outer_loops = saturated_sum(loops[*f].outer_loops, callee.outer_loops);
    }
  }
  return loops;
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
/// The type that a built-in must have: 32-bit numbers of a kind, in a vector of `size` or in an array.
struct Shape {
  enum Numbers { kFloat, kInt, kBool } numbers;
  std::uint32_t size = 1;
  std::uint32_t elements = 0;  ///< Of an array: its length, or kAnyLength; 0 for no array.
};
constexpr std::uint32_t kAnyLength = UINT32_MAX;
constexpr Shape kFloat{Shape::kFloat}, kInt{Shape::kInt}, kBool{Shape::kBool}, kVec2{Shape::kFloat, 2},
    kVec3{Shape::kFloat, 3}, kVec4{Shape::kFloat, 4}, kIVec3{Shape::kInt, 3}, kFloats{Shape::kFloat, 1, kAnyLength},
    kInts{Shape::kInt, 1, kAnyLength};

constexpr struct {
  SpvBuiltIn builtin;
  const char* name;
  std::uint32_t places;
  Shape shape;
} kBuiltins[] = {
    {SpvBuiltInPosition, "Position", kVertexData, kVec4},
    {SpvBuiltInPointSize, "PointSize", kVertexData, kFloat},
    {SpvBuiltInClipDistance, "ClipDistance", kVertexData | in(GPU_SHADER_PIXEL), kFloats},
    {SpvBuiltInCullDistance, "CullDistance", kVertexData | in(GPU_SHADER_PIXEL), kFloats},
    {SpvBuiltInVertexId, "VertexId", in(GPU_SHADER_VERTEX), kInt},
    {SpvBuiltInInstanceId, "InstanceId", in(GPU_SHADER_VERTEX), kInt},
    {SpvBuiltInVertexIndex, "VertexIndex", in(GPU_SHADER_VERTEX), kInt},
    {SpvBuiltInInstanceIndex, "InstanceIndex", in(GPU_SHADER_VERTEX), kInt},
    {SpvBuiltInBaseVertex, "BaseVertex", in(GPU_SHADER_VERTEX), kInt},
    {SpvBuiltInBaseInstance, "BaseInstance", in(GPU_SHADER_VERTEX), kInt},
    {SpvBuiltInDrawIndex, "DrawIndex", in(GPU_SHADER_VERTEX), kInt},
    {SpvBuiltInPrimitiveId, "PrimitiveId",
     in(GPU_SHADER_TESS_CONTROL) | in(GPU_SHADER_TESS_EVAL) | in(GPU_SHADER_GEOMETRY) | out(GPU_SHADER_GEOMETRY) |
         in(GPU_SHADER_PIXEL),
     kInt},
    {SpvBuiltInInvocationId, "InvocationId", in(GPU_SHADER_TESS_CONTROL) | in(GPU_SHADER_GEOMETRY), kInt},
    {SpvBuiltInLayer, "Layer", kLayers, kInt},
    {SpvBuiltInViewportIndex, "ViewportIndex", kLayers, kInt},
    {SpvBuiltInTessLevelOuter,
     "TessLevelOuter",
     out(GPU_SHADER_TESS_CONTROL) | in(GPU_SHADER_TESS_EVAL),
     {Shape::kFloat, 1, 4}},
    {SpvBuiltInTessLevelInner,
     "TessLevelInner",
     out(GPU_SHADER_TESS_CONTROL) | in(GPU_SHADER_TESS_EVAL),
     {Shape::kFloat, 1, 2}},
    {SpvBuiltInTessCoord, "TessCoord", in(GPU_SHADER_TESS_EVAL), kVec3},
    {SpvBuiltInPatchVertices, "PatchVertices", in(GPU_SHADER_TESS_CONTROL) | in(GPU_SHADER_TESS_EVAL), kInt},
    {SpvBuiltInFragCoord, "FragCoord", in(GPU_SHADER_PIXEL), kVec4},
    {SpvBuiltInPointCoord, "PointCoord", in(GPU_SHADER_PIXEL), kVec2},
    {SpvBuiltInFrontFacing, "FrontFacing", in(GPU_SHADER_PIXEL), kBool},
    {SpvBuiltInSampleId, "SampleId", in(GPU_SHADER_PIXEL), kInt},
    {SpvBuiltInSamplePosition, "SamplePosition", in(GPU_SHADER_PIXEL), kVec2},
    {SpvBuiltInSampleMask, "SampleMask", in(GPU_SHADER_PIXEL) | out(GPU_SHADER_PIXEL), kInts},
    {SpvBuiltInFragDepth, "FragDepth", out(GPU_SHADER_PIXEL), kFloat},
    {SpvBuiltInHelperInvocation, "HelperInvocation", in(GPU_SHADER_PIXEL), kBool},
    {SpvBuiltInNumWorkgroups, "NumWorkgroups", kWorkgroups, kIVec3},
    {SpvBuiltInWorkgroupSize, "WorkgroupSize", kWorkgroups, kIVec3},
    {SpvBuiltInWorkgroupId, "WorkgroupId", kWorkgroups, kIVec3},
    {SpvBuiltInLocalInvocationId, "LocalInvocationId", kWorkgroups, kIVec3},
    {SpvBuiltInGlobalInvocationId, "GlobalInvocationId", kWorkgroups, kIVec3},
    {SpvBuiltInLocalInvocationIndex, "LocalInvocationIndex", kWorkgroups, kInt},
};

/// Whether a value of `type` has `shape`. Drivers size a built-in's storage by what it is, not by the module's type.
bool has_shape(const ValueShape& type, Shape shape) {
  if (type.array_dimensions != (shape.elements != 0 ? 1u : 0u)) return false;
  if (type.array_dimensions == 1) {
    if (!type.length || *type.length == 0 || (shape.elements != kAnyLength && *type.length != shape.elements))
      return false;
  }
  const bool numbers =
      shape.numbers == Shape::kFloat ? type.numbers == Numbers::kFloat && type.width == 32 && !type.boolean
      : shape.numbers == Shape::kInt
          ? (type.numbers == Numbers::kSigned || type.numbers == Numbers::kUnsigned) && type.width == 32
          : type.boolean;
  return numbers && type.vector_size == shape.size && type.columns == 1;
}

/// Why the built-in cannot stand among the stage's inputs or outputs as the code has it, or nothing. A driver lays a
/// block of built-ins out by its members' built-ins, and sizes each by what it is, not by the code's type: it may
/// crash on one that belongs to another stage, to no block, or that has another type.
std::optional<std::string> misplaced(const BuiltinDeclaration& builtin, GPU_SHADER_TYPE stage) {
  if (stage > GPU_SHADER_COMPUTE) return std::nullopt;
  const char* direction = builtin.output ? "output" : "input";
  const char* variable = builtin.variable.c_str();
  for (const auto& known : kBuiltins) {
    if (known.builtin != builtin.builtin) continue;
    if (!(known.places & (builtin.output ? out(stage) : in(stage)))) {
      return utils::format("the %s %s has built-in %s, which a %s shader does not %s", direction, variable, known.name,
                           GpuProgramData::shader_type_to_string(stage), builtin.output ? "write" : "read");
    }
    if (builtin.in_block && !holds_vertex_data(builtin.builtin)) {
      return utils::format("the %s block %s has built-in %s, which a block does not hold", direction, variable,
                           known.name);
    }
    if (!has_shape(builtin.shape, known.shape))
      return utils::format("the %s %s has built-in %s of a type that it cannot have", direction, variable, known.name);
    return std::nullopt;
  }
  return std::nullopt;
}

const char* builtin_name(std::uint32_t builtin) {
  for (const auto& known : kBuiltins) {
    if (known.builtin == builtin) return known.name;
  }
  return nullptr;
}

/// Why a block among the stage's inputs or outputs has members decorated Patch that it cannot have: a block holds
/// values of the patch, every member Patch, or values of each vertex, none; only a tessellation control stage's
/// outputs and an evaluation stage's inputs hold the patch's, and a block of built-ins never does. Drivers lay such
/// a block out by its first member and may crash on the rest.
std::optional<std::string> patch_fault(const std::string& name, std::uint32_t patch, std::uint32_t members,
                                       GPU_SHADER_TYPE stage, bool input, bool builtins) {
  if (patch == 0) return std::nullopt;
  const bool takes_patch = input ? stage == GPU_SHADER_TESS_EVAL : stage == GPU_SHADER_TESS_CONTROL;
  if (patch == members && takes_patch && !builtins) return std::nullopt;
  const std::string block = named(input ? "input block" : "output block", name);
  if (builtins) return block + " of built-ins has a member decorated Patch";
  if (!takes_patch) {
    return utils::format("%s has a member decorated Patch, and the %s shader's %ss hold no values of a patch",
                         block.c_str(), GpuProgramData::shader_type_to_string(stage), input ? "input" : "output");
  }
  return utils::format(
      "%s has %u of its %u members decorated Patch, and a block holds the values of a patch in all "
      "of them or in none",
      block.c_str(), patch, members);
}

/// Nests no deeper in any real shader; a hostile module's types may.
constexpr std::uint32_t kDeepestStructure = 16;

/// Why a block's layout cannot be right: an array of it whose stride is 0 would place all elements at one address, a
/// matrix whose stride is less than a column's bytes would overlap its columns, and a member that starts inside the
/// one before it shares its bytes, as the rules of Vulkan say and OpenGL's leave to the driver. `checked` holds the
/// structures found sound at each depth, so that each is judged once however often blocks hold it.
std::optional<std::string> layout_fault(const std::vector<StructLayout>& structures, std::uint32_t index,
                                        const std::string& block, std::vector<bool>& checked, std::uint32_t depth = 0) {
  if (depth >= kDeepestStructure || index >= structures.size()) return std::nullopt;
  const std::size_t at = std::size_t{index} * kDeepestStructure + depth;
  if (checked[at]) return std::nullopt;
  const std::vector<StructLayout::Member>& members = structures[index].members;
  std::vector<std::uint32_t> placed;
  for (std::uint32_t i = 0; i < members.size(); ++i) {
    const StructLayout::Member& member = members[i];
    if (member.array_stride == 0u)
      return utils::format("member %s of block %s is an array with a stride of 0", member.name.c_str(), block.c_str());
    if (member.matrix_stride && *member.matrix_stride < member.matrix_vector_bytes) {
      return utils::format("member %s of block %s is a matrix whose %s lie %u bytes apart, and each takes %u",
                           member.name.c_str(), block.c_str(), member.row_major ? "rows" : "columns",
                           *member.matrix_stride, member.matrix_vector_bytes);
    }
    if (member.structure) {
      if (auto fault = layout_fault(structures, *member.structure, block, checked, depth + 1)) return fault;
    }
    if (member.bytes) placed.push_back(i);
  }
  std::ranges::stable_sort(placed, {}, [&](std::uint32_t i) { return members[i].bytes->first; });
  for (std::size_t i = 1; i < placed.size(); ++i) {
    const StructLayout::Member &before = members[placed[i - 1]], &member = members[placed[i]];
    if (member.bytes->first >= before.bytes->end) continue;
    using ull = unsigned long long;
    return utils::format("member %s of block %s starts at byte %llu, inside bytes %llu to %llu of member %s",
                         member.name.c_str(), block.c_str(), ull(member.bytes->first), ull(before.bytes->first),
                         ull(before.bytes->end - 1), before.name.c_str());
  }
  checked[at] = true;
  return std::nullopt;
}

}  // namespace

std::uint64_t inlined_variable_bytes(const CallGraph& graph) {
  const std::vector<std::uint32_t> order = callers_first(graph);
  const std::vector<std::uint64_t> reached = times_reached(graph, order);
  std::uint64_t bytes = 0;
  for (const std::uint32_t f : order)
    bytes = saturated_sum(bytes, saturated_product(reached[f], graph.functions[f].variable_bytes));
  return bytes;
}

std::string count_text(std::uint64_t count) {
  return count == kSaturated ? "2^64 or more" : utils::format("%llu", static_cast<unsigned long long>(count));
}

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

bool holds_vertex_data(std::uint32_t builtin) {
  return builtin == SpvBuiltInPosition || builtin == SpvBuiltInPointSize || builtin == SpvBuiltInClipDistance ||
         builtin == SpvBuiltInCullDistance;
}

std::optional<std::string> declaration_fault(const EntryPoint& entry_point) {
  const GPU_SHADER_TYPE stage = entry_point.stage;
  for (const InterfaceDeclaration& variable : entry_point.declared_inputs_and_outputs) {
    if (auto fault =
            patch_fault(variable.block_name, variable.patch_members, variable.members, stage, !variable.output, false))
      return fault;
    // Drivers place variables by their locations alone, and may crash on one without.
    if (!variable.located) return named(variable.output ? "output" : "input", variable.name) + " has no location";
  }
  std::set<std::tuple<bool, std::uint32_t, std::uint32_t>> seen;
  for (const BuiltinDeclaration& builtin : entry_point.builtins) {
    // A driver lays a block of built-ins out by its members' built-ins, and may crash on one that comes twice.
    if (!seen.emplace(builtin.output, builtin.id, builtin.builtin).second) {
      const char* name = builtin_name(builtin.builtin);
      return utils::format("the %s %s has built-in %s twice", builtin.output ? "output" : "input",
                           builtin.variable.c_str(), name ? name : utils::format("%d", int(builtin.builtin)).c_str());
    }
    if (auto fault = misplaced(builtin, stage)) return fault;
    // A pipeline would match it by its location as well, against what the stage beside it does not have.
    if (builtin.location) {
      const char* name = builtin_name(builtin.builtin);
      return utils::format("the %s %s has built-in %s with Location %u, which a built-in cannot have",
                           builtin.output ? "output" : "input", builtin.variable.c_str(),
                           name ? name : utils::format("%d", int(builtin.builtin)).c_str(), *builtin.location);
    }
    if (auto fault = patch_fault(builtin.block_name, builtin.block_patch_members, 0, stage, !builtin.output, true))
      return fault;
  }
  std::vector<bool> checked(entry_point.structures.size() * kDeepestStructure);
  for (const BlockLayout& block : entry_point.block_layouts) {
    if (auto fault = layout_fault(entry_point.structures, block.structure, block.name, checked)) return fault;
  }
  return std::nullopt;
}

std::optional<std::string> output_index_fault(const EntryPoint& entry_point) {
  // The renderers enable no blending of two sources, which a second output at one location would feed.
  for (const InterfaceVariable& output : entry_point.outputs) {
    if (entry_point.stage == GPU_SHADER_PIXEL && output.index != 0) {
      return utils::format("%s has Index %u, and the renderer blends no second source",
                           named("output", output.name).c_str(), output.index);
    }
  }
  return std::nullopt;
}

std::optional<std::string> limit_fault(const EntryPoint& entry_point, const Limits& limits) {
  const StageLimits& stage = limits.stages[entry_point.stage];
  if (auto fault = declaration_fault(entry_point)) return fault;
  if (auto fault = interface_fault(entry_point.inputs, stage.input_components, stage.input_locations, "input"))
    return fault;
  if (auto fault = interface_fault(entry_point.outputs, stage.output_components, stage.output_locations, "output"))
    return fault;
  if (auto fault = output_total_fault(entry_point, limits)) return fault;
  if (auto fault = tessellation_total_fault(entry_point, limits)) return fault;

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

  if (auto fault = distances(limits.sample_mask_words, entry_point.sample_mask_words, "gl_SampleMask")) return fault;
  if (auto fault = output_index_fault(entry_point)) return fault;
  if (auto fault = vertex_array_fault(entry_point, limits)) return fault;
  if (auto fault = execution_fault(entry_point, limits)) return fault;
  if (auto fault = resource_count_fault(entry_point, stage)) return fault;
  if (auto fault = output_resource_fault(entry_point, stage.output_resources)) return fault;

  if (entry_point.push_constant_block) {
    const Extent bytes = entry_point.push_constant_bytes;
    if (auto fault = past(limits.push_constant_bytes, bytes.first, bytes.end,
                          "push-constant block " + *entry_point.push_constant_block, "byte"))
      return fault;
  }
  for (const Resource& resource : entry_point.resources) {
    const std::string name = resource.name.empty() ? "an unnamed resource" : resource.name;
    // A sampler needs to know what it samples.
    if (resource.image && resource.image->sampled == 0 && resource.kind == ResourceKind::kCombinedImageSampler)
      return name + " samples an image whose use is known only at run time (Sampled 0)";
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

namespace {

/// The components that `variable` takes at `location`, one of its own, from its first component on: a 64-bit vector
/// of three takes two in the second of each pair of locations.
std::uint32_t components_at(const InterfaceVariable& variable, std::uint64_t location) {
  const bool second = (location - variable.location) % 2 == 1;
  return variable.width == 64 && variable.vector_size == 3 && second ? 2 : variable.components;
}

}  // namespace

std::optional<std::string> interface_mismatch(const EntryPoint& previous, const EntryPoint& next) {
  const char* writer = GpuProgramData::shader_type_to_string(previous.stage);
  // A pipeline hands a block of built-ins on member by member: both stages must declare it with as many.
  const auto vertex_block = [](const EntryPoint& stage, bool output) {
    return std::ranges::find_if(stage.builtins, [&](const BuiltinDeclaration& builtin) {
      return builtin.output == output && builtin.in_block && holds_vertex_data(builtin.builtin);
    });
  };
  const auto written = vertex_block(previous, true), read = vertex_block(next, false);
  if (written != previous.builtins.end() && read != next.builtins.end() &&
      written->block_members != read->block_members) {
    return utils::format("input block %s has %u members, and the %s shader's output block %s has %u",
                         read->block_name.c_str(), read->block_members, writer, written->block_name.c_str(),
                         written->block_members);
  }
  for (const InterfaceVariable& input : next.inputs) {
    const std::string what = named("input", input.name);
    // Each location of the input, and its components there, must come from one output of the stage before.
    for (std::uint64_t location = input.location; location < input.location + input.locations; ++location) {
      const auto covers = [&](const InterfaceVariable& output) {
        return output.patch == input.patch && location >= output.location &&
               location < output.location + output.locations && output.component <= input.component &&
               input.component + components_at(input, location) <= output.component + components_at(output, location);
      };
      const auto output = std::ranges::find_if(previous.outputs, covers);
      if (output == previous.outputs.end()) {
        return utils::format("%s reads location %llu, which the %s shader does not write", what.c_str(),
                             static_cast<unsigned long long>(location), writer);
      }
      if (output->in_block != input.in_block) {
        return utils::format("%s reads location %llu %s, and the %s shader writes it %s %s", what.c_str(),
                             static_cast<unsigned long long>(location),
                             input.in_block ? "in a block" : "outside a block", writer,
                             output->in_block ? "in block member" : "as variable", output->name.c_str());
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

std::optional<std::string> pipeline_mismatch(std::span<const EntryPoint* const> stages) {
  constexpr GPU_SHADER_TYPE kOrder[] = {GPU_SHADER_TASK,         GPU_SHADER_MESH,      GPU_SHADER_VERTEX,
                                        GPU_SHADER_TESS_CONTROL, GPU_SHADER_TESS_EVAL, GPU_SHADER_GEOMETRY,
                                        GPU_SHADER_PIXEL};
  const auto rank = [&](const EntryPoint* stage) {
    return std::ranges::find(kOrder, stage->stage) - std::begin(kOrder);
  };
  std::vector<const EntryPoint*> order(stages.begin(), stages.end());
  std::ranges::stable_sort(order, {}, rank);
  for (std::size_t i = 1; i < order.size(); ++i) {
    if (order[i - 1]->stage == GPU_SHADER_TASK) continue;
    if (auto mismatch = interface_mismatch(*order[i - 1], *order[i])) {
      return utils::format("the %s shader's %s", GpuProgramData::shader_type_to_string(order[i]->stage),
                           mismatch->c_str());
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

std::optional<std::string> call_fault(const CallGraph& graph, const CallLimits& limits) {
  const std::vector<std::uint32_t> order = callers_first(graph);
  if (order.size() < graph.functions.size()) {
    const auto [function, others] = recursion_in(graph, order);
    const std::string through =
        others == 0
            ? ""
            : utils::format(" through %llu other%s", static_cast<unsigned long long>(others), others == 1 ? "" : "s");
    return utils::format("its function %s calls itself%s, and no shader may recurse",
                         graph.functions[function].name.c_str(), through.c_str());
  }
  if (const std::uint64_t depth = longest_chain(graph, order); depth > limits.max_depth) {
    return utils::format("a chain of its calls runs %llu functions deep, and %llu is the most taken",
                         static_cast<unsigned long long>(depth), static_cast<unsigned long long>(limits.max_depth));
  }
  const std::uint64_t most =
      saturated_sum(saturated_product(limits.per_instruction, graph.instructions), limits.allowance);
  if (const std::uint64_t followed = followed_instructions(graph, order); followed > most) {
    return utils::format(
        "followed call by call from its entry points, its functions come to %s %s, and %s is the most taken for a "
        "%s of %llu",
        count_text(followed).c_str(), graph.unit, count_text(most).c_str(), graph.whole,
        static_cast<unsigned long long>(graph.instructions));
  }
  return std::nullopt;
}

std::optional<std::string> nesting_fault(const CallGraph& graph, const CallLimits& limits) {
  using ull = unsigned long long;
  const std::vector<std::uint32_t> order = callers_first(graph);
  const std::vector<std::uint64_t> loops =
      graph.unrolls_nested_loops ? inlined_loop_nesting(graph, order) : std::vector<std::uint64_t>{};
  const std::vector<Inlined> counts = inlined_loops(graph, order);
  for (std::size_t f = 0; f < graph.functions.size(); ++f) {
    const CallGraph::Function& function = graph.functions[f];
    // The loops' bound is the tighter, and the more telling where both are passed.
    if (graph.unrolls_nested_loops && loops[f] > limits.max_loop_nesting) {
      const char* inlined = loops[f] > function.loop_nesting ? " with its calls inlined" : "";
      return utils::format("its function %s nests its loops and switches %llu deep%s, and %llu is the most taken",
                           function.name.c_str(), ull(loops[f]), inlined, ull(limits.max_loop_nesting));
    }
    {
      const auto [all, outer, cases] = counts[f];
      const auto in_line = [&](std::uint64_t inlined, std::uint64_t own) {
        return inlined > own ? " with its calls inlined" : "";
      };
      if (all > limits.max_loops) {
        return utils::format("its function %s has %s loops%s, and %llu is the most taken", function.name.c_str(),
                             count_text(all).c_str(), in_line(all, function.loops), ull(limits.max_loops));
      }
      if (graph.unrolls_nested_loops && outer > limits.max_outer_loops) {
        return utils::format("its function %s has %s loops outside any other loop%s, and %llu is the most taken",
                             function.name.c_str(), count_text(outer).c_str(), in_line(outer, function.outer_loops),
                             ull(limits.max_outer_loops));
      }
      if (cases > limits.max_switch_cases) {
        return utils::format("its function %s has %s cases in its switches%s, and %llu is the most taken",
                             function.name.c_str(), count_text(cases).c_str(), in_line(cases, function.switch_cases),
                             ull(limits.max_switch_cases));
      }
    }
    if (function.nesting > limits.max_nesting) {
      return utils::format("its function %s nests its control flow %llu deep, and %llu is the most taken",
                           function.name.c_str(), ull(function.nesting), ull(limits.max_nesting));
    }
    if (function.constructs > limits.max_constructs) {
      return utils::format("its function %s has %llu selections, loops and switches, and %llu is the most taken",
                           function.name.c_str(), static_cast<unsigned long long>(function.constructs),
                           static_cast<unsigned long long>(limits.max_constructs));
    }
    if (function.construct_depths > limits.max_construct_depths) {
      return utils::format(
          "the depths of its function %s's selections, loops and switches add up to %llu, and %llu is the most taken",
          function.name.c_str(), static_cast<unsigned long long>(function.construct_depths),
          static_cast<unsigned long long>(limits.max_construct_depths));
    }
  }
  return std::nullopt;
}

std::optional<std::string> private_bytes_fault(GPU_SHADER_TYPE stage, std::uint64_t private_bytes,
                                               const CallGraph& calls, const Limits& limits) {
  return count_fault(limits.private_bytes, saturated_sum(private_bytes, inlined_variable_bytes(calls)),
                     utils::format("the bytes of the %s shader's private and function variables",
                                   GpuProgramData::shader_type_to_string(stage)));
}

std::optional<std::string> array_constants_fault(GPU_SHADER_TYPE stage, std::uint64_t components,
                                                 const Limits& limits) {
  return count_fault(
      limits.array_constants, components,
      utils::format("the components of the %s shader's constant arrays", GpuProgramData::shader_type_to_string(stage)));
}

std::optional<std::string> uniform_components_fault(GPU_SHADER_TYPE stage, std::uint64_t components,
                                                    const Limits& limits) {
  return count_fault(limits.stages[stage].uniform_components, components,
                     utils::format("the components of the %s shader's uniforms outside blocks",
                                   GpuProgramData::shader_type_to_string(stage)));
}

std::string named(const char* direction, const std::string& name) {
  return name.empty() ? std::string("an unnamed ") + direction : std::string(direction) + ' ' + name;
}

}  // namespace tvc::spirv
