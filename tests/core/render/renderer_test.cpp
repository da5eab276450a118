#include <gtest/gtest.h>

#include <vector>

#include "core/render/inert_renderer.h"

namespace {

/// Makes 2D targets of any positive width, and notes which it was asked to release.
struct TargetRenderer : tvc::InertRenderer {
  int gpu_render_target_initialize_2d(tvc::RendererGpu*, tvc::GpuRenderTarget* target, int width, int,
                                      tvc::PIXEL_FORMAT, size_t, bool, bool, bool, int, bool) override {
    last_id = target->getid();
    return width > 0;
  }
  int gpu_render_target_release(tvc::RendererGpu*, tvc::GpuRenderTarget* target) override {
    if (target) released.push_back(target->getid());
    return 1;
  }
  tvc::GpuRenderTarget* create(int width) {
    return gpu_render_target_create_2d(nullptr, width, 8, {}, 1, true, true, true, 0, false);
  }

  int last_id = 0;
  std::vector<int> released;
};

TEST(Renderer, OwnsItsRenderTargets) {
  TargetRenderer renderer;
  EXPECT_EQ(renderer.create(0), nullptr);
  EXPECT_EQ(renderer.gpu_render_target_get(renderer.last_id), nullptr);

  const int first = renderer.create(8)->getid(), second = renderer.create(8)->getid();
  tvc::GpuRenderTarget* third = renderer.create(8);
  renderer.gpu_render_target_set_current(third);
  tvc::GpuRenderTarget foreign;
  EXPECT_EQ(renderer.gpu_render_target_free(nullptr, &foreign), 0);
  EXPECT_EQ(renderer.gpu_render_target_kill(nullptr, nullptr), 0);
  EXPECT_EQ(renderer.gpu_render_target_get_current(), third);

  EXPECT_EQ(renderer.gpu_render_target_kill(nullptr, third), 1);
  EXPECT_EQ(renderer.gpu_render_target_get_current(), nullptr);
  renderer.gpu_render_target_killall(nullptr);
  EXPECT_EQ(renderer.released, (std::vector{renderer.last_id, first, second}));
  EXPECT_EQ(renderer.gpu_render_target_get(first), nullptr);
}

TEST(Renderer, FindsOptionsAsSubstrings) {
  tvc::InertRenderer renderer;
  renderer.set_options("vulkan1.2");
  renderer.add_option("gpu_features_info_disabled");
  renderer.set_options(nullptr);
  EXPECT_STREQ(renderer.get_options(), "vulkan1.2 gpu_features_info_disabled ");
  EXPECT_TRUE(renderer.find_option("gpu"));
  EXPECT_FALSE(renderer.find_option("vulkan1.3"));
  EXPECT_FALSE(renderer.find_option(nullptr));
}

}  // namespace
