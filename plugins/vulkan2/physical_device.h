#pragma once

#include <array>
#include <tuple>

#include "plugins/vulkan2/instance.h"

namespace tvc::vulkan {

/// A feature flag, named after its member of a Vulkan structure, and the Vulkan version that defines it.
struct vk_device_feature {
  const char* name;
  uint32_t value;
  uint32_t major;
  uint32_t minor;
};

/// How many values of which type a limit has. Scripts see these numbers.
enum class LimitType { kU32, kS32, kU64, kF32, kU32x3, kU32x2, kF32x2 };

/// A member of VkPhysicalDeviceLimits. It fills the first slots of its type; all others are 0.
struct vk_device_limit {
  const char* name;
  LimitType type;
  bool is_flags;  ///< A sample-count mask or a boolean, not an amount.
  std::tuple<std::array<uint32_t, 3>, std::array<int32_t, 3>, std::array<uint64_t, 3>, std::array<float, 3>> values{};

  template <typename T>
  std::array<T, 3>& slots() {
    return std::get<std::array<T, 3>>(values);
  }
  template <typename T>
  const std::array<T, 3>& slots() const {
    return std::get<std::array<T, 3>>(values);
  }
};

/// The property structures of device extensions. Each is zero if the device lacks its extension.
struct ExtensionProperties {
  VkPhysicalDeviceMeshShaderPropertiesNV mesh_shader{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MESH_SHADER_PROPERTIES_NV};
  VkPhysicalDevicePCIBusInfoPropertiesEXT pci_bus{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PCI_BUS_INFO_PROPERTIES_EXT};
  VkPhysicalDeviceDriverProperties driver{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DRIVER_PROPERTIES};
  VkPhysicalDeviceShaderCorePropertiesAMD shader_core{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SHADER_CORE_PROPERTIES_AMD};
  VkPhysicalDeviceRayTracingPipelinePropertiesKHR ray_pipeline{
      VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_RAY_TRACING_PIPELINE_PROPERTIES_KHR};
  VkPhysicalDeviceAccelerationStructurePropertiesKHR acceleration{
      VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ACCELERATION_STRUCTURE_PROPERTIES_KHR};
  VkPhysicalDeviceRayTracingPropertiesNV ray_tracing_nv{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_RAY_TRACING_PROPERTIES_NV};
};

/// What is known of one GPU without a logical device.
struct vk_physical_device {
  /// Reads everything but the extension properties, and reports it.
  vk_physical_device(const vk_instance& instance, VkPhysicalDevice handle, uint32_t index, const Report& report);

  /// Fills `extension_properties` and reports them.
  void read_extension_properties(const Report& report);

  bool supports_version(uint32_t major, uint32_t minor) const;
  bool offers(std::string_view extension) const { return contains(extensions, extension); }
  /// Whether images of this format with optimal tiling can do all of `features`.
  bool format_supports(VkFormat format, VkFormatFeatureFlags features) const;
  /// VK_FORMAT_UNDEFINED if there is none.
  VkFormat supported_depth_format() const;
  /// "NVIDIA", "AMD", "Intel" or "".
  const char* vendor_name() const;
  /// Major, minor, secondary and tertiary; zeros for other vendors.
  std::array<uint32_t, 4> nvidia_driver_version() const;
  /// Have the driver fill a chain of feature or property structures.
  void query_features(void* chain) const;
  void query_properties(void* chain) const;

  const vk_instance& instance;
  const VkPhysicalDevice handle;
  const uint32_t index;
  VkPhysicalDeviceProperties properties{};
  VkPhysicalDeviceFeatures core_features{};
  VkPhysicalDeviceMemoryProperties memory{};
  std::string api_version_text;
  std::vector<uint32_t> heap_megabytes;
  std::vector<std::string> extensions;
  std::vector<std::string> layers;
  std::vector<vk_device_feature> features;
  std::vector<vk_device_limit> limits;
  ExtensionProperties extension_properties;
};

/// The instance's devices in the driver's order; none if it cannot list them.
std::vector<std::unique_ptr<vk_physical_device>> enumerate_physical_devices(const vk_instance& instance,
                                                                            const Report& report);

/// The core features first, then those of each later version that the device has.
std::vector<vk_device_feature> list_features(const vk_physical_device& device);
std::vector<vk_device_limit> list_limits(const VkPhysicalDeviceLimits& limits);

/// The name of a VkDriverId, or null for one that is newer than the plug-in.
const char* driver_name(uint32_t driver_id);

}  // namespace tvc::vulkan
