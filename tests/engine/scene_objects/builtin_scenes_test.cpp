// The scenes that the engine shows by itself, run with the real script libraries.

#include "engine/core/builtin_scenes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/render/renderer.h"
#include "engine/core/core3d.h"
#include "engine/core/window3d.h"
#include "tests/support/engine/test_engine.h"

namespace {

using Pixel = std::array<unsigned char, 4>;

class BuiltInScenes : public testing::Test {
 protected:
  /// Runs the loaded scene through a resize, and expects this colour in the bottom right corner.
  void expect_it_runs(Pixel background) {
    constexpr int kWidth = 400, kHeight = 240;
    ASSERT_TRUE(engine.open_windows());
    ASSERT_TRUE(engine.frames());
    engine.resize(kWidth, kHeight);
    ASSERT_TRUE(engine.frames(2));
    EXPECT_EQ(engine.count_log("[error]"), 0) << testing::PrintToString(engine.log());

    std::vector<Pixel> pixels(kWidth * kHeight);
    ASSERT_TRUE(engine.window()->apply_ctx(true));
    engine.window()->get_renderer()->get_color_buffer_v2(pixels.front().data(), 0, 0, kWidth, kHeight);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(pixels[kWidth - 1][i], background[i], 2);
  }

  test::Engine engine;
};

TEST_F(BuiltInScenes, TheDefaultScene) {
  engine.core().set_app_name("Tarvon");
  ASSERT_TRUE(load_default_xml_scene_graph(engine.core(), 320, 200));
  expect_it_runs({51, 115, 166});
}

TEST_F(BuiltInScenes, TheDefaultSceneOfAnotherApplication) {
  engine.core().set_app_name("Other");
  engine.core().set_xml_scene_root_name("vantorel");
  ASSERT_TRUE(load_default_xml_scene_graph(engine.core(), 320, 200));
  expect_it_runs({50, 100, 100});
}

TEST_F(BuiltInScenes, TheErrorScene) {
  engine.core().set_xml_scene_root_name("vantorel");
  ASSERT_TRUE(load_default_error_xml_scene_graph(engine.core()));
  expect_it_runs({51, 26, 26});
}

}  // namespace
