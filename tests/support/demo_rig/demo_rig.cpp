#include "tests/support/demo_rig/demo_rig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "core/render/render_window.h"
#include "core/render/renderer.h"
#include "core/render/texture_mgr.h"
#include "core/runtime/plugin_mgr.h"
#include "sdk/runtime/window3d.h"
#include "tests/support/vulkan_window.h"

// Last, because of Xlib's macros.
#include <GL/glx.h>

namespace test {

DemoRig::DemoRig() {
  for (const std::string file : {"dylibs", "k.dz", "keys.conf"}) {
    std::filesystem::create_symlink(build_path("bin/" + file), app_dir_.path(file));
  }
  QZ.app_dir_dev_mode = app_dir_.path();
  QZ.app_dir.clear();
  QZ.shmem_name = "demo_rig" + std::to_string(getpid());
  QZ.plugins_disable_all = true;
  EXPECT_TRUE(qz::init(nullptr));
  EXPECT_TRUE(qz::zip_assets_init(nullptr));
}

DemoRig::~DemoRig() {
  stop();
  qz::terminate();
  if (vulkan_log_) expect_no_validation_errors(vulkan_log_->text());
}

bool DemoRig::start(std::unique_ptr<QZ_Demo> demo, int width, int height) {
  return start_in_window(std::move(demo),
                         {.width = width, .height = height, .gl_version_major = 2, .renderer_plugin_file = {}});
}

bool DemoRig::start_vulkan(std::unique_ptr<QZ_Demo> demo, int width, int height) {
  if (validated_) {
    if (!vulkan_log_) vulkan_log_.emplace();
    enable_synchronization_validation();
  }
  QZ.vulkan_enable_validation_layer = validated_;
  const std::string plugin = tvc::PluginMgr::file_name_of("plugin_tvc_vulkan2");
  return start_in_window(std::move(demo), {.width = width, .height = height, .renderer_plugin_file = plugin});
}

bool DemoRig::start_in_window(std::unique_ptr<QZ_Demo> demo, QZ_Window3DCreateParams request) {
  stop();
  if (!QZ.msaa_text.empty()) request.msaa = QZ.msaa_text;
  window_ = demo ? qz_window3d_create(request) : nullptr;
  if (!window_) return false;
  demo_ = std::move(demo);
  demo_->demo_init_create_params();
  demo_->setwin3d(window_);
  return demo_->init();
}

std::unique_ptr<QZ_Demo> DemoRig::new_demo(const char* code) {
  // Every class of the factory derives from the demo base class.
  return std::unique_ptr<QZ_Demo>(static_cast<QZ_Demo*>(qz_demo_new(code).release()));
}

bool DemoRig::start(const char* code, int width, int height) {
  std::unique_ptr<QZ_Demo> demo = new_demo(code);
  if (demo) {
    demo->set_name(code);
    demo->set_screen_name(code);
  }
  if (std::string_view(code).ends_with("-vk")) return start_vulkan(std::move(demo), width, height);
  return start(std::move(demo), width, height);
}

void DemoRig::stop() {
  if (!demo_) return;
  if (demo_->isgl()) {
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
  demo_->terminate();
  demo_.reset();
  qz_window3d_kill(window_);
}

void DemoRig::frame(double time) {
  demo_->elapsed_time = time;
  demo_->resize();
  demo_->render_frame(0);
  if (demo_->isvk()) demo_->display_framebuffer();
}

void DemoRig::click(int x, int y) {
  demo_->mouse_x = x;
  demo_->mouse_y = y;
  for (bool down : {false, true, false, false}) {
    demo_->mouse_button1 = down;
    frame();
  }
}

void DemoRig::resize(int width, int height) {
  const tvc::RenderWindowData& native = demo_->render_window->data;
  auto* display = static_cast<Display*>(native.display);
  XResizeWindow(display, *native.window_handle, width, height);
  XSync(display, False);
  if (demo_->isgl()) demo_->display_framebuffer();  // The driver notices the new size when it presents.
  window_->new_width = width;
  window_->new_height = height;
  window_->resized = true;
}

Rgb DemoRig::pixel(int x, int y) const {
  unsigned char rgba[4] = {};
  if (demo_->isvk()) {
    demo_->renderer->get_color_buffer_v2(rgba, x, y, 1, 1);
  } else {
    glReadPixels(x, demo_->height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  }
  return {rgba[0], rgba[1], rgba[2]};
}

std::vector<Rgb> DemoRig::picture() const {
  const int width = demo_->width, height = demo_->height;
  std::vector<unsigned char> bytes(4 * width * height);
  demo_->renderer->get_color_buffer_v2(bytes.data(), 0, 0, width, height);
  std::vector<Rgb> pixels;
  for (int y = 0; y < height; ++y) {
    const unsigned char* rgba = &bytes[4 * width * (demo_->isgl() ? height - 1 - y : y)];
    for (int x = 0; x < width; ++x, rgba += 4) pixels.push_back({rgba[0], rgba[1], rgba[2]});
  }
  return pixels;
}

void DemoRig::screenshot(const std::string& path) const {
  EXPECT_TRUE(tvc::TextureMgr::get()->do_screenshot_v2(demo_->renderer, path.c_str(), 0, 0, demo_->width, demo_->height,
                                                       demo_->isgl(), "png", ""));
}

std::string DemoRig::add_image(const std::string& name, int width, std::initializer_list<tvc::vec4u8> pixels) const {
  std::filesystem::create_directories(std::filesystem::path(app_dir_.path(name)).parent_path());
  tvc::Image image;
  image.create(width, pixels.size() / width, 1, tvc::PIXEL_FORMAT_RGBA_U8);
  std::memcpy(image.get_pixels(), pixels.begin(), pixels.size() * sizeof(tvc::vec4u8));
  EXPECT_TRUE(tvc::TextureMgr::get()->write_image_to_file(&image, app_dir_.path(name).c_str(), "png", ""));
  return name;
}

}  // namespace test
