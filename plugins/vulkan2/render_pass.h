#pragma once

#include "plugins/vulkan2/device.h"

namespace tvc::vulkan {

/// All that decides which pipelines can draw in a pass.
struct PassFormat {
  enum Kind { kWindow, kRenderTarget, kDynamicRendering };

  bool operator==(const PassFormat&) const = default;

  Kind kind = kWindow;
  VkFormat color = VK_FORMAT_UNDEFINED;
  uint32_t color_count = 1;
  VkFormat depth = VK_FORMAT_UNDEFINED;
  VkSampleCountFlagBits samples = VK_SAMPLE_COUNT_1_BIT;
};

/// Something to draw in. The handle is borrowed, and null for dynamic rendering.
struct Pass {
  PassFormat format;
  VkRenderPass handle = VK_NULL_HANDLE;
  VkExtent2D extent{};
};

/// A pass of one subpass. Its attachments are the colour images, the image that a multisampled one is resolved
/// into, and the depth image. It leaves a window's image ready to present and a render target's ready to sample.
VkResult create_render_pass(vk_logical_device& device, const PassFormat& format, VkAttachmentLoadOp load,
                            Owned<VkRenderPass>& out);

VkResult create_framebuffer(vk_logical_device& device, const Pass& pass, std::span<const VkImageView> views,
                            Owned<VkFramebuffer>& out);

}  // namespace tvc::vulkan
