#include "core/render/spirv_reflection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/render/spirv_check.h"
#include "tests/core/render/past_the_end.vert.spv.h"
#include "tests/core/render/reflected.frag.spv.h"
#include "tests/core/render/reflected.vert.spv.h"
#include "tests/core/render/spec_chosen.vert.spv.h"
#include "tests/core/render/spec_sized.vert.spv.h"

namespace tvc::spirv {
namespace {

std::vector<std::uint32_t> words(std::string_view module) { return words_of(std::as_bytes(std::span(module))); }

EntryPoint read(std::string_view module, GPU_SHADER_TYPE stage) {
  const Reading reading = read_entry_point(words(module), stage, "main");
  EXPECT_TRUE(reading.entry_point) << reading.fault;
  return reading.entry_point.value_or(EntryPoint{});
}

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

TEST(SpirvReflection, LimitsNameTheVariableAndTheLimit) {
  const EntryPoint vertex = read(embedded::reflected_vert_spv, GPU_SHADER_VERTEX);
  EXPECT_EQ(limit_fault(vertex, {}), std::nullopt) << "no limit is given";
  struct Case {
    void (*set)(Limits&);
    const char* fault;
  };
  for (const auto& [set, fault] : std::initializer_list<Case>{
           {[](Limits& l) {
              l.stages[GPU_SHADER_VERTEX].output_components = {168, "outputs"};
            },
            nullptr},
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
}

TEST(SpirvReflection, EachInputMustBeWrittenWithComponentsOfItsKind) {
  const EntryPoint vertex = read(embedded::reflected_vert_spv, GPU_SHADER_VERTEX);
  EntryPoint pixel = read(embedded::reflected_frag_spv, GPU_SHADER_PIXEL);
  EXPECT_EQ(interface_mismatch(vertex, pixel),
            "input not_written reads location 42, which the Vertex shader does not write");
  std::erase_if(pixel.inputs, [](const InterfaceVariable& input) { return input.name == "not_written"; });
  EXPECT_EQ(interface_mismatch(vertex, pixel), std::nullopt);
  pixel.inputs[0].numbers = Numbers::kUnsigned;
  EXPECT_EQ(interface_mismatch(vertex, pixel),
            "input third_light reads unsigned ints at location 3, and the Vertex shader writes floats there");
  pixel.inputs[0].numbers = Numbers::kFloat;
  pixel.inputs[1].component = 0;
  EXPECT_EQ(interface_mismatch(vertex, pixel), "input index reads location 41, which the Vertex shader does not write")
      << "the components of another place";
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
  EXPECT_EQ(read_entry_point(words(embedded::spec_chosen_vert_spv), GPU_SHADER_VERTEX, "main").fault,
            "the length of an array is an operation of specialisation constants that is not worked out here");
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
       }) {
    EXPECT_EQ(read_entry_point(module, GPU_SHADER_VERTEX, "main").fault, fault);
  }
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

}  // namespace
}  // namespace tvc::spirv
