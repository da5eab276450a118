// The examples that teach drawing. Each leaves its last frame in the build's tests/examples/, for a person to look at.

#include <gmock/gmock.h>

#include <cstdint>
#include <set>
#include <vector>

#include "core/render/renderer.h"
#include "core/render/texture_mgr.h"
#include "engine/core/window3d.h"
#include "tests/support/engine/test_engine.h"
#include "tests/support/paths.h"

namespace {

using namespace testing;

std::vector<uint32_t> picture(tve::Window3D& window) {
  std::vector<uint32_t> pixels(window.get_width() * window.get_height());
  window.get_renderer()->get_color_buffer_v2(reinterpret_cast<unsigned char*>(pixels.data()), 0, 0, window.get_width(),
                                             window.get_height());
  return pixels;
}

class GraphicsExample : public TestWithParam<std::string> {};

TEST_P(GraphicsExample, DrawsAMovingPictureWithoutComplaint) {
  test::Engine engine;
  engine->set_app_directory(test::build_path("bin/").c_str());
  ASSERT_TRUE(engine.start_scene_file(test::source_path("examples/" + GetParam() + "/main.xml")))
      << PrintToString(engine.log());
  tve::Window3D& window = *engine.window();

  EXPECT_TRUE(engine.frames());
  const std::vector<uint32_t> first = picture(window);
  EXPECT_GT(std::set(first.begin(), first.end()).size(), 50u) << "colours";
  EXPECT_TRUE(engine.frames(1, 0.5));
  EXPECT_TRUE(picture(window) != first);

  engine.resize(1120, 630);
  EXPECT_TRUE(engine.frames(3));
  tvc::TextureMgr::get()->do_screenshot(
      window.get_renderer(), test::build_path("tests/examples/" + GetParam() + ".png").c_str(), true, "png", nullptr);
  EXPECT_TRUE(engine.run_lua("assert(tv_renderer.get_opengl_error() == 0)"));
  for (const std::string& line : engine.log()) EXPECT_THAT(line, Not(AnyOf(StartsWith("[error"), StartsWith("[warn"))));
}

TEST(ShaderEditorExample, RecompilesTheBackdropFromItsTextAndKeepsTheLastGoodOne) {
  test::Engine engine;
  engine->set_app_directory(test::build_path("bin/").c_str());
  ASSERT_TRUE(engine.start_scene_file(test::source_path("examples/shader_editor/main.xml")));
  tve::Window3D& window = *engine.window();
  // The lower right corner shows only the backdrop. Pixels are RGBA bytes, from the bottom row up.
  const auto corner = [&] { return picture(window)[4 * window.get_width() + window.get_width() - 5] & 0xffffff; };
  const auto typed = [&](const std::string& text) {
    EXPECT_TRUE(engine.run_lua("tv_imgui.color_text_editor_set_text(editor, [[" + text + "]]) compile_at = 0"));
    EXPECT_TRUE(engine.frames(2));
  };
  EXPECT_TRUE(engine.frames());
  EXPECT_NE(corner(), 0x0000ffu);
  typed("#version 330\nout vec4 color;\nvoid main() { color = vec4(1.0, 0.0, 0.0, 1.0); }\n");
  EXPECT_EQ(corner(), 0x0000ffu);
  typed("#version 330\nvoid main() { color = vec4(0.0, 1.0 }\n");
  EXPECT_EQ(corner(), 0x0000ffu);
  EXPECT_TRUE(engine.run_lua("assert(not compiles)"));
}

INSTANTIATE_TEST_SUITE_P(All, GraphicsExample,
                         Values("pixel_shader", "instancing", "shadows", "compute_particles", "model", "text",
                                "shader_editor", "vector_drawing", "control_panel"),
                         [](const auto& info) { return info.param; });

}  // namespace
