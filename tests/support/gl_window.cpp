#include "tests/support/gl_window.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/opengl/opengl.h"

namespace test {

bool Rgb::operator==(const Rgb& other) const {
  constexpr int kRounding = 2;
  return std::abs(r - other.r) <= kRounding && std::abs(g - other.g) <= kRounding && std::abs(b - other.b) <= kRounding;
}

std::ostream& operator<<(std::ostream& out, const Rgb& color) {
  return out << '(' << color.r << ", " << color.g << ", " << color.b << ')';
}

std::ostream& operator<<(std::ostream& out, GlProfile profile) {
  constexpr const char* kNames[] = {"Compatibility", "Core", "Legacy"};
  return out << kNames[static_cast<int>(profile)];
}

GlWindow::GlWindow(int width, int height, GlProfile profile)
    : window_(width, height), renderer_(tvc::create_opengl_renderer()) {
  tvc::RenderWindowData settings{
      .display = window_.display(), .window_handle = &window_.id(), .width = width, .height = height};
  if (profile == GlProfile::kCore) {
    settings.gl_version_major = 4;
    settings.gl_version_minor = 5;
    settings.core_profile = true;
  }
  if (profile == GlProfile::kLegacy) setenv("MESA_GL_VERSION_OVERRIDE", "2.1", 1);
  renderer_->initialize();
  EXPECT_TRUE(renderer_->render_window_initialize(renderer_->render_window_create(), &settings, nullptr));
  EXPECT_TRUE(renderer_->start());
  if (profile == GlProfile::kLegacy) {
    unsetenv("MESA_GL_VERSION_OVERRIDE");
    EXPECT_EQ(renderer_->get_api_version_major(), 2) << "Run this test in a process of its own.";
  }
  renderer_->set_viewport(nullptr, 0, 0, width, height);
  renderer_->clear_color_depth_buffers(0, 0, 0, 1, 1);
}

GlWindow::~GlWindow() {
  renderer_->render_window_bind(render_window(), true);
  EXPECT_STREQ(renderer_->opengl_error_code_to_str(renderer_->get_opengl_error(false, nullptr)), "GL_NO_ERROR");
  renderer_->stop();
  renderer_->terminate();
}

Rgb GlWindow::pixel(int x, int y) const {
  unsigned char rgba[4] = {};
  renderer_->get_color_buffer_v2(rgba, x, y, 1, 1);
  return {rgba[0], rgba[1], rgba[2]};
}

std::vector<unsigned char> GlWindow::pixels() const {
  const int width = render_window()->get_width(), height = render_window()->get_height();
  std::vector<unsigned char> rgba(4 * width * height);
  renderer_->get_color_buffer_v2(rgba.data(), 0, 0, width, height);
  return rgba;
}

}  // namespace test
