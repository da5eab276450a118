#pragma once

#include <span>
#include <string>

#include <vulkan/vulkan_core.h>

namespace tvc::vulkan {

/// Why a device of these `limits` would not lay out `bindings`, or an empty text: it bounds the descriptors of each
/// kind that one stage sees, and that one set holds.
std::string beyond_limits(const VkPhysicalDeviceLimits& limits, std::span<const VkDescriptorSetLayoutBinding> bindings);

}  // namespace tvc::vulkan
