#include "plugins/vulkan2/swapchain.h"

#include "plugins/vulkan2/choices.h"

namespace tvc::vulkan {

VkResult create_semaphore(vk_logical_device& device, Owned<VkSemaphore>& out) {
  return device.create(device.vk.vkCreateSemaphore, device.vk.vkDestroySemaphore,
                       VkSemaphoreCreateInfo{VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO}, out);
}

std::shared_ptr<vk_swapchain> vk_swapchain::create(vk_logical_device& device, Surface surface,
                                                   const RenderWindowData& window, VkSampleCountFlagBits samples,
                                                   vk_swapchain* old) {
  auto made = std::make_shared<vk_swapchain>(device, std::move(surface));
  made->format_.samples = samples;
  const bool complete = made->create_handle(window, old) && made->wrap_images() && made->create_attachments() &&
                        made->create_passes() && made->create_framebuffers();
  return complete ? made : nullptr;
}

bool vk_swapchain::create_handle(const RenderWindowData& window, vk_swapchain* old) {
  const InstanceCommands& vk = device_.gpu.instance.vk();
  const VkPhysicalDevice gpu = device_.gpu.handle;
  const VkSurfaceKHR surface = surface_->get();
  const auto formats = enumerate<VkSurfaceFormatKHR>(vk.vkGetPhysicalDeviceSurfaceFormatsKHR, gpu, surface).items;
  const auto modes = enumerate<VkPresentModeKHR>(vk.vkGetPhysicalDeviceSurfacePresentModesKHR, gpu, surface).items;
  // Last of the queries, so that a window being dragged has little time to change again.
  VkSurfaceCapabilitiesKHR abilities{};
  if (formats.empty() || !device_.vk.vkCreateSwapchainKHR ||
      vk.vkGetPhysicalDeviceSurfaceCapabilitiesKHR(gpu, surface, &abilities) != VK_SUCCESS) {
    return false;
  }
  const VkSurfaceFormatKHR format = choose_surface_format(formats);
  spec_ = {
      .format = format.format,
      .extent = choose_extent(abilities, {static_cast<uint32_t>(window.width), static_cast<uint32_t>(window.height)},
                              window.fullscreen),
      .usage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | (abilities.supportedUsageFlags & VK_IMAGE_USAGE_TRANSFER_SRC_BIT)};
  if (spec_.extent.width == 0 || spec_.extent.height == 0) return false;

  const uint32_t families[] = {device_.families.graphics, device_.families.present};
  const bool opaque = abilities.supportedCompositeAlpha & VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
  const VkSwapchainCreateInfoKHR info{
      .sType = VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR,
      .surface = surface,
      .minImageCount = choose_image_count(abilities),
      .imageFormat = format.format,
      .imageColorSpace = format.colorSpace,
      .imageExtent = spec_.extent,
      .imageArrayLayers = 1,
      .imageUsage = spec_.usage,
      .imageSharingMode = families[0] == families[1] ? VK_SHARING_MODE_EXCLUSIVE : VK_SHARING_MODE_CONCURRENT,
      .queueFamilyIndexCount = count_of(families),
      .pQueueFamilyIndices = families,
      .preTransform = VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR,
      .compositeAlpha = opaque ? VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR : VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR,
      .presentMode = choose_present_mode(modes, window.vsync, window.vk_present_mode),
      .clipped = VK_TRUE,
      .oldSwapchain = old && !std::exchange(old->retired_, true) ? old->handle() : VK_NULL_HANDLE,
  };
  const VkResult result =
      device_.create(device_.vk.vkCreateSwapchainKHR, device_.vk.vkDestroySwapchainKHR, info, handle_);
  if (result != VK_SUCCESS) device_.log.tracef_error("unable to create a swapchain (err: %s).", vk_err_to_str(result));
  return result == VK_SUCCESS;
}

bool vk_swapchain::wrap_images() {
  const auto list = enumerate<VkImage>(device_.vk.vkGetSwapchainImagesKHR, device_.handle(), handle());
  if (list.items.empty()) {
    device_.log.tracef_error("unable to get swapchain image count (err: %s).", vk_err_to_str(list.result));
    return false;
  }
  for (const VkImage image : list.items) {
    Failure failure;
    auto color = DeviceImage::wrap(device_, image, spec_, failure);
    if (!color) {
      device_.log.tracef_error("unable to create an image view (%d) for the swapchain (err: %s).", count_of(images_),
                               failure.text());
      return false;
    }
    if (const VkResult result = create_semaphore(device_, images_.emplace_back(std::move(color)).render_complete);
        result != VK_SUCCESS) {
      device_.log.tracef_error("unable to create the render_complete semaphore for a logical device (err: %s).",
                               vk_err_to_str(result));
      return false;
    }
  }
  device_.log.tracef_debug("swapchain created ok.");
  return true;
}

bool vk_swapchain::create_attachments() {
  Plugin& log = device_.log;
  format_.color = format();
  format_.depth = device_.gpu.supported_depth_format();
  if (format_.depth == VK_FORMAT_UNDEFINED) {
    log.tracef_error("vk_depth_buffer_init() failed - unable to find a depth format!");
    return false;
  }
  Failure failure;
  const auto create = [&](VkFormat format, VkImageUsageFlags usage) {
    return DeviceImage::create(device_,
                               {.format = format,
                                .extent = extent(),
                                .usage = usage | VK_IMAGE_USAGE_TRANSIENT_ATTACHMENT_BIT,
                                .samples = format_.samples},
                               failure);
  };
  depth_ = create(format_.depth, VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT);
  if (!depth_) {
    log.tracef_error("vk_depth_buffer_init() failed (err: %s).", failure.text());
    return false;
  }
  log.tracef_debug("init depth buffer ok.");
  if (format_.samples == VK_SAMPLE_COUNT_1_BIT) return true;
  multisampled_ = create(format_.color, VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT);
  if (!multisampled_) {
    log.tracef_error("vk_msaa_resolve_buffer_init() failed (err: %s).", failure.text());
    return false;
  }
  log.tracef_debug("init msaa resolve buffer ok.");
  return true;
}

bool vk_swapchain::create_passes() {
  VkResult result = create_render_pass(device_, format_, VK_ATTACHMENT_LOAD_OP_CLEAR, clearing_pass_);
  if (result == VK_SUCCESS)
    result = create_render_pass(device_, format_, VK_ATTACHMENT_LOAD_OP_DONT_CARE, non_clearing_pass_);
  if (result != VK_SUCCESS) {
    device_.log.tracef_error("vk_render_pass_init() failed (err: %s) - rp%d.", vk_err_to_str(result),
                             clearing_pass_ ? 2 : 1);
    return false;
  }
  device_.log.tracef_debug("vk_render_pass_init() ok.");
  return true;
}

bool vk_swapchain::create_framebuffers() {
  for (uint32_t i = 0; i < images_.size(); ++i) {
    std::vector views{images_[i].color->view(), depth_->view()};
    if (multisampled_) views.insert(views.begin(), multisampled_->view());
    if (const VkResult result = create_framebuffer(device_, pass(), views, images_[i].framebuffer);
        result != VK_SUCCESS) {
      device_.log.tracef_error("unable to create a framebuffer for swapchain image %u (err: %s).", i,
                               vk_err_to_str(result));
      return false;
    }
  }
  return true;
}

bool vk_swapchain::begin_pass(vk_command_buffer& commands, uint32_t image_index, Start start, bool takes_secondaries) {
  if (image_index >= images_.size()) return false;
  const Image& image = images_[image_index];
  Pass chosen = pass();
  if (start == Start::kUndefined) chosen.handle = non_clearing_pass_.get();
  const bool begun = start == Start::kDynamicRendering
                         ? commands.begin_rendering(dynamic_pass(), *image.color)
                         : commands.begin_pass(chosen, image.framebuffer.get(), takes_secondaries);
  if (!begun) return false;
  commands.window_image = image.color.get();
  commands.keep(shared_from_this());
  return true;
}

}  // namespace tvc::vulkan
