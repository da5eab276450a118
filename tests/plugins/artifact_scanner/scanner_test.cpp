// The real plug-in on the real renderers. The demos' tests scan render targets on both.

#include <gtest/gtest.h>

#include <thread>

#include "core/interfaces/artifact_scanner.h"
#include "core/render/texture.h"
#include "core/runtime/plugin_mgr.h"
#include "tests/support/gl_window.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"
#include "tests/support/vulkan_window.h"

namespace test {
namespace {

constexpr int kWidth = 250, kHeight = 100;
using Point = std::pair<int, int>;
/// The last result, the maximum and the total.
using Counters = std::array<int, 3>;

class ScannerTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string file = build_path("bin/dylibs/") + tvc::PluginMgr::file_name_of("plugin_tvc_as");
    scanner = static_cast<ArtifactScannerInterface*>(plugins.get_plugin(plugins.load_plugin(file.c_str(), true)));
    ASSERT_TRUE(scanner && scanner->initialize() && scanner->start());
  }
  void TearDown() override { plugins.unload_plugin(scanner); }

  /// A blue frame with pixels that are a little off.
  void draw(std::initializer_list<Point> wrong = {}) {
    gl->clear_color_buffer(0, 0, 1, 1);
    gl->set_scissor_state(true);
    for (const auto& [x, y] : wrong) {
      gl->set_scissor(nullptr, x, y, 1, 1);
      gl->clear_color_buffer(0, 1 / 255.0f, 1, 1);
    }
    gl->set_scissor_state(false);
  }

  void post() {
    while (!scanner->run_threaded(gl, false)) std::this_thread::yield();
  }

  Counters counters() const {
    return {scanner->get_number_of_artifacts(), scanner->get_max_number_of_artifacts(),
            scanner->get_total_number_of_artifacts()};
  }
  Point position() const {
    return {scanner->get_first_artifact_position_x(), scanner->get_first_artifact_position_y()};
  }

  tvc::PluginMgr& plugins = *tvc::PluginMgr::get();
  GlWindow window{kWidth, kHeight};
  tvc::Renderer* gl = window.renderer();
  ArtifactScannerInterface* scanner = nullptr;
};

TEST_F(ScannerTest, CountsWrongPixelsAndFindsTheFirst) {
  draw();
  ASSERT_TRUE(scanner->run(gl, false));
  EXPECT_EQ(position(), Point(-1, -1));

  draw({{kWidth - 1, kHeight - 1}, {31, 40}, {8, 70}});
  ASSERT_TRUE(scanner->run(gl, false));
  EXPECT_EQ(counters(), (Counters{3, 3, 3}));
  EXPECT_EQ(position(), Point(31, 40));
  ASSERT_TRUE(scanner->run(gl, true));
  EXPECT_EQ(counters(), (Counters{1, 3, 4})) << "odd indices are skipped";
  draw();
  ASSERT_TRUE(scanner->run(gl, false));
  EXPECT_EQ(counters(), (Counters{0, 3, 4}));
  EXPECT_EQ(position(), Point(8, 70));

  draw({{0, 0}});
  scanner->reset_ref_texture();
  ASSERT_TRUE(scanner->run(gl, false));
  EXPECT_EQ(counters(), (Counters{0, 3, 4}));
  scanner->reset_artifacts_counters();
  EXPECT_EQ(counters(), Counters{});
  EXPECT_EQ(position(), Point(-1, -1));
}

TEST_F(ScannerTest, TheWorkerLosesNoFrameAndAnswersOneCallLate) {
  const LogCapture log;
  for (int frame = 0; frame < 100; ++frame) {
    frame % 2 ? draw({{frame, 5}, {0, 9}}) : draw();
    post();
    const bool last_was_wrong = frame > 0 && frame % 2 == 0;
    ASSERT_EQ(counters(), (Counters{last_was_wrong, frame > 1, frame / 2}));
    ASSERT_EQ(position(), last_was_wrong ? Point(frame - 1, 5) : Point(-1, -1));
  }
  // A reset waits for the last frame, and drops its result.
  scanner->update_ref_texture();
  EXPECT_TRUE(
      log.contains("*** Artifact found at position: [99 ; 5] - total artifacts: 1 - num frames scanned: 100 ***"));
  scanner->stop_threaded();
  post();
  post();
  EXPECT_EQ(counters(), Counters{});
}

TEST_F(ScannerTest, TexturesAreComparedAsFarAsTheSmallerGoes) {
  tvc::Texture larger, smaller, floats;
  larger.create_2d(kWidth, 2 * kHeight, tvc::PIXEL_FORMAT_RGBA_U8, true);
  smaller.create_2d(3, 3, tvc::PIXEL_FORMAT_RGBA_U8, true);
  floats.create_2d(3, 3, tvc::PIXEL_FORMAT_R_F32, true);
  EXPECT_EQ(scanner->find_artifacts(&larger, false), -1) << "no reference yet";
  draw();
  ASSERT_TRUE(scanner->run(gl, false));
  EXPECT_EQ(scanner->find_artifacts(&larger, false), kWidth * kHeight);
  EXPECT_EQ(scanner->find_artifacts(&smaller, true), 5);
  EXPECT_EQ(scanner->is_there_artifact(&smaller, false), 1);
  for (tvc::Texture* unusable : {&floats, static_cast<tvc::Texture*>(nullptr)}) {
    EXPECT_EQ(scanner->find_artifacts(unusable, false), -1);
    EXPECT_EQ(scanner->is_there_artifact(unusable, false), 0);
    EXPECT_EQ(scanner->find_artifacts_threaded(unusable, false), 0);
  }
}

TEST_F(ScannerTest, AFrameThatCannotBeReadIsNoScanAndNoReference) {
  for (const auto& [format, samples] : {std::pair{tvc::PIXEL_FORMAT_RGBA_F32, 0}, {tvc::PIXEL_FORMAT_RGBA_U8, 4}}) {
    tvc::GpuRenderTarget* target =
        gl->gpu_render_target_create_2d(nullptr, 8, 8, format, 1, true, true, true, samples, false);
    ASSERT_NE(target, nullptr);
    scanner->set_render_target(target);
    EXPECT_EQ(scanner->run(gl, false), 0);
    EXPECT_EQ(scanner->run_threaded(gl, false), 0);
    tvc::Texture any;
    any.create_2d(8, 8, tvc::PIXEL_FORMAT_RGBA_U8, true);
    EXPECT_EQ(scanner->find_artifacts(&any, false), -1);
  }
}

TEST_F(ScannerTest, ServesOneRendererUntilItIsCleanedUp) {
  VulkanWindow vk(kWidth, kHeight);
  const auto show = [&](float red) {
    vk->clear_color_buffer(red, 0, 0, 1);
    vk.frame([] {});
  };
  post();
  show(0);
  EXPECT_EQ(scanner->run(vk.renderer(), false), 0);
  EXPECT_EQ(scanner->cleanup(vk.renderer()), 0);
  EXPECT_EQ(scanner->cleanup(gl), 1);
  ASSERT_TRUE(scanner->run(vk.renderer(), false));
  show(1);
  ASSERT_TRUE(scanner->run(vk.renderer(), false));
  EXPECT_EQ(scanner->get_number_of_artifacts(), kWidth * kHeight);
  EXPECT_EQ(scanner->cleanup(vk.renderer()), 1);
}

}  // namespace
}  // namespace test
