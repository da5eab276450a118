#pragma once

#include <vulkan/vulkan_core.h>

#include "core/render/shader_check/shader_check.h"

namespace tvc::vulkan {

/// What a device of these limits and features holds each SPIR-V module to, by the names of its limits.
spirv::Limits spirv_limits(const VkPhysicalDeviceLimits& limits, const VkPhysicalDeviceFeatures& features);

}  // namespace tvc::vulkan
