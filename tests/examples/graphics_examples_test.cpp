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

INSTANTIATE_TEST_SUITE_P(All, GraphicsExample,
                         Values("pixel_shader", "instancing", "shadows", "compute_particles", "model", "text",
                                "shader_editor", "control_panel"),
                         [](const auto& info) { return info.param; });

}  // namespace
