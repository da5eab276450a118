#pragma once

// Decisions that depend only on what a device or a surface reports. They make no Vulkan call, so they can be
// tested against the tables of hardware that is not at hand.

#include <vulkan/vulkan_core.h>

#include <optional>
#include <span>
#include <string_view>

namespace tvc::vulkan {

/// The first memory type among `type_bits` that has the `required` and the `preferred` properties, or else the
/// first that has the required ones.
std::optional<uint32_t> vk_memory_type_from_properties(const VkPhysicalDeviceMemoryProperties& memory,
                                                       uint32_t type_bits, VkMemoryPropertyFlags required,
                                                       VkMemoryPropertyFlags preferred = 0);

struct QueueFamily {
  bool graphics = false;
  bool presents = false;
};

struct QueueChoice {
  std::optional<uint32_t> graphics;
  std::optional<uint32_t> present;
};

/// One family that does both if there is one, or else the first of each kind.
QueueChoice choose_queue_families(std::span<const QueueFamily> families);

/// The samples that a window's MSAA mode ("4X MSAA") asks for; 1 for any other text.
uint32_t requested_samples(std::string_view mode);

/// The sample count nearest to `requested` that both colour and depth attachments can have: the fewest at or above
/// it, or where there is none, the most below it.
VkSampleCountFlagBits usable_sample_count(const VkPhysicalDeviceLimits& limits, uint32_t requested);

/// The first 8-bit UNORM format on offer, or else the first format. `formats` is not empty.
VkSurfaceFormatKHR choose_surface_format(std::span<const VkSurfaceFormatKHR> formats);

/// FIFO with vsync. Without: IMMEDIATE (only for `setting` 0), MAILBOX or FIFO, the first that is on offer.
VkPresentModeKHR choose_present_mode(std::span<const VkPresentModeKHR> modes, bool vsync, int setting);

/// One image more than the surface's minimum, if it allows that.
uint32_t choose_image_count(const VkSurfaceCapabilitiesKHR& surface);

/// The surface's own size if it has one; otherwise the window's, or the largest for a full screen.
VkExtent2D choose_extent(const VkSurfaceCapabilitiesKHR& surface, VkExtent2D window, bool full_screen);

/// Where the shader-group handles go in a shader binding table. The regions' addresses are offsets into it.
struct BindingTableLayout {
  VkStridedDeviceAddressRegionKHR ray_generation;
  VkStridedDeviceAddressRegionKHR miss;
  VkStridedDeviceAddressRegionKHR hit;
  VkDeviceSize size;
};

/// The ray-generation region spans only the first of its handles, which is all that a dispatch may name.
BindingTableLayout lay_out_binding_table(const VkPhysicalDeviceRayTracingPipelinePropertiesKHR& device,
                                         uint32_t ray_generation_count, uint32_t miss_count, uint32_t hit_count);

}  // namespace tvc::vulkan
