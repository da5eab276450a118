#pragma once

#include "plugins/vulkan2/buffer.h"

namespace tvc::vulkan {

struct ImageSpec {
  VkFormat format = VK_FORMAT_R8G8B8A8_UNORM;
  VkExtent2D extent{};
  VkImageUsageFlags usage = VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
  uint32_t levels = 1;
  uint32_t array_layers = 0;  ///< 0 for a plain 2D image.
  VkSampleCountFlagBits samples = VK_SAMPLE_COUNT_1_BIT;
};

/// One side of a barrier.
struct Access {
  VkPipelineStageFlags stages;
  VkAccessFlags mask;
};

/// What an image in this layout is used for.
Access access_of(VkImageLayout layout);

/// A 2D image or array in device memory, its view, and the layout that all of it is in.
///
/// Pixels go in and out through packed buffers, so no row pitch is involved. The operations that take a command
/// buffer track the layout as they record, and so belong in buffers that are submitted next.
class DeviceImage {
 public:
  /// The contents are undefined. Null on failure, which includes a size beyond the GPU's limits.
  static std::shared_ptr<DeviceImage> create(vk_logical_device& device, const ImageSpec& spec, Failure& failure);
  /// As `create`, then cleared and put into the layout `resting`.
  static std::shared_ptr<DeviceImage> create_cleared(vk_logical_device& device, const ImageSpec& spec,
                                                     VkImageLayout resting, Failure& failure);
  /// Borrows a swapchain's image.
  static std::shared_ptr<DeviceImage> wrap(vk_logical_device& device, VkImage image, const ImageSpec& spec,
                                           Failure& failure);

  DeviceImage(vk_logical_device& device, const ImageSpec& spec) : device_(device), spec_(spec) {}

  vk_logical_device& device() const { return device_; }
  const ImageSpec& spec() const { return spec_; }
  /// Of a depth image, the depth aspect only: that is what shaders can sample, and framebuffers ignore the aspect.
  VkImageView view() const { return view_.get(); }
  VkDeviceSize memory_size() const { return memory_size_; }

  /// Records a barrier between two layouts, and leaves `layout` alone.
  void barrier(VkCommandBuffer commands, VkImageLayout from, VkImageLayout to) const;
  void barrier(VkCommandBuffer commands, VkImageLayout from, VkImageLayout to, Access before, Access after) const;
  void transition(VkCommandBuffer commands, VkImageLayout to);

  /// Records a copy of the area that both images have, converting the format if need be. Both end up resting.
  /// False, with nothing recorded, if the GPU cannot convert.
  bool record_copy_from(VkCommandBuffer commands, DeviceImage& source);

  // These wait for the GPU. Level 0 is what is copied; the other levels are made from it.

  bool copy_from(DeviceImage& source);
  VkResult clear();
  /// `pixels` holds every layer, packed.
  VkResult write(const vk_buffer_memory& pixels);
  /// Reads layer 0, packed.
  VkResult read(const vk_buffer_memory& pixels);
  /// Reads any colour format as packed RGBA bytes into `pixels`, which is made if it is null or too small.
  bool read_rgba8(std::shared_ptr<vk_buffer_memory>& pixels);
  /// Puts the image back into the layout `resting`.
  VkResult rest();

  VkImageLayout layout = VK_IMAGE_LAYOUT_UNDEFINED;
  /// Where every operation leaves the image, and what descriptors name.
  VkImageLayout resting = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;

 private:
  bool create_view(Failure& failure);
  uint32_t layers() const { return std::max(spec_.array_layers, 1u); }
  VkImageSubresourceRange whole() const;
  void barrier(VkCommandBuffer commands, VkImageLayout from, VkImageLayout to, Access before, Access after,
               const VkImageSubresourceRange& range) const;
  void finish_writing(VkCommandBuffer commands);

  vk_logical_device& device_;
  ImageSpec spec_;
  VkDeviceSize memory_size_ = 0;
  VkImage image_ = VK_NULL_HANDLE;
  Owned<VkDeviceMemory> memory_;
  Owned<VkImage> owned_image_;
  Owned<VkImageView> view_;
};

/// What a descriptor or a texture shows. A render target has an image for each frame in flight, and a resize
/// replaces them; whoever shares the ring always gets the one that was written last.
struct ImageRing {
  static std::shared_ptr<ImageRing> of(std::shared_ptr<DeviceImage> image) {
    return std::make_shared<ImageRing>(ImageRing{{std::move(image)}});
  }
  const std::shared_ptr<DeviceImage>& current() const { return images[latest]; }

  std::vector<std::shared_ptr<DeviceImage>> images;
  size_t latest = 0;
};

/// Copies `count` pixels between a layout with three channels and its widened form, or else as they are.
void widen_pixels(const void* source, void* destination, size_t count, PixelLayout layout);
void narrow_pixels(const void* source, void* destination, size_t count, PixelLayout layout);
/// The bytes of such a pixel in its vk_pixel_format().
size_t stored_pixel_size(PixelLayout layout);

struct vk_sampler {
  /// Logs and returns null on failure. The anisotropy is capped at what the GPU has.
  static std::shared_ptr<const vk_sampler> create(vk_logical_device& device, SAMPLER_FILTERING_MODE filtering,
                                                  SAMPLER_ADDRESSING_MODE addressing, float anisotropy);

  Owned<VkSampler> handle;
  bool filters = false;
};

}  // namespace tvc::vulkan
