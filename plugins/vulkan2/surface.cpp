// The one file that knows the window system. Xlib's macros stay out of the others.

#include "plugins/vulkan2/swapchain.h"

// clang-format off
#include <X11/Xlib.h>
#include <vulkan/vulkan_xlib.h>
// clang-format on

namespace tvc::vulkan {

Surface create_surface(const vk_instance& instance, const RenderWindow& window, Plugin& log) {
  const PFN_vkCreateXlibSurfaceKHR create = instance.vk().find("vkCreateXlibSurfaceKHR");
  const VkXlibSurfaceCreateInfoKHR info{.sType = VK_STRUCTURE_TYPE_XLIB_SURFACE_CREATE_INFO_KHR,
                                        .dpy = static_cast<Display*>(window.display),
                                        .window = window.native_window};
  auto surface = std::make_shared<Surface::element_type>();
  VkResult result = create ? VK_ERROR_INITIALIZATION_FAILED : VK_ERROR_EXTENSION_NOT_PRESENT;
  if (create && info.dpy && info.window) {
    result = create_owned(instance.handle(), create, instance.vk().vkDestroySurfaceKHR, info, *surface);
  }
  if (result != VK_SUCCESS) {
    log.tracef_error("unable to create the render window present surface - (err: %s).", vk_err_to_str(result));
  } else if (!*surface) {
    log.tracef_error(
        "unable to create the render window present surface - vkCreateXlibSurfaceKHR returned VK_SUCCESS but present "
        "surface is still NULL.");
  }
  return *surface ? surface : nullptr;
}

}  // namespace tvc::vulkan
