// The extensions and features that a logical device is created with.

#include "plugins/vulkan2/device.h"

namespace tvc::vulkan {
namespace {

struct WantedExtension {
  const char* name;
  uint32_t minor_version;  ///< Of the GPU, at least.
};

constexpr WantedExtension kWantedExtensions[] = {
    {"VK_KHR_swapchain", 0},
    {"VK_EXT_pci_bus_info", 0},
    {"VK_KHR_driver_properties", 0},
    {"VK_AMD_shader_core_properties", 0},
    {"VK_KHR_dynamic_rendering", 3},
    {"VK_KHR_depth_stencil_resolve", 3},
    {"VK_KHR_create_renderpass2", 3},
    {"VK_KHR_get_memory_requirements2", 0},
    {"VK_KHR_acceleration_structure", 1},
    {"VK_KHR_ray_tracing_pipeline", 1},
    {"VK_KHR_buffer_device_address", 1},
    {"VK_KHR_deferred_host_operations", 1},
    {"VK_KHR_shader_float_controls", 1},
    {"VK_EXT_descriptor_indexing", 1},
    {"VK_KHR_spirv_1_4", 1},
    {"VK_KHR_maintenance3", 1},
    {"VK_KHR_pipeline_library", 1},
    {"VK_NV_mesh_shader", 0},
    {"VK_EXT_extended_dynamic_state3", 3},
    // What modules may declare, which changes nothing else.
    {"VK_KHR_shader_non_semantic_info", 0},
    {"VK_EXT_shader_viewport_index_layer", 0},
    {"VK_EXT_shader_stencil_export", 0},
    {"VK_KHR_shader_float16_int8", 0},
    {"VK_KHR_8bit_storage", 0},
    {"VK_KHR_shader_atomic_int64", 0},
    {"VK_KHR_shader_clock", 0},
    {"VK_EXT_shader_demote_to_helper_invocation", 0},
    {"VK_KHR_shader_terminate_invocation", 0},
    {"VK_KHR_shader_subgroup_extended_types", 1},
    {"VK_EXT_scalar_block_layout", 0},
    {"VK_KHR_uniform_buffer_standard_layout", 0},
};

void add_full_screen_extensions(const vk_physical_device& gpu, NameList& extensions, const Report& report) {
  constexpr char kExclusive[] = "VK_EXT_full_screen_exclusive";
  if (!gpu.offers(kExclusive)) return;
  if (extensions.add("VK_KHR_get_surface_capabilities2")) {
    extensions.add(kExclusive);
  } else {
    report.feature("%s is exposed.", kExclusive);
    report.feature("VK_KHR_get_surface_capabilities2 is not exposed (this extension is required by %s)", kExclusive);
  }
}

/// A flag of a feature structure, by name.
template <typename Features>
using Flag = std::pair<const char*, VkBool32 Features::*>;

/// The feature structures of the enabled extensions and of Vulkan 1.1. They are valid under every API version from
/// 1.1, unlike the Vulkan 1.2 structure that gathers some of them, which the default 1.1 instance may not use.
class FeatureChain {
 public:
  FeatureChain(const vk_physical_device& gpu, const NameList& extensions)
      : head_{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2} {
    head_.features = gpu.core_features;
    // Switches `wanted` on, as far as the GPU has them, and everything else off.
    const auto enable = [&]<typename T>(bool chained, T& features,
                                        std::initializer_list<Flag<std::type_identity_t<T>>> wanted) {
      if (!chained) return;
      T supported = features;
      gpu.query_features(&supported);
      for (const auto& [name, flag] : wanted) {
        features.*flag = supported.*flag;
        if (features.*flag) enabled_.emplace_back(name);
      }
      features.pNext = std::exchange(head_.pNext, &features);
    };
    using Mesh = VkPhysicalDeviceMeshShaderFeaturesNV;
    using Indexing = VkPhysicalDeviceDescriptorIndexingFeatures;
    enable(extensions.has(VK_NV_MESH_SHADER_EXTENSION_NAME), mesh_,
           {{"taskShader", &Mesh::taskShader}, {"meshShader", &Mesh::meshShader}});
    enable(extensions.has(VK_KHR_BUFFER_DEVICE_ADDRESS_EXTENSION_NAME), addresses_,
           {{"bufferDeviceAddress", &VkPhysicalDeviceBufferDeviceAddressFeatures::bufferDeviceAddress}});
    enable(extensions.has(VK_EXT_DESCRIPTOR_INDEXING_EXTENSION_NAME), indexing_,
           {{"runtimeDescriptorArray", &Indexing::runtimeDescriptorArray},
            {"shaderSampledImageArrayNonUniformIndexing", &Indexing::shaderSampledImageArrayNonUniformIndexing},
            {"shaderStorageBufferArrayNonUniformIndexing", &Indexing::shaderStorageBufferArrayNonUniformIndexing}});
    enable(extensions.has(VK_KHR_RAY_TRACING_PIPELINE_EXTENSION_NAME), rays_,
           {{"rayTracingPipeline", &VkPhysicalDeviceRayTracingPipelineFeaturesKHR::rayTracingPipeline}});
    enable(extensions.has(VK_KHR_ACCELERATION_STRUCTURE_EXTENSION_NAME), acceleration_,
           {{"accelerationStructure", &VkPhysicalDeviceAccelerationStructureFeaturesKHR::accelerationStructure}});
    // Vulkan 1.1 features that modules declare, which change nothing else; every device here has Vulkan 1.1.
    const bool vulkan_1_1 = gpu.supports_version(1, 1);
    enable(vulkan_1_1, multiview_, {{"multiview", &VkPhysicalDeviceMultiviewFeatures::multiview}});
    enable(vulkan_1_1, draw_parameters_,
           {{"shaderDrawParameters", &VkPhysicalDeviceShaderDrawParametersFeatures::shaderDrawParameters}});
    using Storage16 = VkPhysicalDevice16BitStorageFeatures;
    enable(vulkan_1_1, storage_16_,
           {{"storageBuffer16BitAccess", &Storage16::storageBuffer16BitAccess},
            {"uniformAndStorageBuffer16BitAccess", &Storage16::uniformAndStorageBuffer16BitAccess},
            {"storagePushConstant16", &Storage16::storagePushConstant16},
            {"storageInputOutput16", &Storage16::storageInputOutput16}});
    // What the extensions that modules declare allow them.
    using Float16Int8 = VkPhysicalDeviceShaderFloat16Int8Features;
    enable(extensions.has(VK_KHR_SHADER_FLOAT16_INT8_EXTENSION_NAME), float16_int8_,
           {{"shaderFloat16", &Float16Int8::shaderFloat16}, {"shaderInt8", &Float16Int8::shaderInt8}});
    using Storage8 = VkPhysicalDevice8BitStorageFeatures;
    enable(extensions.has(VK_KHR_8BIT_STORAGE_EXTENSION_NAME), storage_8_,
           {{"storageBuffer8BitAccess", &Storage8::storageBuffer8BitAccess},
            {"uniformAndStorageBuffer8BitAccess", &Storage8::uniformAndStorageBuffer8BitAccess},
            {"storagePushConstant8", &Storage8::storagePushConstant8}});
    using Atomics64 = VkPhysicalDeviceShaderAtomicInt64Features;
    enable(extensions.has(VK_KHR_SHADER_ATOMIC_INT64_EXTENSION_NAME), atomics_64_,
           {{"shaderBufferInt64Atomics", &Atomics64::shaderBufferInt64Atomics},
            {"shaderSharedInt64Atomics", &Atomics64::shaderSharedInt64Atomics}});
    using Clock = VkPhysicalDeviceShaderClockFeaturesKHR;
    enable(extensions.has(VK_KHR_SHADER_CLOCK_EXTENSION_NAME), clock_,
           {{"shaderSubgroupClock", &Clock::shaderSubgroupClock}, {"shaderDeviceClock", &Clock::shaderDeviceClock}});
    enable(extensions.has(VK_EXT_SHADER_DEMOTE_TO_HELPER_INVOCATION_EXTENSION_NAME), demote_,
           {{"shaderDemoteToHelperInvocation",
             &VkPhysicalDeviceShaderDemoteToHelperInvocationFeatures::shaderDemoteToHelperInvocation}});
    enable(
        extensions.has(VK_KHR_SHADER_TERMINATE_INVOCATION_EXTENSION_NAME), terminate_,
        {{"shaderTerminateInvocation", &VkPhysicalDeviceShaderTerminateInvocationFeatures::shaderTerminateInvocation}});
    enable(extensions.has(VK_KHR_SHADER_SUBGROUP_EXTENDED_TYPES_EXTENSION_NAME), subgroup_types_,
           {{"shaderSubgroupExtendedTypes",
             &VkPhysicalDeviceShaderSubgroupExtendedTypesFeatures::shaderSubgroupExtendedTypes}});
    // Block layouts that modules may use beyond the rules' own.
    enable(extensions.has(VK_EXT_SCALAR_BLOCK_LAYOUT_EXTENSION_NAME), scalar_layout_,
           {{"scalarBlockLayout", &VkPhysicalDeviceScalarBlockLayoutFeatures::scalarBlockLayout}});
    enable(extensions.has(VK_KHR_UNIFORM_BUFFER_STANDARD_LAYOUT_EXTENSION_NAME), standard_layout_,
           {{"uniformBufferStandardLayout",
             &VkPhysicalDeviceUniformBufferStandardLayoutFeatures::uniformBufferStandardLayout}});
    enable(extensions.has(VK_KHR_DYNAMIC_RENDERING_EXTENSION_NAME), rendering_,
           {{"dynamicRendering", &VkPhysicalDeviceDynamicRenderingFeatures::dynamicRendering}});
    enable(extensions.has(VK_EXT_EXTENDED_DYNAMIC_STATE_3_EXTENSION_NAME), dynamic_state_,
           {{"extendedDynamicState3PolygonMode",
             &VkPhysicalDeviceExtendedDynamicState3FeaturesEXT::extendedDynamicState3PolygonMode}});
  }
  FeatureChain(const FeatureChain&) = delete;

  const void* head() const { return &head_; }
  /// The names of the flags that are on in the extensions' structures.
  const std::vector<std::string>& enabled() const { return enabled_; }

  DeviceAbilities abilities() const {
    return {.buffer_addresses = addresses_.bufferDeviceAddress == VK_TRUE,
            .dynamic_polygon_mode = dynamic_state_.extendedDynamicState3PolygonMode == VK_TRUE,
            .dynamic_rendering = rendering_.dynamicRendering == VK_TRUE,
            .mesh_shaders = mesh_.meshShader == VK_TRUE,
            .ray_tracing =
                rays_.rayTracingPipeline && acceleration_.accelerationStructure && addresses_.bufferDeviceAddress};
  }

 private:
  VkPhysicalDeviceFeatures2 head_;
  VkPhysicalDeviceMeshShaderFeaturesNV mesh_{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MESH_SHADER_FEATURES_NV};
  VkPhysicalDeviceBufferDeviceAddressFeatures addresses_{
      VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_BUFFER_DEVICE_ADDRESS_FEATURES};
  VkPhysicalDeviceDescriptorIndexingFeatures indexing_{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DESCRIPTOR_INDEXING_FEATURES};
  VkPhysicalDeviceRayTracingPipelineFeaturesKHR rays_{
      VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_RAY_TRACING_PIPELINE_FEATURES_KHR};
  VkPhysicalDeviceAccelerationStructureFeaturesKHR acceleration_{
      VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ACCELERATION_STRUCTURE_FEATURES_KHR};
  VkPhysicalDeviceDynamicRenderingFeatures rendering_{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DYNAMIC_RENDERING_FEATURES};
  VkPhysicalDeviceExtendedDynamicState3FeaturesEXT dynamic_state_{
      VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_EXTENDED_DYNAMIC_STATE_3_FEATURES_EXT};
  VkPhysicalDeviceMultiviewFeatures multiview_{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MULTIVIEW_FEATURES};
  VkPhysicalDeviceShaderDrawParametersFeatures draw_parameters_{
      VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SHADER_DRAW_PARAMETERS_FEATURES};
  VkPhysicalDevice16BitStorageFeatures storage_16_{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_16BIT_STORAGE_FEATURES};
  VkPhysicalDeviceShaderFloat16Int8Features float16_int8_{
      VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SHADER_FLOAT16_INT8_FEATURES};
  VkPhysicalDevice8BitStorageFeatures storage_8_{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_8BIT_STORAGE_FEATURES};
  VkPhysicalDeviceShaderAtomicInt64Features atomics_64_{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SHADER_ATOMIC_INT64_FEATURES};
  VkPhysicalDeviceShaderClockFeaturesKHR clock_{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SHADER_CLOCK_FEATURES_KHR};
  VkPhysicalDeviceShaderDemoteToHelperInvocationFeatures demote_{
      VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SHADER_DEMOTE_TO_HELPER_INVOCATION_FEATURES};
  VkPhysicalDeviceShaderTerminateInvocationFeatures terminate_{
      VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SHADER_TERMINATE_INVOCATION_FEATURES};
  VkPhysicalDeviceShaderSubgroupExtendedTypesFeatures subgroup_types_{
      VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SHADER_SUBGROUP_EXTENDED_TYPES_FEATURES};
  VkPhysicalDeviceScalarBlockLayoutFeatures scalar_layout_{
      VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SCALAR_BLOCK_LAYOUT_FEATURES};
  VkPhysicalDeviceUniformBufferStandardLayoutFeatures standard_layout_{
      VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_UNIFORM_BUFFER_STANDARD_LAYOUT_FEATURES};
  std::vector<std::string> enabled_;
};

/// The float controls that the device has, by the names of their properties.
std::vector<std::string> float_controls(const vk_physical_device& gpu) {
  using Controls = VkPhysicalDeviceFloatControlsProperties;
  static constexpr std::pair<const char*, VkBool32 Controls::*> kFlags[] = {
      {"shaderSignedZeroInfNanPreserveFloat16", &Controls::shaderSignedZeroInfNanPreserveFloat16},
      {"shaderSignedZeroInfNanPreserveFloat32", &Controls::shaderSignedZeroInfNanPreserveFloat32},
      {"shaderSignedZeroInfNanPreserveFloat64", &Controls::shaderSignedZeroInfNanPreserveFloat64},
      {"shaderDenormPreserveFloat16", &Controls::shaderDenormPreserveFloat16},
      {"shaderDenormPreserveFloat32", &Controls::shaderDenormPreserveFloat32},
      {"shaderDenormPreserveFloat64", &Controls::shaderDenormPreserveFloat64},
      {"shaderDenormFlushToZeroFloat16", &Controls::shaderDenormFlushToZeroFloat16},
      {"shaderDenormFlushToZeroFloat32", &Controls::shaderDenormFlushToZeroFloat32},
      {"shaderDenormFlushToZeroFloat64", &Controls::shaderDenormFlushToZeroFloat64},
      {"shaderRoundingModeRTEFloat16", &Controls::shaderRoundingModeRTEFloat16},
      {"shaderRoundingModeRTEFloat32", &Controls::shaderRoundingModeRTEFloat32},
      {"shaderRoundingModeRTEFloat64", &Controls::shaderRoundingModeRTEFloat64},
      {"shaderRoundingModeRTZFloat16", &Controls::shaderRoundingModeRTZFloat16},
      {"shaderRoundingModeRTZFloat32", &Controls::shaderRoundingModeRTZFloat32},
      {"shaderRoundingModeRTZFloat64", &Controls::shaderRoundingModeRTZFloat64},
  };
  Controls controls{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FLOAT_CONTROLS_PROPERTIES};
  gpu.query_properties(&controls);
  std::vector<std::string> names;
  for (const auto& [name, flag] : kFlags) {
    if (controls.*flag) names.emplace_back(name);
  }
  return names;
}

/// What the device allows its SPIR-V modules to declare: every core feature that the GPU has is enabled.
ShaderSupport shader_support(const vk_physical_device& gpu, const NameList& extensions, const FeatureChain& chain) {
  ShaderSupport support;
  support.vulkan_minor = VK_API_VERSION_MINOR(std::min(gpu.instance.api_version(), gpu.properties.apiVersion));
  support.device_minor = VK_API_VERSION_MINOR(gpu.properties.apiVersion);
  support.spirv_1_4 = extensions.has(VK_KHR_SPIRV_1_4_EXTENSION_NAME);
  support.extensions.assign(extensions.data(), extensions.data() + extensions.count());
  for (const vk_device_feature& feature : gpu.features) {
    if (feature.minor == 0 && feature.value) support.features.emplace_back(feature.name);
  }
  support.features.insert(support.features.end(), chain.enabled().begin(), chain.enabled().end());
  if (support.vulkan_minor >= 1) {
    VkPhysicalDeviceSubgroupProperties subgroup{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SUBGROUP_PROPERTIES};
    gpu.query_properties(&subgroup);
    support.subgroup_operations = subgroup.supportedOperations;
    support.subgroup_stages = subgroup.supportedStages;
    support.quad_operations_in_all_stages = subgroup.quadOperationsInAllStages;
  }
  if (support.vulkan_minor >= 2 || extensions.has(VK_KHR_SHADER_FLOAT_CONTROLS_EXTENSION_NAME))
    support.properties = float_controls(gpu);
  return support;
}

}  // namespace

VkResult create_device(const vk_physical_device& gpu, QueueFamilies families,
                       std::span<const std::string> extra_extensions, const Report& report, VkDevice& device,
                       DeviceAbilities& abilities) {
  NameList extensions(gpu.extensions);
  for (const auto& [name, minor_version] : kWantedExtensions) {
    if (gpu.supports_version(1, minor_version)) extensions.add(name);
  }
  add_full_screen_extensions(gpu, extensions, report);
  for (const std::string& name : extra_extensions) extensions.add(name);
  const FeatureChain features(gpu, extensions);
  abilities = features.abilities();
  abilities.spirv_1_4 = extensions.has(VK_KHR_SPIRV_1_4_EXTENSION_NAME);
  abilities.shaders = shader_support(gpu, extensions, features);

  constexpr float kPriority = 0.0f;
  std::vector<VkDeviceQueueCreateInfo> queues;
  for (const uint32_t family : std::set{families.graphics, families.present}) {
    queues.push_back({.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO,
                      .queueFamilyIndex = family,
                      .queueCount = 1,
                      .pQueuePriorities = &kPriority});
  }
  const VkDeviceCreateInfo info{.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO,
                                .pNext = features.head(),
                                .queueCreateInfoCount = count_of(queues),
                                .pQueueCreateInfos = queues.data(),
                                .enabledExtensionCount = extensions.count(),
                                .ppEnabledExtensionNames = extensions.data()};
  return gpu.instance.vk().vkCreateDevice(gpu.handle, &info, nullptr, &device);
}

}  // namespace tvc::vulkan
