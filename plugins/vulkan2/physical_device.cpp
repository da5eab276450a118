#include "plugins/vulkan2/physical_device.h"

#include "plugins/vulkan2/vulkan_1_4.h"

namespace tvc::vulkan {
namespace {

constexpr uint32_t kVendorNvidia = 0x10DE;
constexpr std::pair<uint32_t, const char*> kVendors[] = {{kVendorNvidia, "NVIDIA"}, {0x1002, "AMD"}, {0x8086, "Intel"}};

/// By VkPhysicalDeviceType.
constexpr const char* kDeviceTypes[] = {"OTHER", "INTEGRATED_GPU", "DISCRETE_GPU", "VIRTUAL_GPU", "CPU"};

constexpr VkFormat kDepthFormats[] = {VK_FORMAT_D24_UNORM_S8_UINT, VK_FORMAT_D32_SFLOAT_S8_UINT, VK_FORMAT_D32_SFLOAT,
                                      VK_FORMAT_D16_UNORM_S8_UINT, VK_FORMAT_D16_UNORM};

void report_device_groups(const vk_instance& instance, const Report& report) {
  if (!contains(instance.extensions(), VK_KHR_DEVICE_GROUP_CREATION_EXTENSION_NAME)) {
    report.feature("VK_KHR_device_group_creation not supported.");
    return;
  }
  const auto list_groups = instance.vk().vkEnumeratePhysicalDeviceGroupsKHR;
  if (!list_groups) return;  // Nobody enabled the extension.
  report.log.tracef("VK_KHR_device_group_creation supported.");
  uint32_t count = 0;
  list_groups(instance.handle(), &count, nullptr);
  report.feature("PhysicalDeviceGroupCount: %d", count);
  std::vector<VkPhysicalDeviceGroupProperties> groups(count, {VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_GROUP_PROPERTIES});
  if (count == 0 || list_groups(instance.handle(), &count, groups.data()) != VK_SUCCESS) return;
  for (uint32_t i = 0; i < count; ++i) {
    report.feature("- PhysicalDeviceGroup[%d]:", i);
    report.feature("  -- physicalDeviceCount: %d", groups[i].physicalDeviceCount);
    for (uint32_t k = 0; k < groups[i].physicalDeviceCount; ++k) {
      report.feature("  ---- physicalDevices[%d] pointer: 0x%08lX", k,
                     reinterpret_cast<uintptr_t>(groups[i].physicalDevices[k]));
    }
  }
}

void report_identity(const vk_physical_device& device, const Report& report) {
  const VkPhysicalDeviceProperties& properties = device.properties;
  report.log.tracef("[ GPU %d ]--------------------------------------", device.index);
  report.log.tracef("- name: %s", properties.deviceName);
  report.log.tracef("- PCI-ID: %04X-%04X", properties.vendorID, properties.deviceID);
  report.feature("- Raw driver version: %u", properties.driverVersion);
  if (properties.vendorID == kVendorNvidia) {
    const auto [major, minor, secondary, tertiary] = device.nvidia_driver_version();
    report.log.tracef("- NVIDIA driver version: %d.%d_%d.%d", major, minor, secondary, tertiary);
  }
  report.log.tracef("- Vulkan API version: %s", device.api_version_text.c_str());
  if (properties.deviceType < std::size(kDeviceTypes)) {
    report.feature("- Device type: VK_PHYSICAL_DEVICE_TYPE_%s", kDeviceTypes[properties.deviceType]);
  }
}

void read_memory(vk_physical_device& device, const Report& report) {
  constexpr VkDeviceSize kMegabyte = 1 << 20;
  device.instance.vk().vkGetPhysicalDeviceMemoryProperties(device.handle, &device.memory);
  report.detail("- Memory heap count: %u", device.memory.memoryHeapCount);
  for (uint32_t i = 0; i < device.memory.memoryHeapCount; ++i) {
    device.heap_megabytes.push_back(static_cast<uint32_t>(device.memory.memoryHeaps[i].size / kMegabyte));
    report.detail("\t\theap %u - size: %u MB", i, device.heap_megabytes.back());
  }
}

void read_extensions(vk_physical_device& device, const Report& report) {
  const auto list = enumerate<VkExtensionProperties>(device.instance.vk().vkEnumerateDeviceExtensionProperties,
                                                     device.handle, nullptr);
  if (list.result != VK_SUCCESS) {
    report.log.tracef_error("unable to %s the device extensions.", list.counted ? "read" : "list");
  } else if (!list.items.empty() || report.details) {
    report.log.tracef("- Device extensions: %u", count_of(list.items));
  }
  for (const VkExtensionProperties& extension : list.items) {
    device.extensions.emplace_back(extension.extensionName);
    report.detail("\t\t%u/ %s (spec version: %d)", count_of(device.extensions), extension.extensionName,
                  extension.specVersion);
  }
}

void read_layers(vk_physical_device& device, const Report& report) {
  const auto list = enumerate<VkLayerProperties>(device.instance.vk().vkEnumerateDeviceLayerProperties, device.handle);
  if (list.result != VK_SUCCESS) {
    report.log.tracef_error("unable to %s the device layers.", list.counted ? "read" : "list");
  } else {
    report.detail("- Device layers: %u", count_of(list.items));
  }
  for (const VkLayerProperties& layer : list.items) {
    device.layers.emplace_back(layer.layerName);
    report.detail("\t\t%u/ %s (spec version: %s)", count_of(device.layers), layer.layerName,
                  version_text(layer.specVersion).c_str());
  }
}

/// Up to 1.3 the values come from the single structures: the default 1.1 instance may not ask for the gathered ones.
void report_version_properties(const vk_physical_device& device, Plugin& log) {
  if (device.supports_version(1, 2)) {
    VkPhysicalDeviceDriverProperties driver{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DRIVER_PROPERTIES};
    VkPhysicalDeviceMaintenance3Properties sets{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MAINTENANCE_3_PROPERTIES, &driver};
    VkPhysicalDeviceSubgroupProperties subgroup{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_SUBGROUP_PROPERTIES, &sets};
    device.query_properties(&subgroup);
    log.tracef("- Vulkan 1.1 properties (partial):");
    log.tracef("\tsubgroupSize: %d", subgroup.subgroupSize);
    log.tracef("\tmaxPerSetDescriptors: %d", sets.maxPerSetDescriptors);
    log.tracef("- Vulkan 1.2 properties (partial):");
    log.tracef("\tdriverName: %s", driver.driverName);
    log.tracef("\tdriverInfo: %s", driver.driverInfo);
  }
  if (device.supports_version(1, 3)) {
    VkPhysicalDeviceMaintenance4Properties buffers{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MAINTENANCE_4_PROPERTIES};
    device.query_properties(&buffers);
    log.tracef("- Vulkan 1.3 properties (partial):");
    log.tracef("\tmaxBufferSize: %lu", buffers.maxBufferSize);
  }
  if (device.supports_version(1, 4)) {
    Vulkan14Properties v14;
    device.query_properties(&v14);
    log.tracef("- Vulkan 1.4 properties (partial):");
    log.tracef("\tlineSubPixelPrecisionBits: %d", v14.lineSubPixelPrecisionBits);
    log.tracef("\tmaxVertexAttribDivisor: %d", v14.maxVertexAttribDivisor);
    log.tracef("\tmaxPushDescriptors: %d", v14.maxPushDescriptors);
    log.tracef("\tpolygonModePointSize: %s", v14.polygonModePointSize ? "true" : "false");
  }
}

}  // namespace

vk_physical_device::vk_physical_device(const vk_instance& instance, VkPhysicalDevice handle, uint32_t index,
                                       const Report& report)
    : instance(instance), handle(handle), index(index) {
  instance.vk().vkGetPhysicalDeviceProperties(handle, &properties);
  instance.vk().vkGetPhysicalDeviceFeatures(handle, &core_features);
  api_version_text = version_text(properties.apiVersion);
  report_identity(*this, report);
  read_memory(*this, report);
  read_extensions(*this, report);
  read_layers(*this, report);
  features = list_features(*this);
  limits = list_limits(properties.limits);
  if (report.features) report_version_properties(*this, report.log);
}

bool vk_physical_device::supports_version(uint32_t major, uint32_t minor) const {
  return std::pair(VK_API_VERSION_MAJOR(properties.apiVersion), VK_API_VERSION_MINOR(properties.apiVersion)) >=
         std::pair(major, minor);
}

bool vk_physical_device::format_supports(VkFormat format, VkFormatFeatureFlags wanted) const {
  VkFormatProperties support{};
  instance.vk().vkGetPhysicalDeviceFormatProperties(handle, format, &support);
  return (support.optimalTilingFeatures & wanted) == wanted;
}

VkFormat vk_physical_device::supported_depth_format() const {
  for (const VkFormat format : kDepthFormats) {
    if (format_supports(format, VK_FORMAT_FEATURE_DEPTH_STENCIL_ATTACHMENT_BIT)) return format;
  }
  return VK_FORMAT_UNDEFINED;
}

const char* vk_physical_device::vendor_name() const {
  for (const auto& [id, name] : kVendors) {
    if (id == properties.vendorID) return name;
  }
  return "";
}

std::array<uint32_t, 4> vk_physical_device::nvidia_driver_version() const {
  if (properties.vendorID != kVendorNvidia) return {};
  const uint32_t raw = properties.driverVersion;  // 10, 8, 8 and 6 bits
  return {raw >> 22, raw >> 14 & 0xFF, raw >> 6 & 0xFF, raw & 0x3F};
}

void vk_physical_device::query_features(void* chain) const {
  VkPhysicalDeviceFeatures2 head{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_FEATURES_2, chain};
  instance.vk().vkGetPhysicalDeviceFeatures2(handle, &head);
}

void vk_physical_device::query_properties(void* chain) const {
  VkPhysicalDeviceProperties2 head{VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2, chain};
  instance.vk().vkGetPhysicalDeviceProperties2(handle, &head);
}

std::vector<std::unique_ptr<vk_physical_device>> enumerate_physical_devices(const vk_instance& instance,
                                                                            const Report& report) {
  std::vector<std::unique_ptr<vk_physical_device>> devices;
  const auto handles = enumerate<VkPhysicalDevice>(instance.vk().vkEnumeratePhysicalDevices, instance.handle()).items;
  if (handles.empty()) return devices;
  report_device_groups(instance, report);
  report.feature("# Vulkan devices: %u", count_of(handles));
  for (const VkPhysicalDevice handle : handles) {
    devices.push_back(std::make_unique<vk_physical_device>(instance, handle, count_of(devices), report));
  }
  return devices;
}

}  // namespace tvc::vulkan
