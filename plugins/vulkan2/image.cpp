#include "plugins/vulkan2/image.h"

#include <cstring>

namespace tvc::vulkan {
namespace {

constexpr VkImageLayout kSource = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
constexpr VkImageLayout kDestination = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;

VkImageAspectFlags aspects_of(VkFormat format) {
  switch (format) {
    case VK_FORMAT_D16_UNORM:
    case VK_FORMAT_D32_SFLOAT:
      return VK_IMAGE_ASPECT_DEPTH_BIT;
    case VK_FORMAT_D16_UNORM_S8_UINT:
    case VK_FORMAT_D24_UNORM_S8_UINT:
    case VK_FORMAT_D32_SFLOAT_S8_UINT:
      return VK_IMAGE_ASPECT_DEPTH_BIT | VK_IMAGE_ASPECT_STENCIL_BIT;
    default:
      return VK_IMAGE_ASPECT_COLOR_BIT;
  }
}

VkImageSubresourceLayers color_level(uint32_t level, uint32_t layers = 1) {
  return {VK_IMAGE_ASPECT_COLOR_BIT, level, 0, layers};
}

VkOffset3D far_corner(VkExtent2D extent, uint32_t level = 0) {
  return {static_cast<int32_t>(std::max(extent.width >> level, 1u)),
          static_cast<int32_t>(std::max(extent.height >> level, 1u)), 1};
}

bool fits(const ImageSpec& spec, const VkPhysicalDeviceLimits& limits) {
  const auto [shorter, longer] = std::minmax(spec.extent.width, spec.extent.height);
  return shorter > 0 && longer <= limits.maxImageDimension2D && spec.array_layers <= limits.maxImageArrayLayers;
}

template <typename Channel>
void repack(const void* source, size_t source_channels, void* destination, size_t destination_channels, size_t count,
            Channel opaque) {
  const auto* from = static_cast<const Channel*>(source);
  auto* to = static_cast<Channel*>(destination);
  for (size_t i = 0; i < count; ++i, from += source_channels, to += destination_channels) {
    to[0] = from[0], to[1] = from[1], to[2] = from[2];
    if (destination_channels == 4) to[3] = opaque;
  }
}

void repack(const void* source, size_t source_channels, void* destination, size_t destination_channels, size_t count,
            PixelLayout layout) {
  if (layout.channels != 3) {
    std::memcpy(destination, source, count * layout.size());
  } else if (layout.is_float) {
    repack<float>(source, source_channels, destination, destination_channels, count, 1.0f);
  } else {
    repack<uint8_t>(source, source_channels, destination, destination_channels, count, UINT8_MAX);
  }
}

}  // namespace

void widen_pixels(const void* source, void* destination, size_t count, PixelLayout layout) {
  repack(source, 3, destination, 4, count, layout);
}

void narrow_pixels(const void* source, void* destination, size_t count, PixelLayout layout) {
  repack(source, 4, destination, 3, count, layout);
}

size_t stored_pixel_size(PixelLayout layout) {
  if (layout.channels == 0 || layout.channels == 3) layout.channels = 4;
  return layout.size();
}

Access access_of(VkImageLayout layout) {
  switch (layout) {
    case VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL:
      return {VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT,
              VK_ACCESS_COLOR_ATTACHMENT_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT};
    case kSource:
      return {VK_PIPELINE_STAGE_TRANSFER_BIT, VK_ACCESS_TRANSFER_READ_BIT};
    case kDestination:
      return {VK_PIPELINE_STAGE_TRANSFER_BIT, VK_ACCESS_TRANSFER_WRITE_BIT};
    case VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL:
    case VK_IMAGE_LAYOUT_DEPTH_STENCIL_READ_ONLY_OPTIMAL:
      return {VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_ACCESS_SHADER_READ_BIT};
    default:
      return {VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT};
  }
}

std::shared_ptr<DeviceImage> DeviceImage::create(vk_logical_device& device, const ImageSpec& spec, Failure& failure) {
  const DeviceCommands& vk = device.vk;
  auto made = std::make_shared<DeviceImage>(device, spec);
  const VkImageCreateInfo info{.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO,
                               .imageType = VK_IMAGE_TYPE_2D,
                               .format = spec.format,
                               .extent = {spec.extent.width, spec.extent.height, 1},
                               .mipLevels = spec.levels,
                               .arrayLayers = made->layers(),
                               .samples = spec.samples,
                               .tiling = VK_IMAGE_TILING_OPTIMAL,
                               .usage = spec.usage};
  const VkResult created = fits(spec, device.gpu.properties.limits)
                               ? device.create(vk.vkCreateImage, vk.vkDestroyImage, info, made->owned_image_)
                               : VK_ERROR_FORMAT_NOT_SUPPORTED;
  if (!failure.passed(Failure::kCreate, created)) return nullptr;
  made->image_ = made->owned_image_.get();

  VkMemoryRequirements needs{};
  vk.vkGetImageMemoryRequirements(device.handle(), made->image_, &needs);
  made->memory_size_ = needs.size;
  const bool complete =
      allocate_memory(device, needs, MemoryUse::kDevice, false, made->memory_, failure) &&
      failure.passed(Failure::kBind, vk.vkBindImageMemory(device.handle(), made->image_, made->memory_.get(), 0)) &&
      made->create_view(failure);
  return complete ? made : nullptr;
}

std::shared_ptr<DeviceImage> DeviceImage::create_cleared(vk_logical_device& device, const ImageSpec& spec,
                                                         VkImageLayout resting, Failure& failure) {
  auto made = create(device, spec, failure);
  if (!made) return nullptr;
  made->resting = resting;
  return failure.passed(Failure::kFill, made->clear()) ? made : nullptr;
}

std::shared_ptr<DeviceImage> DeviceImage::wrap(vk_logical_device& device, VkImage image, const ImageSpec& spec,
                                               Failure& failure) {
  auto made = std::make_shared<DeviceImage>(device, spec);
  made->image_ = image;
  made->resting = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR;
  return made->create_view(failure) ? made : nullptr;
}

bool DeviceImage::create_view(Failure& failure) {
  constexpr VkImageUsageFlags kTransfers = VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
  if ((spec_.usage & ~kTransfers) == 0) return true;
  VkImageViewCreateInfo info{.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO,
                             .image = image_,
                             .viewType = spec_.array_layers > 0 ? VK_IMAGE_VIEW_TYPE_2D_ARRAY : VK_IMAGE_VIEW_TYPE_2D,
                             .format = spec_.format,
                             .subresourceRange = whole()};
  info.subresourceRange.aspectMask &= ~VK_IMAGE_ASPECT_STENCIL_BIT;
  return failure.passed(Failure::kView,
                        device_.create(device_.vk.vkCreateImageView, device_.vk.vkDestroyImageView, info, view_));
}

VkImageSubresourceRange DeviceImage::whole() const { return {aspects_of(spec_.format), 0, spec_.levels, 0, layers()}; }

void DeviceImage::barrier(VkCommandBuffer commands, VkImageLayout from, VkImageLayout to) const {
  barrier(commands, from, to, access_of(from), access_of(to));
}

void DeviceImage::barrier(VkCommandBuffer commands, VkImageLayout from, VkImageLayout to, Access before,
                          Access after) const {
  barrier(commands, from, to, before, after, whole());
}

void DeviceImage::barrier(VkCommandBuffer commands, VkImageLayout from, VkImageLayout to, Access before, Access after,
                          const VkImageSubresourceRange& range) const {
  const VkImageMemoryBarrier barrier{VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER,
                                     nullptr,
                                     before.mask,
                                     after.mask,
                                     from,
                                     to,
                                     VK_QUEUE_FAMILY_IGNORED,
                                     VK_QUEUE_FAMILY_IGNORED,
                                     image_,
                                     range};
  device_.vk.vkCmdPipelineBarrier(commands, before.stages, after.stages, 0, 0, nullptr, 0, nullptr, 1, &barrier);
}

void DeviceImage::transition(VkCommandBuffer commands, VkImageLayout to) {
  barrier(commands, std::exchange(layout, to), to);
}

/// Follows a write to level 0: makes each further level from the one before it, and rests the image.
void DeviceImage::finish_writing(VkCommandBuffer commands) {
  if (spec_.levels > 1) {
    for (uint32_t level = 0; level < spec_.levels; ++level) {
      if (level > 0) {
        const VkImageBlit blit{color_level(level - 1),
                               {{}, far_corner(spec_.extent, level - 1)},
                               color_level(level),
                               {{}, far_corner(spec_.extent, level)}};
        device_.vk.vkCmdBlitImage(commands, image_, kSource, image_, kDestination, 1, &blit, VK_FILTER_LINEAR);
      }
      barrier(commands, kDestination, kSource, access_of(kDestination), access_of(kSource),
              {VK_IMAGE_ASPECT_COLOR_BIT, level, 1, 0, 1});
    }
    layout = kSource;
  }
  transition(commands, resting);
}

bool DeviceImage::record_copy_from(VkCommandBuffer commands, DeviceImage& source) {
  if (&source == this) return true;
  const bool converts = source.spec_.format != spec_.format;
  if (aspects_of(spec_.format) != VK_IMAGE_ASPECT_COLOR_BIT) return false;
  if (converts && !(device_.gpu.format_supports(source.spec_.format, VK_FORMAT_FEATURE_BLIT_SRC_BIT) &&
                    device_.gpu.format_supports(spec_.format, VK_FORMAT_FEATURE_BLIT_DST_BIT))) {
    return false;
  }
  const VkExtent2D common{std::min(spec_.extent.width, source.spec_.extent.width),
                          std::min(spec_.extent.height, source.spec_.extent.height)};
  source.transition(commands, kSource);
  transition(commands, kDestination);
  if (converts) {
    const VkImageBlit blit{color_level(0), {{}, far_corner(common)}, color_level(0), {{}, far_corner(common)}};
    device_.vk.vkCmdBlitImage(commands, source.image_, kSource, image_, kDestination, 1, &blit, VK_FILTER_NEAREST);
  } else {
    const VkImageCopy copy{color_level(0), {}, color_level(0), {}, {common.width, common.height, 1}};
    device_.vk.vkCmdCopyImage(commands, source.image_, kSource, image_, kDestination, 1, &copy);
  }
  source.transition(commands, source.resting);
  finish_writing(commands);
  return true;
}

bool DeviceImage::copy_from(DeviceImage& source) {
  bool recorded = false;
  return &source.device_ == &device_ &&
         device_.run_once([&](VkCommandBuffer commands) { recorded = record_copy_from(commands, source); }) ==
             VK_SUCCESS &&
         recorded;
}

VkResult DeviceImage::clear() {
  return device_.run_once([&](VkCommandBuffer commands) {
    const VkImageSubresourceRange range = whole();
    transition(commands, kDestination);
    if (range.aspectMask == VK_IMAGE_ASPECT_COLOR_BIT) {
      constexpr VkClearColorValue kZero{};
      device_.vk.vkCmdClearColorImage(commands, image_, kDestination, &kZero, 1, &range);
    } else {
      constexpr VkClearDepthStencilValue kFar{1.0f, 0};
      device_.vk.vkCmdClearDepthStencilImage(commands, image_, kDestination, &kFar, 1, &range);
    }
    transition(commands, resting);
  });
}

VkResult DeviceImage::write(const vk_buffer_memory& pixels) {
  return device_.run_once([&](VkCommandBuffer commands) {
    const VkBufferImageCopy copy{.imageSubresource = color_level(0, layers()),
                                 .imageExtent = {spec_.extent.width, spec_.extent.height, 1}};
    transition(commands, kDestination);
    device_.vk.vkCmdCopyBufferToImage(commands, pixels.buffer.get(), image_, kDestination, 1, &copy);
    finish_writing(commands);
  });
}

VkResult DeviceImage::read(const vk_buffer_memory& pixels) {
  if (aspects_of(spec_.format) != VK_IMAGE_ASPECT_COLOR_BIT) return VK_ERROR_FORMAT_NOT_SUPPORTED;
  return device_.run_once([&](VkCommandBuffer commands) {
    const VkBufferImageCopy copy{.imageSubresource = color_level(0),
                                 .imageExtent = {spec_.extent.width, spec_.extent.height, 1}};
    transition(commands, kSource);
    device_.vk.vkCmdCopyImageToBuffer(commands, image_, kSource, pixels.buffer.get(), 1, &copy);
    transition(commands, resting);
  });
}

bool DeviceImage::read_rgba8(std::shared_ptr<vk_buffer_memory>& pixels) {
  Failure failure;
  const bool is_rgba = spec_.format == VK_FORMAT_R8G8B8A8_UNORM || spec_.format == VK_FORMAT_R8G8B8A8_SRGB;
  const bool is_bgra = spec_.format == VK_FORMAT_B8G8R8A8_UNORM || spec_.format == VK_FORMAT_B8G8R8A8_SRGB;
  if (!is_rgba && !is_bgra) {
    const auto converted = create(device_, {.extent = spec_.extent}, failure);
    if (converted) converted->resting = kSource;
    return converted && converted->copy_from(*this) && converted->read_rgba8(pixels);
  }
  const size_t size = size_t{4} * spec_.extent.width * spec_.extent.height;
  if (!pixels || pixels->size < size) {
    pixels = vk_buffer_memory::create(device_, size, VK_BUFFER_USAGE_TRANSFER_DST_BIT, MemoryUse::kHostReads, failure);
  }
  if (!pixels || read(*pixels) != VK_SUCCESS) return false;
  if (is_bgra) {
    for (std::byte *pixel = pixels->mapped, *end = pixel + size; pixel != end; pixel += 4)
      std::swap(pixel[0], pixel[2]);
  }
  return true;
}

VkResult DeviceImage::rest() {
  if (layout == resting) return VK_SUCCESS;
  return device_.run_once([&](VkCommandBuffer commands) { transition(commands, resting); });
}

}  // namespace tvc::vulkan
