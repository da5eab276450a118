#pragma once

// The rules that a stage is held to before any driver sees it, each in one place. A driver trusts a stage to stay
// within the device's limits and to agree with the stage before it, and may crash where it does not.
//
// A front end reads its language into the description of shader_description.h: an `EntryPoint` for each
// stage (its inputs and outputs as declared and by location, the resources that its code reaches, the layouts of its
// blocks, its execution modes and the bytes of its workgroup variables) and a `CallGraph` of its functions, with their
// instructions counted in the front end's own units. It then asks `call_fault` and `nesting_fault` before anything
// follows the calls, `declaration_fault` of what the stage declares, `limit_fault` with the renderer's one table of
// device limits, and `interface_mismatch` for each pair of stages that run in turn. Every answer is one line of text
// without a closing full stop, for the renderer to log with the stage's name.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/render/shader_check/shader_description.h"

namespace tvc::spirv {

/// One limit of a device, by the name under which its API knows it ("maxVertexOutputComponents").
struct Limit {
  std::uint64_t value = 0;
  const char* name = nullptr;  ///< Null where the device sets no such limit.

  explicit operator bool() const { return name != nullptr; }
};

/// The least and the most that a device takes of a signed number, by their names; not checked without names.
struct Range {
  std::int64_t least = 0, most = 0;
  const char* least_name = nullptr;
  const char* most_name = nullptr;
};

/// A limit on the resources of some kinds that one stage may use, each element of an array counted.
struct ResourceLimit {
  Limit limit;
  std::uint32_t kinds = 0;         ///< A bit for each `ResourceKind` counted.
  const char* what = "resources";  ///< As messages name them ("uniform blocks").
};

constexpr std::uint32_t kind_bit(ResourceKind kind) { return 1u << static_cast<int>(kind); }

/// The limits that a device holds a stage's interface to.
struct StageLimits {
  /// The inputs' and outputs' components: each location counts for four.
  Limit input_components, output_components;
  /// The inputs' and outputs' locations, for a device that counts those.
  Limit input_locations, output_locations;
  /// Of a tessellation control stage's patch outputs, and of all its outputs for a patch.
  Limit patch_output_components, total_output_components;
  /// Of a pixel stage: its storage buffers and images, each element counted, with the locations of its outputs.
  Limit output_resources;
  std::vector<ResourceLimit> resources;
  /// The components of its uniforms outside blocks (OpenGL's GL_MAX_VERTEX_UNIFORM_COMPONENTS and its like), each
  /// element of an array counted. A driver lays out every element when it links: 10^8 of them hold it for minutes.
  Limit uniform_components;
};

/// A device's limits, as each renderer fills it from its API. A limit that is not given is not checked.
struct Limits {
  StageLimits stages[kNumShaderStages];
  Limit clip_distances, cull_distances, combined_clip_and_cull_distances;
  Limit push_constant_bytes;
  Limit uniform_block_bytes, storage_block_bytes;
  /// By `ResourceKind`: the bindings that there are for resources of the kind, such as OpenGL's texture units. A
  /// resource's last element must have a binding below it.
  Limit bindings[kNumResourceKinds];
  Limit sample_mask_words;
  /// The vertices of a patch; they bound a tessellation stage's per-vertex arrays too.
  Limit patch_vertices;
  Limit geometry_output_vertices, geometry_invocations, geometry_total_output_components;
  /// Whether the limits on a stage's output components count its built-ins of each vertex (Position, PointSize and
  /// the distances) as Vulkan's do; OpenGL's count the stage's own outputs only.
  bool outputs_count_builtins = true;
  /// The vertex streams that a geometry stage may emit to; 0 where it may name none.
  Limit vertex_streams;
  Limit work_group_size[3], work_group_invocations, shared_memory_bytes;
  /// Of each invocation's own variables, which no API bounds. Drivers keep them in memory of their own for each
  /// invocation that runs at once, and a large array ends the process for want of it.
  static constexpr std::uint64_t kMostPrivateBytes = std::uint64_t{1} << 16;
  Limit private_bytes{kMostPrivateBytes, "the most taken"};
  /// Of the components of a stage's constant arrays, which no API bounds either. A driver's time grows faster than
  /// their size: 16,000 floats take twenty seconds on Mesa's software driver, 20,000 over a minute.
  static constexpr std::uint64_t kMostArrayConstants = 4096;
  Limit array_constants{kMostArrayConstants, "the most taken"};
  Range texel_offsets, gather_offsets;
};

/// Calls `visit` with every field of `device`, a Limits or a const one, in one order: each limit's value and name, the
/// number of a stage's resource limits (`visit.count`, which a reader makes room with) before them, each resource
/// limit's kinds and what it names, `outputs_count_builtins`, and each range's bounds and names. What keys a GLSL
/// verdict and what carries the limits to another process both walk them so: a field added to these types joins here.
template <class Device, class Visit>
void for_each_limit_field(Device& device, Visit&& visit) {
  static_assert(sizeof(Limits) == 2832 && sizeof(StageLimits) == 152, "a new limit must join the walk");
  const auto limit = [&](auto& each) {
    visit(each.value);
    visit(each.name);
  };
  for (auto& stage : device.stages) {
    for (auto* each : {&stage.input_components, &stage.output_components, &stage.input_locations,
                       &stage.output_locations, &stage.patch_output_components, &stage.total_output_components,
                       &stage.output_resources, &stage.uniform_components})
      limit(*each);
    visit.count(stage.resources);
    for (auto& resource : stage.resources) {
      limit(resource.limit);
      visit(resource.kinds);
      visit(resource.what);
    }
  }
  for (auto* each :
       {&device.clip_distances, &device.cull_distances, &device.combined_clip_and_cull_distances,
        &device.push_constant_bytes, &device.uniform_block_bytes, &device.storage_block_bytes,
        &device.sample_mask_words, &device.patch_vertices, &device.geometry_output_vertices,
        &device.geometry_invocations, &device.geometry_total_output_components, &device.vertex_streams,
        &device.work_group_size[0], &device.work_group_size[1], &device.work_group_size[2],
        &device.work_group_invocations, &device.shared_memory_bytes, &device.private_bytes, &device.array_constants})
    limit(*each);
  for (auto& each : device.bindings) limit(each);
  visit(device.outputs_count_builtins);
  for (auto* range : {&device.texel_offsets, &device.gather_offsets}) {
    visit(range->least);
    visit(range->most);
    visit(range->least_name);
    visit(range->most_name);
  }
}

/// Why what the entry point declares cannot stand on any device: an input or output without a location, a built-in
/// that its stage does not have, that comes twice or has a type that it cannot have, members decorated Patch where a
/// block cannot have them, or a block whose layout overlaps itself. One line without a closing full stop; nothing
/// when it can stand. `limit_fault` asks it first.
std::optional<std::string> declaration_fault(const EntryPoint& entry_point);

/// Why an output of a pixel stage feeds the second source of a blend (its Index is not 0), which the renderers do not
/// enable; nothing for another stage, or where every output feeds the first. `limit_fault` asks it too.
std::optional<std::string> output_index_fault(const EntryPoint& entry_point);

/// Whether a block of built-ins may hold `builtin` (SPIR-V's BuiltIn): the data of a vertex.
bool holds_vertex_data(std::uint32_t builtin);

/// Why the entry point asks more than `limits` hold, in one line that names the variable and the limit, without a
/// closing full stop; nothing when it stays within them.
std::optional<std::string> limit_fault(const EntryPoint& entry_point, const Limits& limits);

/// Why the stage `next` must not take its inputs from `previous`, which runs before it in a pipeline, in one line
/// without a closing full stop; nothing when every input of `next` is written by `previous` with components of the
/// same kind.
std::optional<std::string> interface_mismatch(const EntryPoint& previous, const EntryPoint& next);

/// Why the stages of one program, taken in the order in which a pipeline runs them, do not fit together: the first
/// input that the stage before it does not write, as `interface_mismatch` says, after the name of the stage that
/// reads it ("the Pixel shader's input ..."). A task stage hands its mesh stage a payload, not outputs.
std::optional<std::string> pipeline_mismatch(std::span<const EntryPoint* const> stages);

/// What following a stage's calls may come to.
struct CallLimits {
  /// The most functions that one chain of calls passes through, the first caller included.
  std::uint64_t max_depth = 1024;
  /// The instructions that following every call from the entry points may come to: `per_instruction` for each of
  /// the module's own instructions, and `allowance` more, so that a small module may call a helper often. A ray
  /// marcher whose distance function is called from its normal, shadow, occlusion and shading helpers comes to some
  /// 150 for each of its instructions.
  std::uint64_t per_instruction = 256;
  std::uint64_t allowance = std::uint64_t{1} << 16;
  /// The most structured constructs that one function may nest. Validators take time with the cube of the nesting:
  /// 128 deep takes a tenth of a second, 800 deep twenty seconds. Hand-written shaders nest a dozen deep.
  std::uint64_t max_nesting = 128;
  /// The most loops and switches among them, in a stage whose driver unrolls loops before it optimises them
  /// (`CallGraph`'s `unrolls_nested_loops`). Its work then doubles with each loop that nests in another, whatever its
  /// steps: 16 deep take under a second on Mesa's GLSL compiler, 20 deep ten seconds and a gigabyte and a half, 24
  /// deep end the process. It makes a loop of each switch, and its work doubles with each switch too: 16 nested
  /// switches, or 8 loops and 8 switches, take two seconds and 300 MB, 18 switches ten seconds and a gigabyte, 20 end
  /// the process. A module's loops and switches reach the driver's optimiser as they are, and 60 nested loops or 20
  /// nested switches build and draw in well under two seconds.
  std::uint64_t max_loop_nesting = 16;
  /// The most loops that one function may have with its calls inlined, and, in such a stage, the most of them that
  /// may stand in no other loop. Mesa's shader compiler takes time with the square of the loops, from GLSL or from a
  /// module alike: 1000 of two steps one after another take six to seven seconds and half a gigabyte. Its software
  /// driver's code generator takes time that doubles with each loop of a GLSL pixel stage that it keeps outside another
  /// loop: 12 one after another take a second, 14 seven seconds, 20 over a minute; inside one loop, 24 take a third of
  /// a second.
  std::uint64_t max_loops = 256, max_outer_loops = 12;
  /// The most cases, defaults among them, that the switches of one function may have with its calls inlined. Mesa's
  /// compilers take time that grows faster than the square of a switch's cases, and add up across switches: one of
  /// 256 cases takes under a second, 512 three seconds, 1000 twenty; sixteen of 128 take three. A switch of 5000
  /// cases takes fifteen seconds from GLSL or a module alike, and 10,000 end the process on OpenGL.
  std::uint64_t max_switch_cases = 512;
  /// The most structured constructs that one function may have, and the most that their depths may add up to. A
  /// validator's work grows with the square of a function's constructs, and faster where they nest: 8192 selections
  /// one after another take three seconds, 64 nests of 128 loops forty.
  std::uint64_t max_constructs = 4096, max_construct_depths = std::uint64_t{1} << 15;
};

/// Why the functions of `graph` may not be followed call by call: a function that calls itself, directly or through
/// others (no shading language lets a function recurse), a chain of calls deeper than `limits` take, or calls that
/// come to more work than they take. Nothing when the calls are within them. The work is linear in the graph's size.
std::optional<std::string> call_fault(const CallGraph& graph, const CallLimits& limits = {});

/// Why a function of `graph` nests its control flow, or its loops, deeper than `limits` take, or has more control
/// flow than they take; nothing when none does. Where the driver unrolls loops, a function's loops are those that it
/// comes to with every call inlined: a callee's loops nest inside the loops around each call of it.
std::optional<std::string> nesting_fault(const CallGraph& graph, const CallLimits& limits = {});

/// The bytes of the functions' variables once every call from the entry points is inlined: each function's own, as
/// many times as the calls reach it. A function that no entry point reaches counts nothing. Of a graph whose
/// functions recurse, which `call_fault` refuses, the functions that recurse count nothing either.
std::uint64_t inlined_variable_bytes(const CallGraph& graph);

/// Why the variables that each invocation of `stage` keeps for itself, its `private_bytes` and the variables of the
/// functions of `calls` as `inlined_variable_bytes` counts them, come to more bytes than `limits` take.
std::optional<std::string> private_bytes_fault(GPU_SHADER_TYPE stage, std::uint64_t private_bytes,
                                               const CallGraph& calls, const Limits& limits);

/// Why the components of the constant arrays of `stage` come to more than `limits` take.
std::optional<std::string> array_constants_fault(GPU_SHADER_TYPE stage, std::uint64_t components, const Limits& limits);

/// Why the components of the uniforms of `stage` outside blocks come to more than `limits` take.
std::optional<std::string> uniform_components_fault(GPU_SHADER_TYPE stage, std::uint64_t components,
                                                    const Limits& limits);

/// A count of work as messages give it: "2^64 or more" for one that has stopped at the most that 64 bits hold.
std::string count_text(std::uint64_t count);

/// Components of a kind as messages name them ("unsigned ints").
const char* describe_numbers(Numbers numbers, std::uint32_t width);

/// An image's Dim as messages name it ("cube").
const char* describe_dim(std::uint32_t dim);

/// "input lights", as messages name a variable; "an unnamed input" for one without a name.
std::string named(const char* direction, const std::string& name);

}  // namespace tvc::spirv
