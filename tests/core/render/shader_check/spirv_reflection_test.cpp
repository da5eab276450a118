#include "core/render/shader_check/spirv_reflection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "core/render/shader_check/shader_rules.h"
#include "core/render/shader_check/spirv_check.h"
#include "core/runtime/text.h"
#include "tests/core/render/shader_check/addresses.frag.spv.h"
#include "tests/core/render/shader_check/offsets.frag.spv.h"
#include "tests/core/render/shader_check/past_the_end.vert.spv.h"
#include "tests/core/render/shader_check/reflected.frag.spv.h"
#include "tests/core/render/shader_check/reflected.vert.spv.h"
#include "tests/core/render/shader_check/short_block.geom.spv.h"
#include "tests/core/render/shader_check/spec_chosen.vert.spv.h"
#include "tests/core/render/shader_check/spec_sized.vert.spv.h"
#include "tests/core/render/shader_check/stages.geom.spv.h"
#include "tests/core/render/shader_check/stages.tesc.spv.h"
#include "tests/core/render/shader_check/streams.geom.spv.h"
#include "tests/core/render/shader_check/workgroup.comp.spv.h"
#include "tests/support/spirv_modules.h"

namespace tvc::spirv {
namespace {

using test::assembled;

std::vector<std::uint32_t> words(std::string_view module) { return words_of(std::as_bytes(std::span(module))); }

EntryPoint read(const std::vector<std::uint32_t>& module, GPU_SHADER_TYPE stage) {
  const Reading reading = read_entry_point(module, stage, "main");
  EXPECT_TRUE(reading.entry_point) << reading.fault;
  return reading.entry_point.value_or(EntryPoint{});
}

EntryPoint read(std::string_view module, GPU_SHADER_TYPE stage) { return read(words(module), stage); }

const InterfaceVariable* find(const std::vector<InterfaceVariable>& variables, std::string_view name) {
  const auto found = std::ranges::find(variables, name, &InterfaceVariable::name);
  return found != variables.end() ? &*found : nullptr;
}

TEST(SpirvReflection, ReadsWhatAnEntryPointDeclaresAndUses) {
  const EntryPoint vertex = read(embedded::reflected_vert_spv, GPU_SHADER_VERTEX);
  const InterfaceVariable *lights = find(vertex.outputs, "lights"), *index = find(vertex.outputs, "index"),
                          *weights = find(vertex.inputs, "weights");
  ASSERT_TRUE(lights && index && weights);
  EXPECT_EQ((std::tuple(lights->location, lights->locations, lights->components)), (std::tuple(1u, 40u, 4u)));
  EXPECT_EQ((std::tuple(index->location, index->component, index->components, index->numbers)),
            (std::tuple(41u, 2u, 2u, Numbers::kSigned)));
  EXPECT_EQ((std::tuple(weights->locations, weights->width)), (std::tuple(2u, 64u))) << "a dvec4 takes two";
  EXPECT_EQ(vertex.clip_distances, 3u);

  // The sampler that the code never reaches is not among them.
  ASSERT_EQ(vertex.resources.size(), 2u);
  const Resource& camera = vertex.resources[0];
  EXPECT_EQ((std::tuple(camera.name, camera.set, camera.binding, camera.kind, camera.block_bytes)),
            (std::tuple(std::string("Camera"), 1u, 2u, ResourceKind::kUniformBuffer, 128u)));
  const Resource& pictures = vertex.resources[1];
  EXPECT_EQ((std::tuple(pictures.binding, pictures.count, pictures.kind)),
            (std::tuple(4u, 3u, ResourceKind::kCombinedImageSampler)));
  ASSERT_TRUE(pictures.image);
  EXPECT_TRUE(pictures.image->arrayed);

  // Of the push constants, the code reads the colour after the matrix.
  EXPECT_EQ(vertex.push_constant_block, "Constants");
  EXPECT_TRUE(vertex.push_constant_bytes == (Extent{64, 80}));

  EXPECT_EQ(read_entry_point(words(embedded::reflected_vert_spv), GPU_SHADER_PIXEL, "main").fault,
            "the module has no such entry point for this stage");
  EXPECT_EQ(read_entry_point(words(embedded::reflected_vert_spv), GPU_SHADER_VERTEX, "other").fault,
            "the module has no such entry point for this stage");
  EXPECT_EQ(entry_points_of(words(embedded::reflected_vert_spv), GPU_SHADER_VERTEX), std::vector<std::string>{"main"});
}

// A buffer's device address takes 8 bytes of the block that holds it, whatever it points to.
TEST(SpirvReflection, AnAddressInABlockTakesItsEightBytes) {
  const Reading reading = read_entry_point(words(embedded::addresses_frag_spv), GPU_SHADER_PIXEL, "main");
  ASSERT_TRUE(reading.entry_point) << reading.fault;
  EXPECT_TRUE(reading.entry_point->push_constant_bytes == (Extent{0, 16}));
}

TEST(SpirvReflection, LimitsNameTheVariableAndTheLimit) {
  const EntryPoint vertex = read(embedded::reflected_vert_spv, GPU_SHADER_VERTEX);
  EXPECT_EQ(limit_fault(vertex, {}), std::nullopt) << "no limit is given";
  struct Case {
    void (*set)(Limits&);
    const char* fault;
  };
  for (const auto& [set, fault] : std::initializer_list<Case>{
           // The locations end at component 168; gl_PerVertex adds 9 components (a position, a point size and 3 + 1
           // distances), which count toward the total as its own outputs do.
           {[](Limits& l) {
              l.stages[GPU_SHADER_VERTEX].output_components = {171, "outputs"};
            },
            nullptr},
           {[](Limits& l) {
              l.stages[GPU_SHADER_VERTEX].output_components = {168, "outputs"};
            },
            "the components of the Vertex shader's outputs, built-ins among them is 171, and outputs is 168"},
           {[](Limits& l) {
              l.stages[GPU_SHADER_VERTEX].output_components = {64, "outputs"};
            },
            "output lights takes components 4 to 163, and outputs is 64"},
           {[](Limits& l) {
              l.stages[GPU_SHADER_VERTEX].output_components = {166, "outputs"};
            },
            "output index takes components 166 to 167, and outputs is 166"},
           {[](Limits& l) {
              l.stages[GPU_SHADER_VERTEX].input_locations = {3, "attributes"};
            },
            "input weights takes locations 2 to 3, and attributes is 3"},
           {[](Limits& l) {
              l.clip_distances = {2, "clips"};
            },
            "output gl_ClipDistance has 3 elements, and clips is 2"},
           {[](Limits& l) {
              l.push_constant_bytes = {64, "pushed"};
            },
            "push-constant block Constants takes bytes 64 to 79, and pushed is 64"},
           {[](Limits& l) {
              l.uniform_block_bytes = {127, "block"};
            },
            "block Camera takes 128 bytes, and block is 127"},
           {[](Limits& l) {
              l.bindings[int(ResourceKind::kCombinedImageSampler)] = {6, "units"};
            },
            "pictures takes bindings 4 to 6, and units is 6"},
           {[](Limits& l) {
              l.bindings[int(ResourceKind::kCombinedImageSampler)] = {7, "units"};
            },
            nullptr},
       }) {
    Limits limits;
    set(limits);
    EXPECT_EQ(limit_fault(vertex, limits), fault ? std::optional<std::string>(fault) : std::nullopt);
  }
  // OpenGL's limits count the stage's own outputs alone; a count that has stopped at 2^64 is given as none.
  Limits opengl{.outputs_count_builtins = false};
  opengl.stages[GPU_SHADER_VERTEX].output_components = {168, "outputs"};
  EXPECT_EQ(limit_fault(vertex, opengl), std::nullopt);
  opengl.stages[GPU_SHADER_VERTEX].output_components = {167, "outputs"};
  EXPECT_EQ(limit_fault(vertex, opengl), "output index takes components 166 to 167, and outputs is 167");
  EntryPoint saturated = vertex;
  saturated.execution.private_bytes = UINT64_MAX;
  EXPECT_EQ(limit_fault(saturated, {}),
            "the bytes of the Vertex shader's private and function variables is 2^64 or more, and the most taken is "
            "65536");
}

TEST(SpirvReflection, EachInputMustBeWrittenWithComponentsOfItsKind) {
  const EntryPoint vertex = read(embedded::reflected_vert_spv, GPU_SHADER_VERTEX);
  EntryPoint pixel = read(embedded::reflected_frag_spv, GPU_SHADER_PIXEL);
  EXPECT_EQ(interface_mismatch(vertex, pixel),
            "input not_written reads location 42, which the Vertex shader does not write");
  std::erase_if(pixel.inputs, [](const InterfaceVariable& input) { return input.name == "not_written"; });
  EXPECT_EQ(interface_mismatch(vertex, pixel),
            "input never_read reads location 43, which the Vertex shader does not write")
      << "an input that the code never reads is matched as well";
  std::erase_if(pixel.inputs, [](const InterfaceVariable& input) { return input.name == "never_read"; });
  EXPECT_EQ(interface_mismatch(vertex, pixel), std::nullopt);
  pixel.inputs[0].numbers = Numbers::kUnsigned;
  EXPECT_EQ(interface_mismatch(vertex, pixel),
            "input third_light reads unsigned ints at location 3, and the Vertex shader writes floats there");
  pixel.inputs[0].numbers = Numbers::kFloat;
  pixel.inputs[1].component = 0;
  EXPECT_EQ(interface_mismatch(vertex, pixel), "input index reads location 41, which the Vertex shader does not write")
      << "the components of another place";
}

// A pipeline hands the built-ins of each vertex on member by member.
TEST(SpirvReflection, BlocksOfBuiltInsBetweenStagesHaveAsManyMembers) {
  const EntryPoint vertex = read(embedded::reflected_vert_spv, GPU_SHADER_VERTEX);
  EntryPoint whole = read(embedded::stages_geom_spv, GPU_SHADER_GEOMETRY);
  whole.inputs.clear();
  EXPECT_EQ(interface_mismatch(vertex, whole), std::nullopt);
  EXPECT_EQ(interface_mismatch(vertex, read(embedded::short_block_geom_spv, GPU_SHADER_GEOMETRY)),
            "input block gl_in has 2 members, and the Vertex shader's output block gl_PerVertex has 4");
}

// A 64-bit vector of three takes all of its first location and half of its second.
TEST(SpirvReflection, AVectorOfThreeDoublesLeavesHalfItsSecondLocationUnwritten) {
  const InterfaceVariable dvec3{.name = "position", .locations = 2, .components = 4, .width = 64, .vector_size = 3};
  InterfaceVariable dvec4 = dvec3;
  dvec4.vector_size = 4;
  const EntryPoint vertex{.stage = GPU_SHADER_VERTEX, .outputs = {dvec3}};
  EXPECT_EQ(interface_mismatch(vertex, {.stage = GPU_SHADER_PIXEL, .inputs = {dvec3}}), std::nullopt);
  EXPECT_EQ(interface_mismatch(vertex, {.stage = GPU_SHADER_PIXEL, .inputs = {dvec4}}),
            "input position reads location 1, which the Vertex shader does not write");
}

// The library does not evaluate an expression of specialisation constants: its arithmetic is worked out here, with the
// constants at their defaults, and an array whose length is still unknown, which could hide any number of locations
// from the limits, is refused.
TEST(SpirvReflection, ArraysThatSpecialisationConstantsSizeAreCountedAtTheirDefaults) {
  const EntryPoint vertex = read(embedded::spec_sized_vert_spv, GPU_SHADER_VERTEX);
  const InterfaceVariable* lights = find(vertex.outputs, "lights");
  ASSERT_TRUE(lights);
  EXPECT_EQ(lights->locations, 6u);
  ASSERT_EQ(vertex.resources.size(), 1u);
  EXPECT_EQ(vertex.resources[0].count, 3u);
  const EntryPoint other = read(embedded::spec_chosen_vert_spv, GPU_SHADER_VERTEX);
  const InterfaceVariable* chosen = find(other.outputs, "lights");
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->locations, 4u);

  // A length worked out through a chain of operations, each adding 1 to the one before, and a division: 1023 links
  // and the division are the 1024 operations that the check takes. One that divides by 0 has no value, and counts as
  // the most that a length may be.
  for (const auto& [links, divisor, bytes] : {std::tuple(1, 1, std::uint64_t{8}),
                                              {10, 1, 44},
                                              {100, 1, 404},
                                              {1023, 1, 4096},
                                              {100, 0, std::uint64_t{4} * UINT32_MAX}}) {
    std::string chain = "%c0 = OpSpecConstant %int 1\n";
    for (int i = 1; i <= links; ++i)
      chain += utils::format("%%c%d = OpSpecConstantOp %%int IAdd %%c%d %%one\n", i, i - 1);
    const std::vector<std::uint32_t> module =
        test::compute_module({.declarations = utils::format(R"(
        %%int = OpTypeInt 32 1
        %%float = OpTypeFloat 32
        %%one = OpConstant %%int 1
        %%divisor = OpSpecConstant %%int %d
        %s
        %%length = OpSpecConstantOp %%int SDiv %%c%d %%divisor
        %%array = OpTypeArray %%float %%length
        %%to_array = OpTypePointer Private %%array
        %%variable = OpVariable %%to_array Private)",
                                                            divisor, chain.c_str(), links)});
    const Reading reading = read_entry_point(module, GPU_SHADER_COMPUTE, "main");
    ASSERT_TRUE(reading.entry_point) << links << ": " << reading.fault;
    EXPECT_EQ(reading.entry_point->execution.private_bytes, bytes) << links << " links";
  }
}

std::vector<std::pair<std::string, std::uint64_t>> vertex_arrays(const EntryPoint& entry_point, bool output) {
  std::vector<std::pair<std::string, std::uint64_t>> arrays;
  for (const VertexArray& array : entry_point.vertex_arrays) {
    if (array.output == output) arrays.emplace_back(array.name, array.length);
  }
  return arrays;
}

TEST(SpirvReflection, ReadsWhatEachStageAsksOfTheDevice) {
  const EntryPoint geometry = read(embedded::stages_geom_spv, GPU_SHADER_GEOMETRY);
  EXPECT_EQ((std::tuple(geometry.execution.output_vertices, geometry.execution.invocations,
                        geometry.execution.input_vertices)),
            (std::tuple(6u, 2u, 3u)));
  using Arrays = std::vector<std::pair<std::string, std::uint64_t>>;
  EXPECT_EQ(vertex_arrays(geometry, false), (Arrays{{"tint", 3}, {"gl_in", 3}}));
  EXPECT_EQ(vertex_arrays(geometry, true), Arrays{}) << "a geometry stage emits its vertices one by one";

  // The compiler sizes the inputs for the most vertices that a patch may have.
  const EntryPoint control = read(embedded::stages_tesc_spv, GPU_SHADER_TESS_CONTROL);
  EXPECT_EQ(control.execution.output_vertices, 4u);
  EXPECT_EQ(vertex_arrays(control, false), (Arrays{{"tint", 32}, {"gl_in", 32}}));
  EXPECT_EQ(vertex_arrays(control, true), (Arrays{{"tints", 4}, {"gl_out", 4}}));

  const EntryPoint pixel = read(embedded::offsets_frag_spv, GPU_SHADER_PIXEL);
  EXPECT_EQ(pixel.execution.texel_offsets, std::pair(-8, 7));
  EXPECT_EQ(pixel.execution.gather_offsets, std::pair(-3, 5));

  const EntryPoint compute = read(embedded::workgroup_comp_spv, GPU_SHADER_COMPUTE);
  EXPECT_EQ(std::vector(std::begin(compute.execution.local_size), std::end(compute.execution.local_size)),
            (std::vector<std::uint32_t>{4, 5, 1}));
  EXPECT_EQ(compute.execution.shared_bytes, 10u * 12 + 8);
}

// Each case sets one limit just below what the module asks.
TEST(SpirvReflection, EachStageIsHeldToItsLimits) {
  struct Case {
    std::string_view module;
    GPU_SHADER_TYPE stage;
    void (*set)(Limits&);
    const char* fault;
  };
  using K = ResourceKind;
  for (const auto& [module, stage, set, fault] : std::initializer_list<Case>{
           {embedded::stages_geom_spv, GPU_SHADER_GEOMETRY,
            [](Limits& l) {
              l.geometry_output_vertices = {5, "most"};
            },
            "the geometry shader's OutputVertices is 6, and most is 5"},
           {embedded::stages_geom_spv, GPU_SHADER_GEOMETRY,
            [](Limits& l) {
              l.geometry_invocations = {1, "most"};
            },
            "the geometry shader's Invocations is 2, and most is 1"},
           {embedded::stages_geom_spv, GPU_SHADER_GEOMETRY,
            [](Limits& l) {
              l.geometry_total_output_components = {89, "most"};
            },
            // 8 components of its own and 7 of gl_PerVertex, for each of 6 vertices
            "the components of the geometry shader's outputs, built-ins among them, times its OutputVertices is 90, "
            "and most is 89"},
           {embedded::stages_geom_spv, GPU_SHADER_GEOMETRY,
            [](Limits& l) {
              l.geometry_total_output_components = {90, "most"};
            },
            nullptr},
           {embedded::streams_geom_spv, GPU_SHADER_GEOMETRY,
            [](Limits& l) {
              l.vertex_streams = {2, "most"};
            },
            "the geometry shader's vertex streams is 3, and most is 2"},
           {embedded::streams_geom_spv, GPU_SHADER_GEOMETRY,
            [](Limits& l) {
              l.vertex_streams = {3, "most"};
            },
            nullptr},
           // A device without streams still takes a stage that names none.
           {embedded::stages_geom_spv, GPU_SHADER_GEOMETRY,
            [](Limits& l) {
              l.vertex_streams = {0, "none"};
            },
            nullptr},
           {embedded::stages_tesc_spv, GPU_SHADER_TESS_CONTROL,
            [](Limits& l) {
              l.patch_vertices = {31, "most"};
            },
            "the length of input tint is 32, and most is 31"},
           {embedded::stages_tesc_spv, GPU_SHADER_TESS_CONTROL,
            [](Limits& l) {
              l.stages[GPU_SHADER_TESS_CONTROL].patch_output_components = {3, "most"};
            },
            "the components of the tessellation control shader's patch outputs is 4, and most is 3"},
           {embedded::stages_tesc_spv, GPU_SHADER_TESS_CONTROL,
            [](Limits& l) {
              l.stages[GPU_SHADER_TESS_CONTROL].total_output_components = {43, "most"};
            },
            // 3 of its own and 7 of gl_PerVertex for each of 4 vertices, and 4 of the patch
            "the components of the tessellation control shader's outputs for a patch, built-ins among them is 44, and "
            "most is 43"},
           // Its own 3 and the patch's 4, with gl_out's 7 once and the tessellation levels' 6.
           {embedded::stages_tesc_spv, GPU_SHADER_TESS_CONTROL,
            [](Limits& l) {
              l.stages[GPU_SHADER_TESS_CONTROL].output_components = {19, "most"};
            },
            "the components of the Tessellation control shader's outputs, patch values and built-ins among them is 20, "
            "and most is 19"},
           {embedded::stages_tesc_spv, GPU_SHADER_TESS_CONTROL,
            [](Limits& l) {
              l.stages[GPU_SHADER_TESS_CONTROL].output_components = {20, "most"};
            },
            nullptr},
           // Its own 3, with gl_in's 7 once and the invocation's 1.
           {embedded::stages_tesc_spv, GPU_SHADER_TESS_CONTROL,
            [](Limits& l) {
              l.stages[GPU_SHADER_TESS_CONTROL].input_components = {10, "most"};
            },
            "the components of the Tessellation control shader's inputs, patch values and built-ins among them is 11, "
            "and most is 10"},
           {embedded::workgroup_comp_spv, GPU_SHADER_COMPUTE,
            [](Limits& l) {
              l.work_group_size[1] = {4, "most"};
            },
            "the compute shader's workgroup size in y is 5, and most is 4"},
           {embedded::workgroup_comp_spv, GPU_SHADER_COMPUTE,
            [](Limits& l) {
              l.work_group_invocations = {19, "most"};
            },
            "the invocations of the compute shader's workgroup is 20, and most is 19"},
           {embedded::workgroup_comp_spv, GPU_SHADER_COMPUTE,
            [](Limits& l) {
              l.shared_memory_bytes = {127, "most"};
            },
            "the bytes of the compute shader's workgroup variables is 128, and most is 127"},
           {embedded::workgroup_comp_spv, GPU_SHADER_COMPUTE,
            [](Limits& l) {
              l.stages[GPU_SHADER_COMPUTE].resources = {{{0, "none"}, kind_bit(K::kStorageBuffer), "buffers"}};
            },
            "the Compute shader uses 1 buffers, and none is 0"},
           {embedded::offsets_frag_spv, GPU_SHADER_PIXEL,
            [](Limits& l) {
              l.texel_offsets = {-7, 7, "least", "most"};
            },
            "the Pixel shader reads an image at a texel offset of -8, and least is -7"},
           {embedded::offsets_frag_spv, GPU_SHADER_PIXEL,
            [](Limits& l) {
              l.gather_offsets = {-8, 4, "least", "most"};
            },
            "the Pixel shader gathers at a texel offset of 5, and most is 4"},
           {embedded::offsets_frag_spv, GPU_SHADER_PIXEL,
            [](Limits& l) {
              l.texel_offsets = {-8, 7, "least", "most"}, l.gather_offsets = {-3, 5, "least", "most"};
            },
            nullptr},
           {embedded::offsets_frag_spv, GPU_SHADER_PIXEL,
            [](Limits& l) {
              l.stages[GPU_SHADER_PIXEL].output_resources = {0, "none"};
            },
            "the Pixel shader uses 1 storage buffers, storage images and output locations, and none is 0"},
           {embedded::reflected_vert_spv, GPU_SHADER_VERTEX,
            [](Limits& l) {
              l.stages[GPU_SHADER_VERTEX].resources = {
                  {{1, "one"}, kind_bit(K::kUniformBuffer) | kind_bit(K::kCombinedImageSampler), "resources"}};
            },
            "the Vertex shader uses 4 resources, and one is 1"},
       }) {
    Limits limits;
    set(limits);
    const EntryPoint entry_point = read(module, stage);
    EXPECT_EQ(limit_fault(entry_point, limits), fault ? std::optional<std::string>(fault) : std::nullopt);
  }
}

/// The module with the first `OpDecorate` or `OpMemberDecorate` of `decoration` and `value` given `changed` in its
/// place.
std::vector<std::uint32_t> redecorated(std::string_view code, std::uint32_t decoration, std::uint32_t value,
                                       std::uint32_t new_decoration, std::uint32_t new_value) {
  constexpr std::uint32_t kOpDecorate = 71, kOpMemberDecorate = 72;
  std::vector<std::uint32_t> module = words(code);
  for (std::size_t at = 5; at < module.size(); at += module[at] >> 16) {
    const std::uint32_t op = module[at] & 0xFFFF, first = op == kOpDecorate ? 2 : 3;
    if ((op == kOpDecorate || op == kOpMemberDecorate) && module[at + first] == decoration &&
        module[at + first + 1] == value) {
      module[at + first] = new_decoration;
      module[at + first + 1] = new_value;
      return module;
    }
  }
  ADD_FAILURE() << "no such decoration";
  return module;
}

std::vector<std::uint32_t> output_block(const char* second, const char* decorations);

// The rules of OpenGL's SPIR-V leave these to the driver, which places inputs and outputs by their locations and
// built-ins alone.
TEST(SpirvReflection, InputsAndOutputsNeedALocationOrABuiltInOfTheirStage) {
  constexpr std::uint32_t kLocation = 30, kComponent = 31, kBuiltIn = 11, kCullDistance = 4, kPointCoord = 16,
                          kFragDepth = 22;
  for (const auto& [module, fault] : std::initializer_list<std::pair<std::vector<std::uint32_t>, const char*>>{
           {redecorated(embedded::reflected_vert_spv, kLocation, 2, kComponent, 0), "input weights has no location"},
           {redecorated(embedded::reflected_vert_spv, kBuiltIn, kCullDistance, kBuiltIn, kPointCoord),
            "the output gl_PerVertex has built-in PointCoord, which a Vertex shader does not write"},
           {redecorated(embedded::reflected_vert_spv, kBuiltIn, kCullDistance, kBuiltIn, kFragDepth),
            "the output gl_PerVertex has built-in FragDepth, which a Vertex shader does not write"},
           {output_block("vec4", "BuiltIn Position\n OpMemberDecorate %Block 1 Location 3"),
            "the output Block has built-in Position with Location 3, which a built-in cannot have"},
       }) {
    EXPECT_EQ(read_entry_point(module, GPU_SHADER_VERTEX, "main").fault, fault);
  }
}

// OpenGL's rules let an image's use be told at run time, which a sampler cannot take, and its driver crashed on it.
// A pixel stage that reads the second member of a uniform block, at byte 16, after an array of floats 16 bytes apart
// whose length a specialisation constant gives.
std::vector<std::uint32_t> block_after_array(const char* length) {
  const std::string text = std::string(R"(
    OpCapability Shader
    OpMemoryModel Logical GLSL450
    OpEntryPoint Fragment %main "main" %out
    OpExecutionMode %main OriginUpperLeft
    OpName %Block "Block"
    OpMemberName %Block 0 "lengths"
    OpMemberName %Block 1 "scale"
    OpDecorate %out Location 0
    OpDecorate %length SpecId 0
    OpDecorate %array ArrayStride 16
    OpMemberDecorate %Block 0 Offset 0
    OpMemberDecorate %Block 1 Offset 16
    OpDecorate %Block Block
    OpDecorate %block DescriptorSet 0
    OpDecorate %block Binding 0
    %void = OpTypeVoid
    %function = OpTypeFunction %void
    %float = OpTypeFloat 32
    %vec4 = OpTypeVector %float 4
    %uint = OpTypeInt 32 0
    %int = OpTypeInt 32 1
    %length = OpSpecConstant %uint )") +
                           length + R"(
    %array = OpTypeArray %float %length
    %Block = OpTypeStruct %array %float
    %to_block = OpTypePointer Uniform %Block
    %block = OpVariable %to_block Uniform
    %to_out = OpTypePointer Output %vec4
    %out = OpVariable %to_out Output
    %second = OpConstant %int 1
    %to_float = OpTypePointer Uniform %float
    %main = OpFunction %void None %function
    %entry = OpLabel
    %at = OpAccessChain %to_float %block %second
    %value = OpLoad %float %at
    %color = OpCompositeConstruct %vec4 %value %value %value %value
    OpStore %out %color
    OpReturn
    OpFunctionEnd)";
  return assembled(text);
}

// OpenGL's rules leave a block's layout to the driver, which lays out what it is given.
TEST(SpirvReflection, ABlockWhoseMembersOverlapIsRefused) {
  EXPECT_TRUE(read_entry_point(block_after_array("1"), GPU_SHADER_PIXEL, "main").entry_point);
  const Reading overlapping = read_entry_point(block_after_array("4"), GPU_SHADER_PIXEL, "main");
  EXPECT_FALSE(overlapping.entry_point);
  EXPECT_EQ(overlapping.fault, "member scale of block Block starts at byte 16, inside bytes 0 to 63 of member lengths");
  // A matrix whose columns lie closer than a column's 16 bytes, in the push constants and the uniform block alike.
  for (const auto& [stride, fault] :
       {std::pair<std::uint32_t, const char*>{16, nullptr},
        {8,
         "member transform of block Constants is a matrix whose columns lie 8 bytes apart, "
         "and each takes 16"},
        {0,
         "member transform of block Constants is a matrix whose columns lie 0 bytes apart, "
         "and each takes 16"}}) {
    std::vector<std::uint32_t> module = words(embedded::reflected_vert_spv);
    constexpr std::uint32_t kMemberDecorate = 72, kMatrixStride = 7;
    for (std::size_t at = 5; at < module.size(); at += module[at] >> 16) {
      if ((module[at] & 0xFFFF) == kMemberDecorate && module[at + 3] == kMatrixStride) module[at + 4] = stride;
    }
    const Reading reading = read_entry_point(module, GPU_SHADER_VERTEX, "main");
    EXPECT_EQ(reading.fault, fault ? fault : "") << stride;
  }
  // Vulkan's rules say as much of the same module.
  EXPECT_TRUE(spirv_module_fault(test::bytes_of(block_after_array("4")), {.vulkan_minor = 0}));
  EXPECT_FALSE(spirv_module_fault(test::bytes_of(block_after_array("4")), {.opengl = true}));
}

TEST(SpirvReflection, ASamplerOfAnImageOfSampledZeroIsRefused) {
  std::vector<std::uint32_t> module = words(embedded::reflected_vert_spv);
  constexpr std::uint32_t kOpTypeImage = 25, kSampledWord = 7;
  for (std::size_t at = 5; at < module.size(); at += module[at] >> 16) {
    if ((module[at] & 0xFFFF) == kOpTypeImage) module[at + kSampledWord] = 0;
  }
  const Reading reading = read_entry_point(module, GPU_SHADER_VERTEX, "main");
  ASSERT_TRUE(reading.entry_point) << reading.fault;
  EXPECT_EQ(limit_fault(*reading.entry_point, {}),
            "pictures samples an image whose use is known only at run time (Sampled 0)");
  EXPECT_EQ(limit_fault(read(embedded::reflected_vert_spv, GPU_SHADER_VERTEX), {}), std::nullopt);
}

// The rules let an access chain select past the end of a vector by a constant; what it reaches lies outside the
// block, and drivers and the validation layer take it as they find it.
TEST(SpirvReflection, AConstantIndexPastItsVectorIsRefused) {
  const std::string_view code = embedded::past_the_end_vert_spv;
  ByteView bytes(reinterpret_cast<const std::uint8_t*>(code.data()), code.size());
  EXPECT_EQ(spirv_module_fault(bytes), std::nullopt);
  std::vector<std::uint32_t> module = words(code);
  constexpr std::uint32_t kOpConstant = 43;
  const auto two = std::ranges::find_if(
      module, [&](const std::uint32_t& word) { return word == (4u << 16 | kOpConstant) && (&word)[3] == 2; });
  ASSERT_NE(two, module.end());
  for (const std::uint32_t index : {4u, 0x7FFFFFFFu}) {
    two[3] = index;
    EXPECT_EQ(spirv_module_fault({reinterpret_cast<const std::uint8_t*>(module.data()), module.size() * 4}),
              "an access chain selects element " + std::to_string(index) + " of a vector of 4");
  }
}

/// A vertex stage whose output block holds a vec4 at location 0 and a member `second`, decorated with `decorations`.
std::vector<std::uint32_t> output_block(const char* second, const char* decorations) {
  return assembled(std::string(R"(
    OpCapability Shader
    OpMemoryModel Logical GLSL450
    OpEntryPoint Vertex %main "main" %out
    OpName %Block "Block"
    OpName %out "out"
    OpMemberName %Block 0 "a"
    OpMemberName %Block 1 "b"
    OpDecorate %Block Block
    OpMemberDecorate %Block 0 Location 0
    OpMemberDecorate %Block 1 )") +
                   decorations + R"(
    %void = OpTypeVoid
    %function = OpTypeFunction %void
    %float = OpTypeFloat 32
    %int = OpTypeInt 32 1
    %vec4 = OpTypeVector %float 4
    %ivec4 = OpTypeVector %int 4
    %Block = OpTypeStruct %vec4 %)" +
                   second + R"(
    %to_block = OpTypePointer Output %Block
    %out = OpVariable %to_block Output
    %main = OpFunction %void None %function
    %entry = OpLabel
    OpReturn
    OpFunctionEnd)");
}

// A driver places each member of a block by its own decorations.
TEST(SpirvReflection, EachMemberOfABlockIsPlacedAndHeldToTheLimitsOnItsOwn) {
  Limits limits;
  limits.stages[GPU_SHADER_VERTEX].output_components = {128, "maxVertexOutputComponents"};
  for (const auto& [second, decorations, fault] :
       std::initializer_list<std::tuple<const char*, const char*, const char*>>{
           {"vec4", "Location 1", nullptr},
           {"vec4", "Location 1000",
            "output Block.b takes components 4000 to 4003, and maxVertexOutputComponents is 128"},
           {"vec4", "Location 1\n OpMemberDecorate %Block 1 Component 2",
            "output Block.b takes components 2 to 5 of its location, and a location has 4"},
       }) {
    const Reading reading = read_entry_point(output_block(second, decorations), GPU_SHADER_VERTEX, "main");
    ASSERT_TRUE(reading.entry_point) << reading.fault;
    EXPECT_EQ(limit_fault(*reading.entry_point, limits), fault ? std::optional<std::string>(fault) : std::nullopt)
        << decorations;
  }
  // Each member feeds a member of a block at its location, if it holds numbers of the input's kind; never a variable
  // of its own.
  const EntryPoint pixel = read(embedded::reflected_frag_spv, GPU_SHADER_PIXEL);
  ASSERT_FALSE(pixel.inputs.empty());
  EntryPoint one_input = pixel;
  one_input.inputs = {pixel.inputs.front()};
  one_input.inputs.front().location = 1;
  one_input.inputs.front().components = 4;
  one_input.inputs.front().locations = 1;
  one_input.inputs.front().numbers = Numbers::kFloat;
  one_input.inputs.front().width = 32;
  const auto writer = [](const char* second) {
    return read_entry_point(output_block(second, "Location 1"), GPU_SHADER_VERTEX, "main").entry_point.value();
  };
  const std::string name = one_input.inputs.front().name;
  EXPECT_EQ(interface_mismatch(writer("vec4"), one_input),
            utils::format("input %s reads location 1 outside a block, and the Vertex shader writes it in block member "
                          "Block.b",
                          name.c_str()));
  const InterfaceVariable loose = one_input.inputs.front();
  one_input.inputs.front().in_block = true;
  EXPECT_EQ(interface_mismatch(writer("vec4"), one_input), std::nullopt);
  EXPECT_EQ(
      interface_mismatch(writer("ivec4"), one_input),
      utils::format("input %s reads floats at location 1, and the Vertex shader writes ints there", name.c_str()));
  EXPECT_EQ(interface_mismatch({.stage = GPU_SHADER_VERTEX, .outputs = {loose}}, one_input),
            utils::format("input %s reads location 1 in a block, and the Vertex shader writes it as variable %s",
                          name.c_str(), name.c_str()))
      << "and the other way";
}

/// A stage of `model` whose outputs (or inputs) are an array of `length` blocks of a vec4 `a` and a `b` of `second`,
/// decorated with `decorations`: a geometry stage's outputs, or a pixel stage's inputs.
std::vector<std::uint32_t> block_array(bool pixel, const char* second, std::uint32_t length, const char* decorations) {
  const char* direction = pixel ? "Input" : "Output";
  return assembled(utils::format(R"(
    OpCapability Shader
    OpCapability Geometry
    OpMemoryModel Logical GLSL450
    OpEntryPoint %s %%main "main" %%v
    %s
    OpName %%Block "Block"
    OpName %%v "v"
    OpMemberName %%Block 0 "a"
    OpMemberName %%Block 1 "b"
    OpDecorate %%Block Block
    %s
    %%void = OpTypeVoid
    %%function = OpTypeFunction %%void
    %%float = OpTypeFloat 32
    %%int = OpTypeInt 32 1
    %%uint = OpTypeInt 32 0
    %%vec4 = OpTypeVector %%float 4
    %%ivec2 = OpTypeVector %%int 2
    %%length = OpConstant %%uint %u
    %%Block = OpTypeStruct %%vec4 %%%s
    %%array = OpTypeArray %%Block %%length
    %%to_array = OpTypePointer %s %%array
    %%v = OpVariable %%to_array %s
    %%main = OpFunction %%void None %%function
    %%entry = OpLabel
    %s
    OpReturn
    OpFunctionEnd)",
                                 pixel ? "Fragment" : "Geometry",
                                 pixel ? "OpExecutionMode %main OriginUpperLeft"
                                       : "OpExecutionMode %main Triangles\n OpExecutionMode %main Invocations 1\n "
                                         "OpExecutionMode %main OutputTriangleStrip\n OpExecutionMode %main "
                                         "OutputVertices 3",
                                 decorations, length, second, direction, direction,
                                 pixel ? "%all = OpLoad %array %v" : ""));
}

// Each element of an array of blocks takes the locations of the first, and a driver places each member of each.
TEST(SpirvReflection, AnArrayOfBlocksPlacesEachMemberOfEachElement) {
  struct Case {
    const char* what;
    const char* second;
    std::uint32_t length;
    const char* decorations;
    std::vector<std::tuple<std::string, std::uint32_t, std::uint32_t>> placed;  ///< name, location, components
  };
  for (const Case& c : std::initializer_list<Case>{
           {"the block's location",
            "float",
            3,
            "OpDecorate %v Location 2",
            {{"Block[0].a", 2, 4},
             {"Block[0].b", 3, 1},
             {"Block[1].a", 4, 4},
             {"Block[1].b", 5, 1},
             {"Block[2].a", 6, 4},
             {"Block[2].b", 7, 1}}},
           // Vulkan's rules have the array's elements placed by the variable's location alone; OpenGL's take this.
           {"its members' locations",
            "ivec2",
            2,
            "OpMemberDecorate %Block 0 Location 1\n OpMemberDecorate %Block 1 Location 3",
            {{"Block[0].a", 1, 4}, {"Block[0].b", 3, 2}, {"Block[1].a", 4, 4}, {"Block[1].b", 6, 2}}},
       }) {
    const std::vector<std::uint32_t> module = block_array(false, c.second, c.length, c.decorations);
    EXPECT_EQ(spirv_module_fault(test::bytes_of(module), {.opengl = true}), std::nullopt) << c.what;
    const Reading reading = read_entry_point(module, GPU_SHADER_GEOMETRY, "main");
    ASSERT_TRUE(reading.entry_point) << reading.fault;
    std::vector<std::tuple<std::string, std::uint32_t, std::uint32_t>> placed;
    for (const InterfaceVariable& output : reading.entry_point->outputs)
      placed.emplace_back(output.name, output.location, output.components);
    EXPECT_EQ(placed, c.placed) << c.what;
  }
  // The components that the elements take count toward the totals, each member's own.
  Limits limits;
  limits.outputs_count_builtins = false;
  limits.geometry_total_output_components = {45, "maxGeometryTotalOutputComponents"};
  const auto total = [&](std::uint32_t length) {
    return limit_fault(read(block_array(false, "float", length, "OpDecorate %v Location 0"), GPU_SHADER_GEOMETRY),
                       limits);
  };
  EXPECT_EQ(total(3), std::nullopt) << "5 components, 3 times, for 3 vertices";
  EXPECT_EQ(total(4),
            "the components of the geometry shader's outputs, times its OutputVertices is 60, and "
            "maxGeometryTotalOutputComponents is 45");
  // An element's members feed the inputs of the next stage at their own locations, each of its own kind.
  const auto mismatch = [](const char* written, const char* read_as) {
    return interface_mismatch(read(block_array(false, written, 3, "OpDecorate %v Location 0"), GPU_SHADER_GEOMETRY),
                              read(block_array(true, read_as, 3, "OpDecorate %v Location 0"), GPU_SHADER_PIXEL));
  };
  EXPECT_EQ(mismatch("float", "float"), std::nullopt);
  EXPECT_EQ(mismatch("float", "int"),
            "input Block[0].b reads ints at location 1, and the Geometry shader writes floats there");
  // Elements past every device's locations are taken whole, and refused for them.
  limits.stages[GPU_SHADER_GEOMETRY].output_locations = {300, "maxGeometryOutputLocations"};
  EXPECT_EQ(limit_fault(read(block_array(false, "float", 100000000, "OpDecorate %v Location 0"), GPU_SHADER_GEOMETRY),
                        limits),
            "output Block[128] takes locations 256 to 199999999, and maxGeometryOutputLocations is 300");
}

/// A pixel stage that writes a float output %out at location 0: `declarations` follow the types %void, %function,
/// %float and %uint; `code` is the entry point's, which then returns; `functions` follow it.
std::vector<std::uint32_t> pixel_module(const std::string& declarations, const std::string& code,
                                        const std::string& functions = {}) {
  return assembled(R"(
    OpCapability Shader
    OpMemoryModel Logical GLSL450
    OpEntryPoint Fragment %main "main" %out
    OpExecutionMode %main OriginUpperLeft
    OpDecorate %out Location 0
    %void = OpTypeVoid
    %function = OpTypeFunction %void
    %float = OpTypeFloat 32
    %uint = OpTypeInt 32 0
    )" + declarations +
                   R"(
    %to_out = OpTypePointer Output %float
    %out = OpVariable %to_out Output
    %main = OpFunction %void None %function
    %entry = OpLabel
    )" + code + R"(
    OpReturn
    OpFunctionEnd
    )" + functions);
}

/// A pixel stage that takes one element of a null constant of an array of `length` floats.
std::vector<std::uint32_t> null_array(std::uint32_t length) {
  return pixel_module(utils::format(R"(
    %%length = OpConstant %%uint %u
    %%array = OpTypeArray %%float %%length
    %%none = OpConstantNull %%array)",
                                    length),
                      R"(
    %first = OpCompositeExtract %float %none 0
    OpStore %out %first)");
}

// A driver keeps each value whole, as it does a variable; a null constant is read out element by element before that.
TEST(SpirvReflection, EachValueIsHeldToTheBytesOfAnInvocationsOwnVariables) {
  EXPECT_EQ(spirv_module_fault(test::bytes_of(null_array(16384))), std::nullopt);
  EXPECT_EQ(spirv_refusal(test::bytes_of(null_array(100000000)), {.opengl = true}),
            "the module is refused for its values: its null constant %9 takes 400000000 bytes, and 65536 is the most "
            "taken");
  // Past what the check takes, the rules name the value.
  EXPECT_EQ(limit_fault(read_entry_point(null_array(16384), GPU_SHADER_PIXEL, "main").entry_point.value(), {}),
            std::nullopt);
  Limits limits;
  limits.private_bytes.value = 1024;
  EXPECT_EQ(limit_fault(read_entry_point(null_array(257), GPU_SHADER_PIXEL, "main").entry_point.value(), limits),
            "the bytes of the Pixel shader's value %9 is 1028, and the most taken is 1024");
}

// A type's bytes are counted however deep its structures nest: here a float inside 100 structures of one member, two of
// which make the variable's type.
TEST(SpirvReflection, DeeplyNestedStructuresAreCountedByTheirMembers) {
  std::string structures = "%s0 = OpTypeStruct %float\n";
  for (int i = 1; i < 100; ++i) structures += utils::format("%%s%d = OpTypeStruct %%s%d\n", i, i - 1);
  const std::vector<std::uint32_t> module = pixel_module(structures + R"(
    %pair = OpTypeStruct %s99 %s99
    %one = OpConstant %float 1
    %to_pair = OpTypePointer Function %pair)",
                                                         R"(
    %v = OpVariable %to_pair Function
    OpStore %out %one)");
  Limits limits;
  limits.private_bytes.value = 4;
  const Reading reading = read_entry_point(module, GPU_SHADER_PIXEL, "main");
  ASSERT_TRUE(reading.entry_point) << reading.fault;
  EXPECT_EQ(limit_fault(*reading.entry_point, limits),
            "the bytes of the Pixel shader's private and function variables is 8, and the most taken is 4");
}

/// A pixel module whose entry point calls a helper `calls` times, each time through a function that calls it
/// `inner_calls` times; the helper keeps a local array of `length` floats.
std::vector<std::uint32_t> local_called(std::uint32_t length, std::uint32_t calls, std::uint32_t inner_calls) {
  std::string outer, inner;
  for (std::uint32_t i = 0; i < calls; ++i) outer += utils::format("%%c%u = OpFunctionCall %%void %%g\n", i);
  for (std::uint32_t i = 0; i < inner_calls; ++i) inner += utils::format("%%d%u = OpFunctionCall %%void %%f\n", i);
  return pixel_module(utils::format(R"(
    %%one = OpConstant %%float 1
    %%length = OpConstant %%uint %u
    %%array = OpTypeArray %%float %%length
    %%to_array = OpTypePointer Function %%array)",
                                    length),
                      outer + "OpStore %out %one", R"(
    %g = OpFunction %void None %function
    %g_entry = OpLabel
    )" + inner + R"(
    OpReturn
    OpFunctionEnd
    %f = OpFunction %void None %function
    %f_entry = OpLabel
    %local = OpVariable %to_array Function
    OpReturn
    OpFunctionEnd)");
}

// A driver inlines every call, so that a function's variables are kept once for each call that reaches it, as a GLSL
// text's are counted.
TEST(SpirvReflection, AFunctionsVariablesCountOnceForEachCallThatReachesIt) {
  for (const auto& [what, calls, inner_calls, fault] :
       std::initializer_list<std::tuple<const char*, std::uint32_t, std::uint32_t, const char*>>{
           {"called 16 times", 16, 1,
            "the bytes of the Pixel shader's private and function variables is 1024000, and the most taken is 65536"},
           {"called 4 times through a function called 4 times", 4, 4,
            "the bytes of the Pixel shader's private and function variables is 1024000, and the most taken is 65536"},
           {"called once", 1, 1, nullptr},
           {"called by a function that is never called", 0, 16, nullptr},
       }) {
    const Reading reading = read_entry_point(local_called(16000, calls, inner_calls), GPU_SHADER_PIXEL, "main");
    ASSERT_TRUE(reading.entry_point) << what << ": " << reading.fault;
    EXPECT_EQ(limit_fault(*reading.entry_point, {}), fault ? std::optional<std::string>(fault) : std::nullopt) << what;
  }
}

/// A pixel module that reads element `index` of a constant table of `table` floats and of a uniform array of `uniforms`
/// vec4s outside any block, as OpenGL takes it.
std::vector<std::uint32_t> tables(std::uint32_t table, std::uint32_t uniforms) {
  std::string elements;
  for (std::uint32_t i = 0; i < table; ++i) elements += " %one";
  return assembled(utils::format(R"(
    OpCapability Shader
    OpMemoryModel Logical GLSL450
    OpEntryPoint Fragment %%main "main" %%out
    OpExecutionMode %%main OriginLowerLeft
    OpDecorate %%out Location 0
    OpDecorate %%u Location 0
    %%void = OpTypeVoid
    %%function = OpTypeFunction %%void
    %%float = OpTypeFloat 32
    %%vec4 = OpTypeVector %%float 4
    %%uint = OpTypeInt 32 0
    %%one = OpConstant %%float 1
    %%zero = OpConstant %%uint 0
    %%table_length = OpConstant %%uint %u
    %%uniform_length = OpConstant %%uint %u
    %%table_type = OpTypeArray %%float %%table_length
    %%uniform_type = OpTypeArray %%vec4 %%uniform_length
    %%table = OpConstantComposite %%table_type%s
    %%to_uniform = OpTypePointer UniformConstant %%uniform_type
    %%to_element = OpTypePointer UniformConstant %%vec4
    %%u = OpVariable %%to_uniform UniformConstant
    %%to_out = OpTypePointer Output %%vec4
    %%out = OpVariable %%to_out Output
    %%main = OpFunction %%void None %%function
    %%entry = OpLabel
    %%first = OpCompositeExtract %%float %%table 0
    %%element = OpAccessChain %%to_element %%u %%zero
    %%read = OpLoad %%vec4 %%element
    %%scaled = OpVectorTimesScalar %%vec4 %%read %%first
    OpStore %%out %%scaled
    OpReturn
    OpFunctionEnd)",
                                 table, uniforms, elements.c_str()));
}

// Drivers take time past all measure over large constant tables and uniform arrays, which no rule of SPIR-V bounds:
// a module's are held to what a GLSL text's are.
TEST(SpirvReflection, ConstantTablesAndUniformsOutsideBlocksAreHeldToTheirLimits) {
  Limits limits;
  limits.stages[GPU_SHADER_PIXEL].uniform_components = {1024, "GL_MAX_FRAGMENT_UNIFORM_COMPONENTS"};
  const auto fault = [&](std::uint32_t table, std::uint32_t uniforms) {
    const Reading reading = read_entry_point(tables(table, uniforms), GPU_SHADER_PIXEL, "main");
    EXPECT_TRUE(reading.entry_point) << reading.fault;
    return reading.entry_point ? limit_fault(*reading.entry_point, limits) : std::nullopt;
  };
  EXPECT_EQ(fault(Limits::kMostArrayConstants, 256), std::nullopt);
  EXPECT_EQ(fault(16000, 256),
            "the components of the Pixel shader's constant arrays is 16000, and the most taken is "
            "4096");
  EXPECT_EQ(fault(4, 257),
            "the components of the Pixel shader's uniforms outside blocks is 1028, and "
            "GL_MAX_FRAGMENT_UNIFORM_COMPONENTS is 1024");
  // Without a limit of the device's, uniforms are not bounded here.
  limits.stages[GPU_SHADER_PIXEL].uniform_components = {};
  EXPECT_EQ(fault(4, 100000000), std::nullopt);
}

// A constant array inside another is kept once, and counted once: the inner float[4] once, and each of the 1000
// structures that hold it for its float of its own.
TEST(SpirvReflection, AConstantArrayInsideAnotherIsCountedOnce) {
  std::string elements;
  for (int i = 0; i < 1000; ++i) elements += " %pair";
  const std::vector<std::uint32_t> module = pixel_module(R"(
    %one = OpConstant %float 1
    %four = OpConstant %uint 4
    %thousand = OpConstant %uint 1000
    %floats = OpTypeArray %float %four
    %Pair = OpTypeStruct %floats %float
    %pairs = OpTypeArray %Pair %thousand
    %inner = OpConstantComposite %floats %one %one %one %one
    %pair = OpConstantComposite %Pair %inner %one
    %table = OpConstantComposite %pairs)" + elements,
                                                         R"(
    %first = OpCompositeExtract %float %table 0 1
    OpStore %out %first)");
  EXPECT_FALSE(spirv_module_fault(test::bytes_of(module), {.vulkan_minor = 0}));
  const Reading reading = read_entry_point(module, GPU_SHADER_PIXEL, "main");
  ASSERT_TRUE(reading.entry_point) << reading.fault;
  EXPECT_EQ(reading.entry_point->execution.array_constants, 1004u);
}

}  // namespace
}  // namespace tvc::spirv
