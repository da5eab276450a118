#include <gmock/gmock.h>

#include "core/drawables/font.h"
#include "plugins/gpumon/monitor.h"
#include "tests/support/fake_gpus/fake_gpus.h"
#include "tests/support/gl_window.h"

namespace tvc::gpumon {
namespace {

using test::GlProfile;

class OverlayTest : public testing::TestWithParam<GlProfile> {
 protected:
  OverlayTest() {
    machine.add_amdgpu();
    monitor.initialize();
  }
  ~OverlayTest() override { monitor.graph2d_cleanup(renderer); }

  test::FakeGpus machine;
  test::GlWindow window{440, 240, GetParam()};
  Renderer* renderer = window.renderer();
  GpuMonitorVSM monitor;
};

TEST_P(OverlayTest, ThePanelHasABarOfTheUsageAndAxesOneCellInside) {
  EXPECT_EQ(monitor.draw_gpu_data_v1(renderer, 20, 20, 400, 200, true), 0);
  ASSERT_EQ(monitor.graph2d_init(renderer), 1);
  monitor.set_viewport(0, 0, 440, 240);
  for (int frame = 0; frame < 2; ++frame) EXPECT_EQ(monitor.draw_gpu_data_v1(renderer, 20, 20, 400, 200, true), 1);

  constexpr int kBarY = 145, kBarX = 30;
  EXPECT_EQ(window.pixel(kBarX, kBarY), test::kGreen);
  EXPECT_EQ(window.pixel(kBarX + 36, kBarY), test::kGreen);
  EXPECT_EQ(window.pixel(kBarX + 37, kBarY), (test::Rgb{26, 51, 102}));
  EXPECT_EQ(window.pixel(kBarX + 103, kBarY), test::kBlack);
  const auto axis_at = [&](int x, int y) { return window.pixel(x, y) == test::Rgb{0, 204, 255}; };
  EXPECT_TRUE(axis_at(205, 29) || axis_at(205, 30));
  EXPECT_FALSE(axis_at(35, 29) || axis_at(35, 30));

  for (const int size : {5, 0, -40, INT32_MAX}) {
    for (int frame = 0; frame < 2; ++frame) {
      EXPECT_EQ(monitor.draw_gpu_data_v5(renderer, 0, 0, size, size, nullptr, nullptr, nullptr, 1, 0, 0, 9, true), 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, OverlayTest, testing::Values(GlProfile::kCore, GlProfile::kLegacy),
                         testing::PrintToStringParamName());

class CompatibleOverlayTest : public OverlayTest {};

TEST_P(CompatibleOverlayTest, EachSensorGetsALineOfText) {
  const Ref<Font> font = make_ref<Font>();
  monitor.graph2d_init(renderer);
  monitor.set_viewport(0, 0, 440, 240);
  EXPECT_EQ(monitor.draw_gpu_data_v2(renderer, 20, 20, 400, 200, window.render_window(), font.get()), 1);
  monitor.draw_gpu_data_v3(renderer, 20, 20, 400, 200, font.get(), nullptr, nullptr, 1, 0, 0, 15);
  EXPECT_EQ(font->bm_get_num_strings(), 2);
  EXPECT_EQ(font->bm_get_string_num_chars(1), 3);  // "37%"
  monitor.draw_gpu_data_v5(renderer, 20, 20, 400, 200, font.get(), nullptr, nullptr, 1, 0, 0, 15, false);
  EXPECT_EQ(font->bm_get_num_strings(), 1);
}

TEST_P(CompatibleOverlayTest, TheOpenGlSnapshotKeepsThreeValuesOnlyForWorkGroups) {
  EXPECT_EQ(monitor.opengl_init(nullptr, nullptr), 0);
  ASSERT_EQ(monitor.opengl_init(renderer, window.render_window()), 1);
  EXPECT_GE(monitor.opengl_get_version_major(), 4);
  EXPECT_THAT(monitor.opengl_get_extension(0), testing::StartsWith("GL_"));
  EXPECT_EQ(monitor.opengl_get_extension(monitor.opengl_get_num_extensions()), nullptr);
  const auto limit = [&](const char* name) {
    std::vector<int> v(4, -1);
    monitor.opengl_get_capability_4i(name, &v[0], &v[1], &v[2], &v[3]);
    return v;
  };
  using testing::ElementsAre, testing::Ge;
  EXPECT_THAT(limit("GL_MAX_COMPUTE_WORK_GROUP_SIZE"), ElementsAre(Ge(1024), Ge(1024), Ge(64), 0));
  EXPECT_THAT(limit("GL_MAX_VIEWPORT_DIMS"), ElementsAre(Ge(4096), 0, 0, 0));
  EXPECT_THAT(limit(nullptr), testing::Each(0));
}

INSTANTIATE_TEST_SUITE_P(Profiles, CompatibleOverlayTest, testing::Values(GlProfile::kCompatibility));

}  // namespace
}  // namespace tvc::gpumon
