#include "engine/core/scene_compiler.h"

#include <gmock/gmock.h>

#include "engine/core/log_messages.h"
#include "tests/engine/core/scene_helpers.h"
#include "tests/support/paths.h"

namespace tve {
namespace {

using test::scene;
using test::script;
using testing::ElementsAre;
using testing::StartsWith;

class Compilation : public testing::Test {
 protected:
  int compile(size_t window = 0) { return compile_scene_graph_window(engine.core(), engine.window(window)); }
  SceneNode& node(const char* name) { return *engine.core().get_scene_data()->get_node(name); }

  /// Loads a scene from a file and opens its first window.
  void open(const std::string& elements) {
    engine.restart();
    ASSERT_TRUE(engine->core3d_load_xml_scene_graph(dir.write("main.xml", scene(elements)).c_str(), 0, 0));
    ASSERT_TRUE(engine.open_window(0));
  }

  static std::string program(const std::string& attributes) {
    return "<gpu_program " + attributes + "><raw_data_vs>" + test::kVertexShader + "</raw_data_vs><raw_data_ps>" +
           test::pixel_shader("1, 0, 0") + "</raw_data_ps></gpu_program>";
  }

  test::TempDir dir;
  test::Engine engine;
};

TEST_F(Compilation, LayerZeroGoesToTheFirstWindowWhicheverIsCompiledFirst) {
  open("<window layer='5' width='32' height='32'/><window layer='6' width='32' height='32'/>" +
       program("name='common'") + program("name='second' layer='6'") + program("name='nowhere' layer='7'") +
       script("FRAME", "print('once')"));
  ASSERT_TRUE(engine.open_window(1));

  EXPECT_TRUE(compile(1));
  EXPECT_EQ(node("common").get_layer_id(), 5);
  EXPECT_EQ(node("common").get_owner_win3d_id(), engine.window_id(0));
  EXPECT_EQ(node("second").get_owner_win3d_id(), engine.window_id(1));
  EXPECT_TRUE(compile(0)) << "nothing is left to compile";
  EXPECT_FALSE(node("nowhere").is_compiled());

  EXPECT_EQ(test::colour_drawn_by(engine, "common"), (test::Rgb{255, 0, 0}));
  engine.frames();
  EXPECT_THAT(engine.take_prints(), ElementsAre("once"));
}

TEST_F(Compilation, EachFailureIsReportedWithItsNode) {
  dir.write("broken.glsl", std::string("[Vertex_Shader]\n") + test::kVertexShader + "[Pixel_Shader]\noops\n");
  dir.write("plain.vert", test::kVertexShader);
  dir.write("broken.frag", "oops\n");
  // Each stage compiles; the link finds no body for the function.
  dir.write("declared.frag", "vec3 shade();\nvoid main() { gl_FragColor = vec4(shade(), 1); }\n");
  // It compiles with the driver's warning in its log, which is no reason for the link's failure.
  dir.write("warned.vert", "void main() { vec4 v; v.x = v.y; gl_Position = gl_Vertex + v; }\n");
  // A TGA header of a 30000 x 1 picture, with no pixels: refused from the header, before they are looked for.
  dir.write("wide.tga", std::string("\0\0\2\0\0\0\0\0\0\0\0\0\x30\x75\1\0\x18\0", 18));
  const std::pair<std::string, std::string> cases[] = {
      {"<gpu_program name='p' filename_tcs='gone.glsl'/>",
       "GPU program p - tessellation control shader error - unable to open " + dir.path("gone.glsl")},
      {"<gpu_program name='p' filename='broken.glsl'/>", "GPU program p - Pixel shader error in broken.glsl: "},
      {"<gpu_program name='p' filename_vs='plain.vert' filename_ps='broken.frag'/>",
       "GPU program p - Pixel shader error in broken.frag: "},
      {"<gpu_program name='p' filename_vs='plain.vert' filename_ps='declared.frag'/>", "GPU program p not linked - "},
      {"<gpu_program name='q' filename_vs='warned.vert' filename_ps='declared.frag'/>", "GPU program q not linked - "},
      {"<texture name='t' filename='/gone.png'/>", "Texture t error: /gone.png cannot be opened"},
      {"<texture name='t' filename='broken.glsl' absolute_path='0'/>",
       "Texture t error: broken.glsl cannot be loaded: stb_image refuses it"},
      {"<texture name='t' filename='wide.tga' absolute_path='0'/>",
       "Texture t error: wide.tga cannot be loaded: it is 30000 x 1 pixels, beyond the renderer's largest texture "
       "(GL_MAX_TEXTURE_SIZE "},
      {script("INIT", "= =", "name='s'"), "*** SYNTAX ERROR  in script: \"s\""},
  };
  for (const auto& [element, line] : cases) {
    open(element + script("FRAME", "", "name='sound'"));
    EXPECT_FALSE(compile()) << element;
    EXPECT_EQ(engine.count_log(line), 1) << line;
    EXPECT_TRUE(node("sound").is_compiled());
  }
  const LogMessages& messages = engine.core().log_messages();
  EXPECT_EQ(messages.get_num(LogMessages::List::kGpuProgram), 5u);
  EXPECT_EQ(messages.get_num(LogMessages::List::kTexture), 3u);
  EXPECT_THAT(messages.get(LogMessages::List::kLua, 0), StartsWith("script s: "));
}

TEST_F(Compilation, AFailingProgramStopsTheOthersOnlyWhenTheEngineQuitsAtTheFirstError) {
  for (const bool quit : {true, false}) {
    open("<gpu_program filename_vs='gone.glsl'/>" + program("name='later'") + script("FRAME", ""));
    engine.core().abort_scene_compile_at_first_error(quit);
    EXPECT_EQ(compile(), !quit);
    EXPECT_EQ(node("later").is_compiled(), !quit);
  }
}

TEST_F(Compilation, ASceneNeedsAScriptThatCanRun) {
  open("");
  EXPECT_FALSE(compile());

  const std::string foreign =
      script("FRAME", "", "name='w' language='WREN'") + script("INIT", "", "name='p' language='PYTHON'");
  open(foreign);
  EXPECT_FALSE(compile());
  EXPECT_EQ(engine.count_log("script w: there is no scripting module for Wren"), 1);
  EXPECT_EQ(engine.count_log("script p: there is no scripting module for Python 2.7"), 1);
  EXPECT_EQ(engine.count_log("number of compiled scripts: 0"), 1);

  open(foreign + script("FRAME", ""));
  EXPECT_TRUE(compile());
  EXPECT_TRUE(engine.frames());
}

}  // namespace
}  // namespace tve
