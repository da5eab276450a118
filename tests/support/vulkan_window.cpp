#include "tests/support/vulkan_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "core/runtime/plugin_mgr.h"
#include "tests/support/paths.h"

// Last, for its macros.
#include <X11/Xlib.h>

namespace test {

void enable_synchronization_validation() {
  setenv("VK_LAYER_ENABLES", "VK_VALIDATION_FEATURE_ENABLE_SYNCHRONIZATION_VALIDATION_EXT", 1);
}

void expect_no_validation_errors(const std::string& log) {
  for (std::string_view rest = log; !rest.empty();) {
    const std::string_view line = tvc::utils::take_until(rest, '\n');
    if (tvc::utils::contains(line, kValidationErrorMark)) ADD_FAILURE() << line;
  }
}

VulkanPlugin::VulkanPlugin() {
  enable_synchronization_validation();
  tvc::PluginMgr& plugins = *tvc::PluginMgr::get();
  const std::string file = build_path("bin/dylibs/") + tvc::PluginMgr::file_name_of("plugin_tvc_vulkan2");
  renderer_ = static_cast<tvc::Renderer*>(plugins.get_plugin(plugins.load_plugin(file.c_str(), true)));
  if (!renderer_) throw std::runtime_error("cannot load " + file + ":\n" + log_.text());
  renderer_->set_options(kVulkanValidation);
}

VulkanPlugin::~VulkanPlugin() {
  bool has_layer = false;
  for (size_t i = 0; i < renderer_->vk_instance_get_num_layers(0); ++i) {
    has_layer |= tvc::utils::view(renderer_->vk_instance_get_layer_name(0, i)) == "VK_LAYER_KHRONOS_validation";
  }
  EXPECT_TRUE(has_layer || !renderer_->is_initialized()) << "the validation layer is not installed";
  tvc::PluginMgr::get()->unload_plugin(renderer_);
  expect_no_validation_errors(log_.text());
}

VulkanWindow::VulkanWindow(int width, int height, const char* msaa, const char* options) : x_window_(width, height) {
  const tvc::RenderWindowData request{
      .display = x_window_.display(), .window_handle = &x_window_.id(), .width = width, .height = height, .msaa = msaa};
  tvc::Renderer& vulkan = *renderer();
  vulkan.add_option(options);
  if (vulkan.initialize()) {
    window_ = vulkan.render_window_create();
    gpu_ = vulkan.renderer_gpu_get_by_index(0);
  }
  if (!vulkan.render_window_initialize(window_, &request, nullptr) || !vulkan.start() ||
      !vulkan.renderer_gpu_initialize(gpu_, window_)) {
    throw std::runtime_error("cannot start Vulkan:\n" + log().text());
  }
}

void VulkanWindow::begin_frame() {
  EXPECT_TRUE(renderer()->render_frame_begin(gpu_, window_));
  EXPECT_TRUE(renderer()->vk_frame_command_buffer_begin(gpu_, true, true, false));
}

void VulkanWindow::end_frame() {
  EXPECT_TRUE(renderer()->vk_frame_command_buffer_end(gpu_, true, true, false));
  EXPECT_TRUE(renderer()->render_frame_end(gpu_, window_));
  EXPECT_TRUE(renderer()->render_window_display_framebuffer(gpu_, window_));
}

VulkanWindow::Pixel VulkanWindow::pixel(int x, int y) {
  unsigned char bytes[4] = {};
  renderer()->get_color_buffer_v2(bytes, x, y, 1, 1);
  return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

void VulkanWindow::resize(int width, int height) {
  auto* display = static_cast<Display*>(x_window_.display());
  XResizeWindow(display, x_window_.id(), width, height);
  XSync(display, False);
}

}  // namespace test
