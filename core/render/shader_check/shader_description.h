#pragma once

// What one entry point of a shader declares and asks of a device, whichever language it was written in. The terms are
// SPIR-V's (execution modes, built-ins, image dims), which every front end of ours can speak: a SPIR-V module is read
// by spirv_reflection.h and spirv_calls.h, and the rules of shader_rules.h judge
// what they read, so that each rule holds for every language alike.

#include <cstdint>
#include <optional>
#include <string>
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
  /// Whether it is sampled (1), read and written as storage (2) or known only at run time (0).
  std::uint32_t sampled = 1;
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
  /// Of a pixel stage's output: the source of a blend that it feeds, 0 for the first.
  std::uint32_t index = 0;
  /// Whether it is a member of a block. A pipeline matches a block only with a block.
  bool in_block = false;
};

/// A variable among a stage's inputs or outputs, as the code declares it before anything places it.
struct InterfaceDeclaration {
  /// As the reader names it: a block's type name where its variable has none.
  std::string name;
  /// The variable's own name where it has one, else `name`: as messages name a block.
  std::string block_name;
  bool output = false;
  /// Whether the variable, or each member of its block, says at which location it goes.
  bool located = true;
  /// Of a block: its members, and how many of them are decorated Patch.
  std::uint32_t members = 0, patch_members = 0;
};

/// The type of a value, as far as a built-in's is judged.
struct ValueShape {
  Numbers numbers = Numbers::kFloat;
  std::uint32_t width = 32;
  bool boolean = false;
  std::uint32_t vector_size = 1, columns = 1;
  std::uint32_t array_dimensions = 0;
  /// Of an array of one dimension: its length, 0 for one set at run time; nothing where it cannot be told.
  std::optional<std::uint64_t> length;
};

/// A built-in among a stage's inputs or outputs, as the code declares it.
struct BuiltinDeclaration {
  /// The variable that holds it, or its block, as the reader names it; `id` tells apart variables of one name.
  std::string variable;
  std::uint32_t id = 0;
  /// As messages name the block that holds it.
  std::string block_name;
  std::uint32_t builtin = 0;  ///< SPIR-V's BuiltIn
  bool output = false;
  bool in_block = false;
  ValueShape shape;
  /// Of the block that holds it: the members decorated Patch, and all of its members.
  std::uint32_t block_patch_members = 0, block_members = 0;
  /// The Location that it, or its member, is decorated with too, where it is.
  std::optional<std::uint32_t> location;
};

/// How a structure that a block holds lays out its members, by their decorations.
struct StructLayout {
  struct Member {
    std::string name;  ///< Its index where it has no name.
    /// From its offset to the end of its last element or member; none where it has no offset.
    std::optional<Extent> bytes;
    /// Of an array: the bytes between its elements, where it is decorated with them.
    std::optional<std::uint32_t> array_stride;
    /// Of a matrix: the bytes between its columns, or its rows where it is row-major, and the bytes that each takes.
    std::optional<std::uint32_t> matrix_stride;
    std::uint32_t matrix_vector_bytes = 0;
    bool row_major = false;
    /// The structure that it, or the elements of its arrays, are: an index into `EntryPoint::structures`.
    std::optional<std::uint32_t> structure;
  };
  std::vector<Member> members;
};

/// A block of push constants, or a uniform or storage buffer, by the structure that lays it out.
struct BlockLayout {
  std::string name;
  std::uint32_t structure = 0;  ///< Into `EntryPoint::structures`.
};

/// The array of a stage's inputs or outputs that holds one value for each vertex of a primitive, or of a patch.
struct VertexArray {
  std::string name;
  bool output = false;
  std::uint64_t length = 0;
};

/// A stage's functions and the calls between them, which following its code call by call (as reflection libraries,
/// validators and drivers do) multiplies.
struct CallGraph {
  struct Function {
    /// As messages name it: "fib (%12)", or "%12" without a debug name.
    std::string name;
    /// Its instructions, from its first to its last.
    std::uint64_t instructions = 0;
    /// How many entry points start with it.
    std::uint64_t entry_points = 0;
    /// The functions that it calls, by their index, once for each call.
    std::vector<std::uint32_t> callees;
    /// For each of `callees`, the loops that stand around the call; none where the list is shorter. A driver that
    /// inlines the call nests the callee's loops inside them.
    std::vector<std::uint64_t> call_loop_depths;
    /// For each of `callees`, the switches that stand around the call, as `call_loop_depths` gives the loops.
    std::vector<std::uint64_t> call_switch_depths;
    /// The most selections, loops and switches that its code stands inside at once, and the most loops among them;
    /// where the driver unrolls loops, switches count among them too, since it makes a loop of each switch.
    std::uint64_t nesting = 0;
    std::uint64_t loop_nesting = 0;
    /// Its loops, and those among them that stand in no other loop of its code.
    std::uint64_t loops = 0, outer_loops = 0;
    /// Its selections, loops and switches, and the sum of their depths: a construct that stands inside two others
    /// counts 3. A validator's work grows with both.
    std::uint64_t constructs = 0, construct_depths = 0;
    /// The bytes of its own variables, parameters among them, which a driver that inlines it keeps for each call.
    std::uint64_t variable_bytes = 0;
    /// The cases of its switches, each default among them.
    std::uint64_t switch_cases = 0;
  };
  std::vector<Function> functions;
  /// The stage's instructions, inside its functions and out: the size by which its work is judged.
  std::uint64_t instructions = 0;
  /// How messages name the front end's units of work and the whole that it read: "instructions" of a "module", or
  /// the "operations" of a GLSL "text".
  const char* unit = "instructions";
  const char* whole = "module";
  /// Whether the driver unrolls the stage's loops before it optimises them, as drivers' GLSL compilers do; its work
  /// then doubles with each loop that nests in another.
  bool unrolls_nested_loops = false;
};

/// What an entry point's execution modes and workgroup memory ask of a device, where its stage has them.
struct Execution {
  /// Of a tessellation control or a geometry stage; 0 where it sets none.
  std::uint32_t output_vertices = 0;
  /// The instances of a geometry stage that run for each primitive; 0 where it sets none.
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
  /// The same of the module's private variables, which each invocation has of its own.
  std::uint64_t private_bytes = 0;
  /// The module's functions, with the calls between them and the bytes of each one's variables, the entry point's
  /// function the one that starts: a driver that inlines every call keeps a function's variables once for each call
  /// that reaches it.
  CallGraph calls;
  /// The components of the module's constant arrays, each kept once however often it is used, and of the uniforms
  /// outside blocks that the entry point may reach, each element counted; 64-bit components count twice.
  std::uint64_t array_constants = 0, uniform_components = 0;
  /// The bytes of the largest value that an instruction gives (a constant, a load, a composite), packed alike, and
  /// the instruction's result as messages name it ("%12"). A driver keeps each value whole, as a variable.
  std::uint64_t value_bytes = 0;
  std::string largest_value;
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
  /// The components of the built-in outputs of each vertex (position, point size, clip and cull distances), which
  /// count toward a stage's totals of output components as its own outputs do.
  std::uint64_t builtin_output_components = 0;
  /// The components of every built-in that the interface lists among the inputs, and among the outputs: those of the
  /// patch among them, and each member of a block of built-ins once, not for each vertex.
  std::uint64_t listed_builtin_input_components = 0, listed_builtin_output_components = 0;
  /// The per-vertex arrays of the inputs and outputs, built-in blocks among them.
  std::vector<VertexArray> vertex_arrays;
  /// What the code declares, in the order in which it declares it, for the rules that hold whatever the device.
  std::vector<InterfaceDeclaration> declared_inputs_and_outputs;
  std::vector<BuiltinDeclaration> builtins;
  /// The push-constant blocks first, then the buffers, each once.
  std::vector<BlockLayout> block_layouts;
  std::vector<StructLayout> structures;
  Execution execution;
};

}  // namespace tvc::spirv
