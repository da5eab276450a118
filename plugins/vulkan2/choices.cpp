#include "plugins/vulkan2/choices.h"

#include <algorithm>
#include <bit>

#include "core/render/render_window.h"
#include "plugins/vulkan2/common.h"

namespace tvc::vulkan {

std::optional<uint32_t> vk_memory_type_from_properties(const VkPhysicalDeviceMemoryProperties& memory,
                                                       uint32_t type_bits, VkMemoryPropertyFlags required,
                                                       VkMemoryPropertyFlags preferred) {
  for (const VkMemoryPropertyFlags wanted : {required | preferred, required}) {
    for (uint32_t i = 0; i < memory.memoryTypeCount; ++i) {
      if ((type_bits >> i & 1) && (memory.memoryTypes[i].propertyFlags & wanted) == wanted) return i;
    }
  }
  return std::nullopt;
}

QueueChoice choose_queue_families(std::span<const QueueFamily> families) {
  QueueChoice choice;
  for (uint32_t i = 0; i < families.size(); ++i) {
    if (families[i].graphics && families[i].presents) return {i, i};
    if (families[i].graphics && !choice.graphics) choice.graphics = i;
    if (families[i].presents && !choice.present) choice.present = i;
  }
  return choice;
}

uint32_t requested_samples(std::string_view mode) { return std::max(tvc::msaa_samples_of(mode), 1); }

VkSampleCountFlagBits usable_sample_count(const VkPhysicalDeviceLimits& limits, uint32_t requested) {
  const uint32_t offered =
      (limits.framebufferColorSampleCounts & limits.framebufferDepthSampleCounts) | VK_SAMPLE_COUNT_1_BIT;
  const uint32_t at_least = offered & ~(std::bit_ceil(std::clamp(requested, 1u, 64u)) - 1);
  return static_cast<VkSampleCountFlagBits>(at_least ? 1u << std::countr_zero(at_least) : std::bit_floor(offered));
}

VkSurfaceFormatKHR choose_surface_format(std::span<const VkSurfaceFormatKHR> formats) {
  if (formats.size() == 1 && formats[0].format == VK_FORMAT_UNDEFINED) {
    return {VK_FORMAT_R8G8B8A8_UNORM, formats[0].colorSpace};
  }
  for (const VkSurfaceFormatKHR& entry : formats) {
    if (entry.format == VK_FORMAT_B8G8R8A8_UNORM || entry.format == VK_FORMAT_R8G8B8A8_UNORM) return entry;
  }
  return formats[0];
}

VkPresentModeKHR choose_present_mode(std::span<const VkPresentModeKHR> modes, bool vsync, int setting) {
  const auto offered = [&](VkPresentModeKHR mode) { return std::ranges::find(modes, mode) != modes.end(); };
  if (vsync) return VK_PRESENT_MODE_FIFO_KHR;
  if (setting == 0 && offered(VK_PRESENT_MODE_IMMEDIATE_KHR)) return VK_PRESENT_MODE_IMMEDIATE_KHR;
  return offered(VK_PRESENT_MODE_MAILBOX_KHR) ? VK_PRESENT_MODE_MAILBOX_KHR : VK_PRESENT_MODE_FIFO_KHR;
}

uint32_t choose_image_count(const VkSurfaceCapabilitiesKHR& surface) {
  const uint32_t wanted = surface.minImageCount + 1;
  return surface.maxImageCount == 0 ? wanted : std::min(wanted, surface.maxImageCount);
}

VkExtent2D choose_extent(const VkSurfaceCapabilitiesKHR& surface, VkExtent2D window, bool full_screen) {
  if (surface.currentExtent.width != UINT32_MAX && surface.currentExtent.height != UINT32_MAX) {
    return surface.currentExtent;
  }
  if (full_screen) return surface.maxImageExtent;
  return {std::clamp(window.width, surface.minImageExtent.width, surface.maxImageExtent.width),
          std::clamp(window.height, surface.minImageExtent.height, surface.maxImageExtent.height)};
}

BindingTableLayout lay_out_binding_table(const VkPhysicalDeviceRayTracingPipelinePropertiesKHR& device,
                                         uint32_t ray_generation_count, uint32_t miss_count, uint32_t hit_count) {
  constexpr uint32_t kDefaultHandleAlignment = 32;
  const uint32_t handle_alignment =
      device.shaderGroupHandleAlignment != 0 ? device.shaderGroupHandleAlignment : kDefaultHandleAlignment;
  const VkDeviceSize stride = align_up(device.shaderGroupHandleSize, handle_alignment);
  const auto span = [&](uint32_t count) { return align_up(count * stride, device.shaderGroupBaseAlignment); };
  const VkDeviceSize miss_offset = span(ray_generation_count);
  const VkDeviceSize hit_offset = miss_offset + span(miss_count);
  return {.ray_generation = {0, stride, stride},
          .miss = {miss_offset, stride, miss_count * stride},
          .hit = {hit_offset, stride, hit_count * stride},
          .size = hit_offset + span(hit_count)};
}

}  // namespace tvc::vulkan
