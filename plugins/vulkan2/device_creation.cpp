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

/// The feature structures of the enabled extensions. They are valid under every API version, unlike the
/// Vulkan 1.2 structure that gathers some of them, which the default 1.1 instance may not use.
class FeatureChain {
 public:
  FeatureChain(const vk_physical_device& gpu, const NameList& extensions)
      : head_{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2} {
    head_.features = gpu.core_features;
    // Switches `wanted` on, as far as the GPU has them, and everything else off.
    const auto enable = [&](const char* extension, auto& features, auto... wanted) {
      if (!extensions.has(extension)) return;
      auto supported = features;
      gpu.query_features(&supported);
      ((features.*wanted = supported.*wanted), ...);
      features.pNext = std::exchange(head_.pNext, &features);
    };
    using Indexing = VkPhysicalDeviceDescriptorIndexingFeatures;
    enable(VK_NV_MESH_SHADER_EXTENSION_NAME, mesh_, &decltype(mesh_)::taskShader, &decltype(mesh_)::meshShader);
    enable(VK_KHR_BUFFER_DEVICE_ADDRESS_EXTENSION_NAME, addresses_, &decltype(addresses_)::bufferDeviceAddress);
    enable(VK_EXT_DESCRIPTOR_INDEXING_EXTENSION_NAME, indexing_, &Indexing::runtimeDescriptorArray,
           &Indexing::shaderSampledImageArrayNonUniformIndexing, &Indexing::shaderStorageBufferArrayNonUniformIndexing);
    enable(VK_KHR_RAY_TRACING_PIPELINE_EXTENSION_NAME, rays_, &decltype(rays_)::rayTracingPipeline);
    enable(VK_KHR_ACCELERATION_STRUCTURE_EXTENSION_NAME, acceleration_,
           &decltype(acceleration_)::accelerationStructure);
    enable(VK_KHR_DYNAMIC_RENDERING_EXTENSION_NAME, rendering_, &decltype(rendering_)::dynamicRendering);
    enable(VK_EXT_EXTENDED_DYNAMIC_STATE_3_EXTENSION_NAME, dynamic_state_,
           &decltype(dynamic_state_)::extendedDynamicState3PolygonMode);
  }
  FeatureChain(const FeatureChain&) = delete;

  const void* head() const { return &head_; }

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
};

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
