#include "tests/support/placeholders.h"

#include <gtest/gtest.h>

#include "core/render/fonts/font_data.h"

namespace test {

void expect_platform_placeholders(tvc::Renderer& renderer, tvc::RenderWindow* window, tvc::RendererGpu* gpu) {
  ASSERT_TRUE(window && gpu);
  tvc::FontData font;
  const char text[] = "shown nowhere";
  const size_t length = sizeof text - 1;
  EXPECT_EQ(renderer.font_bitmap_windows_create(&font), 0);
  EXPECT_EQ(renderer.font_bitmap_windows_render(&font, 1, 1, 1, 1, 1, 1, text, length), 0);
  EXPECT_EQ(renderer.font_bitmap_windows_render_3d(&font, 0, 0, 0, 1, 1, 1, 1, text, length), 0);
  EXPECT_EQ(renderer.font_bitmap_windows_render_prepare(&font, 1, 1, 1, 1, 1, 1, text, length), 0);
  EXPECT_EQ(renderer.font_bitmap_windows_render_draw(&font, 1, 1, 1, 1, 1, 1, text, length), 0);
  EXPECT_EQ(renderer.font_bitmap_windows_render_finish(&font, 1, 1, 1, 1, 1, 1, text, length), 0);
  EXPECT_EQ(renderer.font_bitmap_windows_kill(&font), 0);
  EXPECT_EQ(renderer.font_bitmap_linux_render(&font, 1, 1, 1, 1, 1, 1, text, length), 0);
  EXPECT_EQ(renderer.font_bitmap_linux_render_3d(&font, 0, 0, 0, 1, 1, 1, 1, text, length), 0);

  EXPECT_EQ(renderer.osx_update_current_virtual_screen_ctx(window), 0);
  EXPECT_EQ(renderer.osx_get_current_virtual_screen(window), 0);
  EXPECT_EQ(renderer.osx_set_current_virtual_screen(window, 1), 0);
  EXPECT_EQ(renderer.osx_get_num_of_virtual_screens(window), 0);
  EXPECT_EQ(renderer.osx_init_with_cocoa_nsgl_ctx(window, nullptr), 0);
  EXPECT_EQ(renderer.osx_update_context_cocoa(window), 0);

  EXPECT_EQ(renderer.d3d12_sampler_bind_root(), 1);

  int vsync = -1;
  EXPECT_EQ(renderer.render_window_get_vsync(window, &vsync), 0);
  EXPECT_EQ(renderer.render_window_opengl_push_ctx(window), 0);
  EXPECT_EQ(renderer.render_window_opengl_pop_ctx(window), 0);
  EXPECT_EQ(renderer.render_window_display_framebuffer_v2(gpu, window), 0);
}

}  // namespace test
