#pragma once

// The members of the extension property structures by name, for the queries and the start-up report.

#include "plugins/vulkan2/physical_device.h"

namespace tvc::vulkan {

struct NamedValue {
  const char* name;
  uint64_t value;
};

using NamedValues = std::vector<NamedValue>;

/// Without the two work-group sizes, which are triples.
NamedValues named_values(const VkPhysicalDeviceMeshShaderPropertiesNV& properties);
NamedValues named_values(const VkPhysicalDevicePCIBusInfoPropertiesEXT& properties);
NamedValues named_values(const VkConformanceVersion& version);
NamedValues named_values(const VkPhysicalDeviceShaderCorePropertiesAMD& properties);
NamedValues named_values(const VkPhysicalDeviceRayTracingPipelinePropertiesKHR& properties);
NamedValues named_values(const VkPhysicalDeviceRayTracingPropertiesNV& properties);
/// The 64-bit and the 32-bit members.
NamedValues named_counts(const VkPhysicalDeviceAccelerationStructurePropertiesKHR& properties);
NamedValues named_values(const VkPhysicalDeviceAccelerationStructurePropertiesKHR& properties);

/// Writes the value called `name`, cut to the width of `out`. False for an unknown name or a null `out`.
template <typename T>
bool look_up(const NamedValues& values, std::string_view name, T* out) {
  const auto found = std::ranges::find(values, name, &NamedValue::name);
  if (found == values.end() || !out) return false;
  *out = static_cast<T>(found->value);
  return true;
}

}  // namespace tvc::vulkan
