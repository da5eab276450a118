// The capabilities and extensions that a module may declare, against what a device enables.

#include "plugins/vulkan2/spirv_features.h"

#include <gtest/gtest.h>
#include <vulkan/vulkan_core.h>

#include <spirv/unified1/spirv.hpp>

#include <cstring>
#include <string>
#include <vector>

namespace tvc::vulkan {
namespace {

/// The words of a module's header, capabilities and extensions, and of an instruction that follows them.
std::vector<std::uint32_t> declaring(std::vector<spv::Capability> capabilities, std::vector<std::string> extensions) {
  std::vector<std::uint32_t> words = {spv::MagicNumber, 0x10000, 0, 100, 0};
  for (const spv::Capability capability : capabilities)
    words.insert(words.end(), {2u << 16 | spv::OpCapability, capability});
  for (const std::string& name : extensions) {
    std::vector<std::uint32_t> text(name.size() / 4 + 1);
    std::memcpy(text.data(), name.data(), name.size());
    words.push_back(static_cast<std::uint32_t>(1 + text.size()) << 16 | spv::OpExtension);
    words.insert(words.end(), text.begin(), text.end());
  }
  words.insert(words.end(), {3u << 16 | spv::OpMemoryModel, spv::AddressingModelLogical, spv::MemoryModelGLSL450});
  return words;
}

TEST(SpirvFeatures, EachDeclarationNeedsOneOfItsWays) {
  const ShaderSupport vulkan_1_0{.features = {"geometryShader", "shaderFloat64"}};
  const ShaderSupport vulkan_1_1_with_subgroups{
      .vulkan_minor = 1, .subgroup_operations = VK_SUBGROUP_FEATURE_BASIC_BIT | VK_SUBGROUP_FEATURE_VOTE_BIT};
  const ShaderSupport with_extensions{
      .extensions = {"VK_KHR_shader_draw_parameters", "VK_EXT_shader_viewport_index_layer"},
      .features = {"shaderFloat16"},
      .properties = {"shaderDenormPreserveFloat32"}};
  struct Case {
    const char* what;
    ShaderSupport support;
    std::vector<spv::Capability> capabilities;
    std::vector<std::string> extensions;
    const char* fault;  ///< Null where the module is taken.
  };
  const Case cases[] = {
      {"core capabilities", {}, {spv::CapabilityShader, spv::CapabilityMatrix}, {}, nullptr},
      {"an enabled feature", vulkan_1_0, {spv::CapabilityShader, spv::CapabilityGeometry}, {}, nullptr},
      {"a feature that is not enabled",
       vulkan_1_0,
       {spv::CapabilityShader, spv::CapabilityInt64},
       {},
       "the capability Int64 needs the feature shaderInt64, which the device lacks"},
      {"the first declaration that the device lacks",
       vulkan_1_0,
       {spv::CapabilityTessellation, spv::CapabilityInt64},
       {},
       "the capability Tessellation needs the feature tessellationShader, which the device lacks"},
      {"a feature of two structures, named once",
       {},
       {spv::CapabilityStorageBuffer16BitAccess},
       {},
       "the capability StorageBuffer16BitAccess needs the feature storageBuffer16BitAccess, which the device lacks"},
      {"one of several ways: a feature", with_extensions, {spv::CapabilityFloat16}, {}, nullptr},
      {"one of several ways: an extension", with_extensions, {spv::CapabilityDrawParameters}, {}, nullptr},
      {"none of several ways",
       {},
       {spv::CapabilityDrawParameters},
       {},
       "the capability DrawParameters needs the feature shaderDrawParameters or the extension "
       "VK_KHR_shader_draw_parameters, and the device has none of them"},
      {"a subgroup operation", vulkan_1_1_with_subgroups, {spv::CapabilityGroupNonUniformVote}, {}, nullptr},
      {"a subgroup operation that the device lacks",
       vulkan_1_1_with_subgroups,
       {spv::CapabilityGroupNonUniformBallot},
       {},
       "the capability GroupNonUniformBallot needs the subgroup operations VK_SUBGROUP_FEATURE_BALLOT_BIT, which the "
       "device lacks"},
      {"a property", with_extensions, {spv::CapabilityDenormPreserve}, {}, nullptr},
      {"a property that is false",
       with_extensions,
       {spv::CapabilityDenormFlushToZero},
       {},
       "the capability DenormFlushToZero needs the property shaderDenormFlushToZeroFloat16 or the property "
       "shaderDenormFlushToZeroFloat32 or the property shaderDenormFlushToZeroFloat64, and the device has none of "
       "them"},
      {"a capability of two names, either allowing it",
       with_extensions,
       {spv::CapabilityShaderViewportIndexLayerNV},
       {},
       nullptr},
      {"a capability that Vulkan does not take",
       {},
       {spv::CapabilityKernel},
       {},
       "the capability 6 is not one that Vulkan takes"},
      {"an extension of a later version",
       vulkan_1_1_with_subgroups,
       {},
       {"SPV_KHR_storage_buffer_storage_class"},
       nullptr},
      {"an extension that needs a version",
       {},
       {},
       {"SPV_KHR_storage_buffer_storage_class"},
       "the SPIR-V extension SPV_KHR_storage_buffer_storage_class needs Vulkan 1.1 or the extension "
       "VK_KHR_storage_buffer_storage_class, and the device has none of them"},
      {"an extension of a version that the device has, and is not used with",
       {.vulkan_minor = 1, .device_minor = 3},
       {},
       {"SPV_KHR_non_semantic_info"},
       "the SPIR-V extension SPV_KHR_non_semantic_info needs Vulkan 1.3 or the extension "
       "VK_KHR_shader_non_semantic_info: the device is used with Vulkan 1.1, and the renderer option vulkan1.3 uses "
       "it with Vulkan 1.3"},
      {"an extension of a version that the device lacks",
       {.vulkan_minor = 1, .device_minor = 2},
       {},
       {"SPV_KHR_non_semantic_info"},
       "the SPIR-V extension SPV_KHR_non_semantic_info needs Vulkan 1.3 or the extension "
       "VK_KHR_shader_non_semantic_info, and the device has none of them"},
      {"an extension that Vulkan does not list",
       {},
       {},
       {"SPV_INTEL_unknown"},
       "the SPIR-V extension SPV_INTEL_unknown is not one that Vulkan takes"},
  };
  for (const Case& c : cases) {
    const auto fault = feature_fault(declaring(c.capabilities, c.extensions), c.support);
    EXPECT_EQ(fault.value_or("taken"), c.fault ? c.fault : "taken") << c.what;
  }
}

// A module of a later SPIR-V version than the device is used with is told the renderer option that gives it one.
TEST(SpirvFeatures, AModuleOfALaterVersionIsToldTheWayToIt) {
  const ShaderSupport used_with_1_1{.vulkan_minor = 1, .device_minor = 3};
  struct Case {
    std::uint32_t spirv_minor;
    ShaderSupport support;
    const char* fault;
  };
  for (const auto& [spirv_minor, support, fault] : std::initializer_list<Case>{
           {3, used_with_1_1, nullptr},
           {4, {.vulkan_minor = 1, .device_minor = 3, .spirv_1_4 = true}, nullptr},
           {4, used_with_1_1,
            "the module is SPIR-V 1.4, which needs Vulkan 1.2 or the extension VK_KHR_spirv_1_4: the device is used "
            "with Vulkan 1.1, and the renderer option vulkan1.2 uses it with Vulkan 1.2"},
           {5, used_with_1_1,
            "the module is SPIR-V 1.5, which needs Vulkan 1.2: the device is used with Vulkan 1.1, and the renderer "
            "option vulkan1.2 uses it with Vulkan 1.2"},
           {6, used_with_1_1,
            "the module is SPIR-V 1.6, which needs Vulkan 1.3: the device is used with Vulkan 1.1, and the renderer "
            "option vulkan1.3 uses it with Vulkan 1.3"},
           // The lowest version option counts, so that a later one beside it would change nothing.
           {6,
            {.vulkan_minor = 2, .device_minor = 3},
            "the module is SPIR-V 1.6, which needs Vulkan 1.3: the device is used with Vulkan 1.2, and the renderer "
            "option vulkan1.3 in place of vulkan1.2 uses it with Vulkan 1.3"},
           {6,
            {.vulkan_minor = 2, .device_minor = 2},
            "the module is SPIR-V 1.6, which needs Vulkan 1.3, and the device has Vulkan 1.2"},
           {6, {.vulkan_minor = 3, .device_minor = 3}, nullptr},
           {7, used_with_1_1, nullptr},  // the validator's to name
       }) {
    EXPECT_EQ(version_fault(0x10000 | spirv_minor << 8, support).value_or("taken"), fault ? fault : "taken")
        << "SPIR-V 1." << spirv_minor;
  }
}

// Devices described here, since this machine's supports subgroup operations in its pixel and compute stages alone and
// quad operations in those only: the script test vk_stage_rules_test shows those two with the validation layer.
TEST(SpirvFeatures, SubgroupOperationsRunInTheDevicesStages) {
  constexpr std::uint32_t kPixelAndCompute = VK_SHADER_STAGE_FRAGMENT_BIT | VK_SHADER_STAGE_COMPUTE_BIT;
  constexpr std::uint32_t kGraphics = VK_SHADER_STAGE_ALL_GRAPHICS | VK_SHADER_STAGE_COMPUTE_BIT;
  const ShaderSupport pixel_and_compute{.vulkan_minor = 1, .subgroup_stages = kPixelAndCompute};
  const ShaderSupport graphics{.vulkan_minor = 1, .subgroup_stages = kGraphics};
  const ShaderSupport graphics_with_quads{
      .vulkan_minor = 1, .subgroup_stages = kGraphics, .quad_operations_in_all_stages = true};
  ShaderSupport graphics_with_wide_values = graphics;
  graphics_with_wide_values.features = {"shaderSubgroupExtendedTypes"};
  const spirv::Execution none, subgroup{.subgroup_operations = true},
      quad{.subgroup_operations = true, .quad_operations = true},
      wide{.subgroup_operations = true, .subgroup_extended_types = true},
      uniform_flow{.subgroup_uniform_control_flow = true};
  ShaderSupport pixel_and_compute_with_uniform_flow = pixel_and_compute;
  pixel_and_compute_with_uniform_flow.features = {"shaderSubgroupUniformControlFlow"};
  struct Case {
    const char* what;
    spirv::Execution execution;
    VkShaderStageFlagBits stage;
    ShaderSupport support;
    const char* fault;  ///< Null where the stage may run the code.
  };
  const Case cases[] = {
      {"no subgroup operations, on a device without any", none, VK_SHADER_STAGE_VERTEX_BIT, {}, nullptr},
      {"in a stage that the device lists", subgroup, VK_SHADER_STAGE_FRAGMENT_BIT, pixel_and_compute, nullptr},
      {"in a stage that it does not list", subgroup, VK_SHADER_STAGE_GEOMETRY_BIT, pixel_and_compute,
       "the Geometry shader uses subgroup operations, and the device's subgroupSupportedStages are Pixel, Compute"},
      {"on a device of Vulkan 1.0",
       subgroup,
       VK_SHADER_STAGE_COMPUTE_BIT,
       {},
       "the Compute shader uses subgroup operations, and the device's subgroupSupportedStages are none"},
      {"in a vertex stage that the device lists", subgroup, VK_SHADER_STAGE_VERTEX_BIT, graphics, nullptr},
      {"on 8-, 16- or 64-bit values, with the feature", wide, VK_SHADER_STAGE_VERTEX_BIT, graphics_with_wide_values,
       nullptr},
      {"on 8-, 16- or 64-bit values, without it", wide, VK_SHADER_STAGE_VERTEX_BIT, graphics,
       "the Vertex shader uses subgroup operations on 8-, 16- or 64-bit values, which need the feature "
       "shaderSubgroupExtendedTypes, which the device lacks"},
      {"quad operations in a pixel stage", quad, VK_SHADER_STAGE_FRAGMENT_BIT, pixel_and_compute, nullptr},
      {"subgroup-uniform control flow, with the feature", uniform_flow, VK_SHADER_STAGE_COMPUTE_BIT,
       pixel_and_compute_with_uniform_flow, nullptr},
      {"subgroup-uniform control flow, without it", uniform_flow, VK_SHADER_STAGE_COMPUTE_BIT, pixel_and_compute,
       "the Compute shader asks for subgroup-uniform control flow (SubgroupUniformControlFlowKHR), which needs the "
       "feature shaderSubgroupUniformControlFlow, which the device lacks"},
      {"subgroup-uniform control flow in a stage that the device does not list", uniform_flow,
       VK_SHADER_STAGE_VERTEX_BIT, pixel_and_compute_with_uniform_flow,
       "the Vertex shader uses subgroup control flow, and the device's subgroupSupportedStages are Pixel, Compute"},
      {"quad operations in a compute stage", quad, VK_SHADER_STAGE_COMPUTE_BIT, graphics, nullptr},
      {"quad operations in a tessellation stage of a device that allows them there", quad,
       VK_SHADER_STAGE_TESSELLATION_EVALUATION_BIT, graphics_with_quads, nullptr},
      {"quad operations in a tessellation stage of a device that allows them in pixel and compute stages alone", quad,
       VK_SHADER_STAGE_TESSELLATION_EVALUATION_BIT, graphics,
       "the Tessellation evaluation shader uses quad subgroup operations, which the device's "
       "subgroupQuadOperationsInAllStages allows only in the Pixel and Compute stages"},
  };
  for (const Case& c : cases) {
    const auto fault = subgroup_fault(c.execution, c.stage, c.support);
    EXPECT_EQ(fault.value_or("taken"), c.fault ? c.fault : "taken") << c.what;
  }
}

}  // namespace
}  // namespace tvc::vulkan
