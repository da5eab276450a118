#pragma once

#include "core/render/render_window.h"
#include "plugins/vulkan2/command_buffer.h"
#include "plugins/vulkan2/image.h"

namespace tvc::vulkan {

/// Shared by the window and its swapchains, which it has to outlive.
using Surface = std::shared_ptr<Owned<VkSurfaceKHR, VkInstance>>;

/// A surface for the window's X window. Logs and returns null on failure.
Surface create_surface(const vk_instance& instance, const RenderWindow& window, Plugin& log);

/// A window's images at one size, with the depth and multisampled images, the passes and the framebuffers that
/// go with them. A resize replaces the whole.
class vk_swapchain : public std::enable_shared_from_this<vk_swapchain> {
 public:
  struct Image {
    std::shared_ptr<DeviceImage> color;
    Owned<VkFramebuffer> framebuffer;
    /// One for each image: a present holds it until that image is acquired again.
    Owned<VkSemaphore> render_complete;
  };

  /// Retires `old`, which may be null. Null for a surface without area, and, logged, on failure.
  static std::shared_ptr<vk_swapchain> create(vk_logical_device& device, Surface surface,
                                              const RenderWindowData& window, VkSampleCountFlagBits samples,
                                              vk_swapchain* old);
  vk_swapchain(vk_logical_device& device, Surface surface) : device_(device), surface_(std::move(surface)) {}

  VkSwapchainKHR handle() const { return handle_.get(); }
  /// Whether a successor was asked for. No image can be acquired then, even if that failed.
  bool is_retired() const { return retired_; }
  VkExtent2D extent() const { return spec_.extent; }
  VkFormat format() const { return spec_.format; }
  bool is_readable() const { return spec_.usage & VK_IMAGE_USAGE_TRANSFER_SRC_BIT; }
  const std::vector<Image>& images() const { return images_; }
  Pass pass() const { return {format_, clearing_pass_.get(), extent()}; }
  /// Straight into the single-sampled image, without depth.
  Pass dynamic_pass() const { return {{PassFormat::kDynamicRendering, format()}, VK_NULL_HANDLE, extent()}; }

  enum class Start { kClear, kUndefined, kDynamicRendering };
  /// Begins a pass on one of the images. False for an index past the end.
  bool begin_pass(vk_command_buffer& commands, uint32_t image_index, Start start, bool takes_secondaries = false);

 private:
  bool create_handle(const RenderWindowData& window, vk_swapchain* old);
  bool wrap_images();
  bool create_attachments();
  bool create_passes();
  bool create_framebuffers();

  vk_logical_device& device_;
  Surface surface_;
  Owned<VkSwapchainKHR> handle_;
  bool retired_ = false;
  ImageSpec spec_;
  PassFormat format_;
  std::shared_ptr<DeviceImage> depth_;
  std::shared_ptr<DeviceImage> multisampled_;
  Owned<VkRenderPass> clearing_pass_;
  Owned<VkRenderPass> non_clearing_pass_;
  std::vector<Image> images_;
};

VkResult create_semaphore(vk_logical_device& device, Owned<VkSemaphore>& out);

}  // namespace tvc::vulkan
