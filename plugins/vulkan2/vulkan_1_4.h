#pragma once

// The little that the plug-in needs from headers newer than the 1.3.239 it is built with. The declarations
// have names of their own, so they compile with any header version.

#include <vulkan/vulkan_core.h>

namespace tvc::vulkan {

inline constexpr uint32_t kApiVersion14 = VK_MAKE_API_VERSION(0, 1, 4, 0);
inline constexpr auto kVulkan14FeaturesType = static_cast<VkStructureType>(55);

/// VkPhysicalDeviceVulkan14Properties
struct Vulkan14Properties {
  VkStructureType sType = static_cast<VkStructureType>(56);
  void* pNext = nullptr;
  uint32_t lineSubPixelPrecisionBits = 0;
  uint32_t maxVertexAttribDivisor = 0;
  VkBool32 supportsNonZeroFirstInstance = VK_FALSE;
  uint32_t maxPushDescriptors = 0;
  VkBool32 unread_flags[5] = {};
  VkBool32 polygonModePointSize = VK_FALSE;
  /// The rest. Zeros make its two layout lists empty, so the driver writes nothing through them.
  uint64_t unread_tail[11] = {};
};

#ifdef VK_API_VERSION_1_4
static_assert(sizeof(Vulkan14Properties) >= sizeof(VkPhysicalDeviceVulkan14Properties));
static_assert(offsetof(Vulkan14Properties, polygonModePointSize) ==
              offsetof(VkPhysicalDeviceVulkan14Properties, polygonModePointSize));
#endif

inline constexpr char kLayerSettingsExtension[] = "VK_EXT_layer_settings";

/// VkLayerSettingEXT, of the type VK_LAYER_SETTING_TYPE_BOOL32_EXT.
struct BoolLayerSetting {
  const char* pLayerName;
  const char* pSettingName;
  int32_t type = 0;
  uint32_t valueCount = 1;
  const VkBool32* pValues;
};

/// VkLayerSettingsCreateInfoEXT
struct LayerSettingsCreateInfo {
  VkStructureType sType = static_cast<VkStructureType>(1000496000);
  const void* pNext = nullptr;
  uint32_t settingCount = 1;
  const BoolLayerSetting* pSettings;
};

}  // namespace tvc::vulkan
