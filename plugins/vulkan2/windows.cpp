// Windows, the frame cycle and reading frames back.

#include <cstring>

#include "plugins/vulkan2/plugin.h"

namespace tvc::vulkan {
namespace {

constexpr size_t kFramePixelSize = 4;

}  // namespace

Surface VulkanPLugin::surface_of(RenderWindow& window) {
  if (const auto* data = dynamic_cast<RenderWindowVK*>(window.getrdata())) return data->surface;
  auto data = std::make_unique<RenderWindowVK>();
  Surface surface = data->surface = instance_ ? create_surface(*instance_, window, *this) : nullptr;
  if (!surface) return nullptr;
  window.setrdata(std::move(data));
  window.initialized = true;
  windows_with_surface_.insert(&window);
  return surface;
}

int VulkanPLugin::render_window_initialize(RenderWindow* window, const RenderWindowData* data, RenderWindow*) {
  if (!window || !data) return 0;
  window->data = *data;
  window->display = data->display;
  window->native_window = data->window_handle ? *data->window_handle : 0;
  return window->initialized || !data->present_surface || surface_of(*window) != nullptr;
}

int VulkanPLugin::render_window_cleanup(RenderWindow* window) {
  if (!window) return 0;
  window->setrdata(nullptr);
  window->initialized = false;
  windows_with_surface_.erase(window);
  return 1;
}

Presenter* VulkanPLugin::presenter_of(RendererGpu* gpu) {
  const vk_logical_device* device = device_of(gpu);
  return device ? device->presenter.get() : nullptr;
}

void VulkanPLugin::follow_swapchain(const Presenter& presenter, RenderWindow* window) {
  const VkExtent2D extent = presenter.swapchain().extent();
  if (window) window->update_size(static_cast<int>(extent.width), static_cast<int>(extent.height));
}

int VulkanPLugin::run_frame_step(RendererGpu* gpu, RenderWindow* window, bool (Presenter::*step)()) {
  Presenter* presenter = gpu ? presenter_of(gpu) : nullptr;
  if (!presenter) return 0;
  const int resets = presenter->reset_counter();
  const bool done = (presenter->*step)();
  if (presenter->reset_counter() != resets) follow_swapchain(*presenter, window);
  return done;
}

int VulkanPLugin::render_window_reset(RendererGpu* gpu, RenderWindow* window) {
  return window && run_frame_step(gpu, window, &Presenter::rebuild);
}

int VulkanPLugin::render_frame_begin(RendererGpu* gpu, RenderWindow* window) {
  return window && window->is_size_valid() && run_frame_step(gpu, window, &Presenter::acquire);
}

int VulkanPLugin::render_window_acquire_framebuffer(RendererGpu* gpu, RenderWindow* window) {
  return render_frame_begin(gpu, window);
}

int VulkanPLugin::render_frame_end(RendererGpu* gpu, RenderWindow* window) {
  return run_frame_step(gpu, window, &Presenter::submit);
}

int VulkanPLugin::render_window_display_framebuffer(RendererGpu* gpu, RenderWindow* window) {
  return run_frame_step(gpu, window, &Presenter::present);
}

int VulkanPLugin::render_window_flip_framebuffer(RendererGpu* gpu, RenderWindow*) {
  Presenter* presenter = gpu ? presenter_of(gpu) : nullptr;
  if (presenter) presenter->flip();
  return presenter != nullptr;
}

int VulkanPLugin::vk_frame_command_buffer_begin(RendererGpu* gpu, bool command_buffer, bool render_pass,
                                                bool dynamic_rendering) {
  Presenter* presenter = presenter_of(gpu);
  return presenter && presenter->begin_recording(command_buffer, render_pass, dynamic_rendering);
}

int VulkanPLugin::vk_frame_command_buffer_end(RendererGpu* gpu, bool command_buffer, bool render_pass,
                                              bool dynamic_rendering) {
  Presenter* presenter = presenter_of(gpu);
  return presenter && presenter->end_recording(command_buffer, render_pass || dynamic_rendering);
}

unsigned VulkanPLugin::vk_get_max_concurrent_frames() { return frames_in_flight_; }

void VulkanPLugin::vk_set_max_concurrent_frames(unsigned count) {
  constexpr unsigned kMostFrames = 256;  // Far more than any swapchain has images; stops a script's -1.
  frames_in_flight_ = std::min(count, kMostFrames);
}

int VulkanPLugin::vk_frame_get_current_frame_index(RendererGpu* gpu) {
  const Presenter* presenter = presenter_of(gpu);
  return presenter ? static_cast<int>(presenter->frame_index()) : 0;
}

int VulkanPLugin::vk_frame_get_active_command_buffer_index(RendererGpu* gpu) {
  return vk_frame_get_current_frame_index(gpu);
}

void VulkanPLugin::vk_frame_set_active_command_buffer_index(RendererGpu* gpu, int index) {
  if (Presenter* presenter = presenter_of(gpu)) presenter->set_frame_index(static_cast<uint32_t>(index));
}

int VulkanPLugin::vk_swapchain_get_buffer_count(RendererGpu* gpu) {
  const Presenter* presenter = presenter_of(gpu);
  return presenter ? static_cast<int>(presenter->swapchain().images().size()) : 0;
}

int VulkanPLugin::vk_swapchain_get_current_buffer_index(RendererGpu* gpu) {
  const Presenter* presenter = presenter_of(gpu);
  return presenter ? static_cast<int>(presenter->image_index()) : 0;
}

int VulkanPLugin::vk_swapchain_get_reset_counter(RendererGpu* gpu) {
  if (!device_of(gpu)) return -1;
  const Presenter* presenter = presenter_of(gpu);
  return presenter ? presenter->reset_counter() : 0;
}

int VulkanPLugin::vk_swapchain_resized(RendererGpu* gpu) {
  Presenter* presenter = presenter_of(gpu);
  return presenter && presenter->take_resized();
}

int VulkanPLugin::get_msaa_samples() { return msaa_samples_; }

int VulkanPLugin::get_max_msaa_samples() { return max_msaa_samples_; }

void VulkanPLugin::get_color_buffer_size(int* size, int* width, int* height) {
  const Presenter* presenter = presenter_of(nullptr);
  if (!presenter) return;
  const VkExtent2D extent = presenter->swapchain().extent();
  if (size) *size = static_cast<int>(kFramePixelSize * extent.width * extent.height);
  if (width) *width = static_cast<int>(extent.width);
  if (height) *height = static_cast<int>(extent.height);
}

void VulkanPLugin::get_color_buffer(unsigned char* pixels) {
  int width = 0, height = 0;
  get_color_buffer_size(nullptr, &width, &height);
  get_color_buffer_v2(pixels, 0, 0, width, height);
}

void VulkanPLugin::get_color_buffer_v2(unsigned char* pixels, int x, int y, int width, int height) {
  Presenter* presenter = presenter_of(nullptr);
  if (!presenter || !pixels || width <= 0 || height <= 0) return;
  std::memset(pixels, 0, kFramePixelSize * width * height);
  const std::byte* frame = presenter->read_last_frame();
  const VkExtent2D extent = presenter->swapchain().extent();
  const int64_t left = std::max(x, 0), right = std::min<int64_t>(int64_t{x} + width, extent.width);
  const int64_t top = std::max(y, 0), bottom = std::min<int64_t>(int64_t{y} + height, extent.height);
  if (!frame || left >= right) return;
  for (int64_t row = top; row < bottom; ++row) {
    std::memcpy(pixels + kFramePixelSize * ((row - y) * width + left - x),
                frame + kFramePixelSize * (row * extent.width + left), kFramePixelSize * (right - left));
  }
}

}  // namespace tvc::vulkan
