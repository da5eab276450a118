#pragma once

// What the entry point of a SPIR-V module declares and uses, read through a reflection library, and the device limits
// that it is held to. Drivers trust a module to stay within their limits and to agree with the pipeline's layout and
// with the stage before it, and may crash where it does not. Both renderers read each module here, once, after the
// validator (core/render/spirv_check.h) has passed it and before their driver sees it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/render/renderer_types.h"

namespace tvc::spirv {

/// Bytes [first, end) of a block.
struct Extent {
  bool operator==(const Extent&) const = default;

  std::uint64_t first = 0;
  std::uint64_t end = 0;
};

/// What the components of a value hold.
enum class Numbers { kFloat, kSigned, kUnsigned, kOther };

/// What a shader's code takes an image for: SPIR-V's Dim, and what its texels hold.
struct ImageUse {
  std::uint32_t dim = 1;  ///< 2D
  bool arrayed = false;
  bool multisampled = false;
  Numbers numbers = Numbers::kFloat;
};

/// What a resource of the module is, as the code takes it.
enum class ResourceKind {
  kUniformBuffer,
  kStorageBuffer,
  kCombinedImageSampler,
  kSampledImage,  ///< Which a combined image sampler may also serve.
  kSampler,
  kStorageImage,
  kUniformTexelBuffer,
  kStorageTexelBuffer,
  kInputAttachment,
  kAccelerationStructure,
  kAtomicCounter,
};
inline constexpr int kNumResourceKinds = 11;

/// A resource that the entry point's code reads or writes.
struct Resource {
  std::string name;
  std::uint32_t set = 0;
  std::uint32_t binding = 0;
  ResourceKind kind = ResourceKind::kUniformBuffer;
  /// The array's length; 1 for one resource or an array without length. At most UINT32_MAX.
  std::uint32_t count = 1;
  std::optional<ImageUse> image;  ///< Of images and combined image samplers.
  /// Of uniform and storage buffers: the bytes that the block declares, with a runtime array taken as empty.
  std::uint64_t block_bytes = 0;
};

/// An input or an output of a stage that is not built in, as one value per location.
struct InterfaceVariable {
  std::string name;
  std::uint32_t location = 0;
  std::uint32_t component = 0;
  /// The locations that it takes: its columns, times the elements of its arrays, twice for 64-bit vectors of three
  /// or four. The array that holds one value for each vertex of a primitive is not counted.
  std::uint64_t locations = 1;
  /// The components of each location that it takes, from `component` on.
  std::uint32_t components = 4;
  Numbers numbers = Numbers::kFloat;
  std::uint32_t width = 32;  ///< Bits of each component.
  /// The components of its vectors, as the type has them; 64-bit ones count twice in `components`.
  std::uint32_t vector_size = 4;
  bool patch = false;
};

/// The array of a stage's inputs or outputs that holds one value for each vertex of a primitive, or of a patch.
struct VertexArray {
  std::string name;
  bool output = false;
  std::uint64_t length = 0;
};

/// What an entry point's execution modes and workgroup memory ask of a device, where its stage has them.
struct Execution {
  /// Of a tessellation control or a geometry stage; 0 where it sets none.
  std::uint32_t output_vertices = 0;
  /// The instances of a geometry stage that run for each primitive.
  std::uint32_t invocations = 1;
  /// The vertices of a geometry stage's input primitive; 0 where it sets none.
  std::uint32_t input_vertices = 0;
  /// The vertex streams of a geometry stage: one more than the highest stream that a decoration or an instruction
  /// names; 0 where it names none.
  std::uint64_t streams = 0;
  /// Of a compute stage: its workgroup's size, the WorkgroupSize built-in's where it has one.
  std::uint32_t local_size[3] = {1, 1, 1};
  /// Of a geometry stage whose output primitive is points, or of a tessellation evaluation stage in point mode.
  bool emits_points = false;
  /// Whether the entry point's code, in its own function or one that it calls, stores to the PointSize built-in among
  /// the outputs, or to the block that holds it.
  bool writes_point_size = false;
  /// Whether the module's code, in any of its functions, uses group operations of subgroup scope (the non-uniform
  /// instructions), and quad operations among them.
  bool subgroup_operations = false, quad_operations = false;
  /// Whether any of them works on 8-, 16- or 64-bit integers or on 16-bit floats.
  bool subgroup_extended_types = false;
  /// Whether the entry point asks for subgroup-uniform control flow (its execution mode SubgroupUniformControlFlowKHR).
  bool subgroup_uniform_control_flow = false;
  /// The bytes of the workgroup's variables that the entry point may reach, each value packed without padding.
  std::uint64_t shared_bytes = 0;
  /// The least and the most of the constant texel offsets that image instructions give, for gathers and for other
  /// reads; none where no instruction gives one.
  std::optional<std::pair<std::int32_t, std::int32_t>> texel_offsets, gather_offsets;
};

/// What one entry point of a module declares for its interface and uses of a pipeline's layout.
struct EntryPoint {
  GPU_SHADER_TYPE stage = GPU_SHADER_VERTEX;
  /// Resources that the entry point declares but never reaches are not in it.
  std::vector<Resource> resources;
  std::vector<InterfaceVariable> inputs, outputs;
  /// The push-constant block that the code reads, if any: its name, and the bytes from the first to the last member
  /// that the code reaches, or all of them for a use of the whole.
  std::optional<std::string> push_constant_block;
  Extent push_constant_bytes;
  /// The elements of the clip- and cull-distance arrays among the outputs, and of the longer sample mask.
  std::uint64_t clip_distances = 0, cull_distances = 0, sample_mask_words = 0;
  /// The per-vertex arrays of the inputs and outputs, built-in blocks among them.
  std::vector<VertexArray> vertex_arrays;
  Execution execution;
};

/// The entry point `name` of the stage in a module that the validator has passed, or why it cannot be read: in one
/// line of text without a closing full stop, as "the module has no such entry point for this stage".
struct Reading {
  std::optional<EntryPoint> entry_point;
  std::string fault;
};
Reading read_entry_point(std::span<const std::uint32_t> words, GPU_SHADER_TYPE stage, std::string_view name);

/// The names of the module's entry points for `stage`; empty when the module cannot be read.
std::vector<std::string> entry_points_of(std::span<const std::uint32_t> words, GPU_SHADER_TYPE stage);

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
  /// The vertex streams that a geometry stage may emit to; 0 where it may name none.
  Limit vertex_streams;
  Limit work_group_size[3], work_group_invocations, shared_memory_bytes;
  Range texel_offsets, gather_offsets;
};

/// Why the entry point asks more than `limits` hold, in one line that names the variable and the limit, without a
/// closing full stop; nothing when it stays within them.
std::optional<std::string> limit_fault(const EntryPoint& entry_point, const Limits& limits);

/// Why the stage `next` must not take its inputs from `previous`, which runs before it in a pipeline, in one line
/// without a closing full stop; nothing when every input of `next` is written by `previous` with components of the
/// same kind.
std::optional<std::string> interface_mismatch(const EntryPoint& previous, const EntryPoint& next);

/// Components of a kind as messages name them ("unsigned ints").
const char* describe_numbers(Numbers numbers, std::uint32_t width);

/// An image's Dim as messages name it ("cube").
const char* describe_dim(std::uint32_t dim);

/// The words of a module, which need not be aligned in memory. A partial word at the end is left out.
std::vector<std::uint32_t> words_of(std::span<const std::byte> code);

}  // namespace tvc::spirv
