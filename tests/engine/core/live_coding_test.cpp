#include "engine/core/live_coding.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "core/runtime/id.h"
#include "engine/core/scene_node_gpu_program.h"
#include "tests/engine/core/scene_helpers.h"
#include "tests/support/paths.h"

namespace tve {
namespace {

using test::pixel_shader;
using test::Rgb;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};

/// A running demo whose pixel shader and FRAME script are files.
class LiveEdits : public testing::Test {
 protected:
  void SetUp() override {
    dir.write("pixel.glsl", pixel_shader("1, 0, 0"));
    dir.write("frame.lua", "version = 1");
    const std::string xml = test::scene(
        std::string("<gpu_program name='p' livecoding='1' glsl_version_ps='#version 120' filename_ps='pixel.glsl'>") +
        "<raw_data_vs>" + test::kVertexShader + "</raw_data_vs></gpu_program>" +
        "<script name='watched' run_mode='FRAME' filename='frame.lua'/>" + test::script("FRAME2", "", "name='pushed'"));
    ASSERT_TRUE(engine.start_scene_file(dir.write("main.xml", xml)));
    run_half_a_second();
  }

  /// And on, until the texts read have been checked and tested.
  void run_half_a_second() {
    EXPECT_TRUE(engine.frames(30));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (live().has_texts_being_checked() && std::chrono::steady_clock::now() < end) EXPECT_TRUE(engine.frames(1));
    EXPECT_FALSE(live().has_texts_being_checked());
  }
  Rgb colour() { return test::colour_drawn_by(engine, "p"); }
  LiveCoding& live() { return engine.core().live_coding(); }
  SceneNodeGpuProgram& program() { return *engine.core().get_scene_data()->find<SceneNodeGpuProgram>("p"); }
  int pushed_script() { return engine.core().get_scene_data()->get_node("pushed")->getid(); }

  test::TempDir dir;
  test::Engine engine;
};

TEST_F(LiveEdits, AShaderFollowsItsFileAndABrokenEditIsLoggedOnce) {
  EXPECT_EQ(colour(), kRed);

  dir.write("pixel.glsl", "void main() { oops }");
  run_half_a_second();
  EXPECT_EQ(engine.count_log("GPU program p - Pixel shader text "), 1);
  EXPECT_EQ(engine.count_log("pixel.glsl refused - the text is not valid GLSL"), 1) << "names its file";
  EXPECT_THAT(program().last_stage_error, testing::Not(IsEmpty()));
  EXPECT_EQ(colour(), kRed);

  dir.write("pixel.glsl", pixel_shader("0, 1, 0"));
  run_half_a_second();
  EXPECT_EQ(colour(), kGreen);
  EXPECT_THAT(program().last_stage_error, IsEmpty());
  EXPECT_FALSE(live().update_gpu_program_from_file(&program(), tvc::GPU_SHADER_PIXEL, 0, true)) << "unchanged";
}

TEST_F(LiveEdits, AnEditReadWhileAnOlderOneIsCheckedIsTheOneShown) {
  // Long enough that its check outlasts the frame that read it, and new to the verdicts kept by runs before.
  std::string slow = pixel_shader("0, 1, 0") + "// " +
                     std::to_string(std::chrono::system_clock::now().time_since_epoch().count()) + "\n";
  for (int i = 0; i < 20000; ++i) slow += "float unused" + std::to_string(i) + "(float x) { return x * 2.0; }\n";
  dir.write("pixel.glsl", slow);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!live().has_texts_being_checked() && std::chrono::steady_clock::now() < end) ASSERT_TRUE(engine.frames(1));
  ASSERT_TRUE(live().has_texts_being_checked());

  dir.write("pixel.glsl", pixel_shader("0, 0, 1"));
  EXPECT_TRUE(live().update_gpu_program_from_file(&program(), tvc::GPU_SHADER_PIXEL, 0, true));
  run_half_a_second();
  EXPECT_EQ(colour(), kBlue) << "the older edit, checked later, does not replace it";
}

TEST_F(LiveEdits, AShaderFileNamedInAnotherLetterCaseIsFollowedWithOneWarning) {
  engine.restart();
  const std::string xml = test::scene(
      std::string("<gpu_program name='p' livecoding='1' glsl_version_ps='#version 120' filename_ps='Pixel.GLSL'>") +
      "<raw_data_vs>" + test::kVertexShader + "</raw_data_vs></gpu_program>" + test::script("FRAME", ""));
  ASSERT_TRUE(engine.start_scene_file(dir.write("main.xml", xml)));
  run_half_a_second();
  dir.write("pixel.glsl", pixel_shader("0, 1, 0"));
  run_half_a_second();
  run_half_a_second();
  EXPECT_EQ(colour(), kGreen);
  EXPECT_EQ(engine.count_log(dir.path("Pixel.GLSL") + " is not there: " + dir.path("pixel.glsl") +
                             ", whose name differs in letter case only, is read in its place."),
            1);
}

TEST_F(LiveEdits, AShaderFileThatAnEditorIsReplacingChangesNothing) {
  engine.clear_log();
  dir.write("pixel.glsl", "");
  run_half_a_second();
  std::remove(dir.path("pixel.glsl").c_str());
  run_half_a_second();
  EXPECT_EQ(colour(), kRed);
  EXPECT_THAT(engine.log(), IsEmpty());
}

TEST_F(LiveEdits, AScriptFollowsItsFileAndIsCompiledOnlyWhenItChanged) {
  // Every compilation makes a new function.
  dir.write("frame.lua", "version = 2  seen = seen or {}  seen[debug.getinfo(1, 'f').func] = true");
  run_half_a_second();
  run_half_a_second();
  EXPECT_TRUE(engine.run_lua("assert(version == 2 and next(seen, next(seen)) == nil)"));

  dir.write("frame.lua", "version = = 3");
  run_half_a_second();
  EXPECT_EQ(engine.count_log("in script: \"watched\""), 1);

  dir.write("frame.lua", "version = 4");
  run_half_a_second();
  EXPECT_TRUE(engine.run_lua("assert(version == 4)"));
}

TEST_F(LiveEdits, PushedSourcesWaitWhileLiveCodingIsOff) {
  live().livecoding_set_state(false);
  live().update_gpu_program_shader(program().getid(), "", tvc::GPU_SHADER_PIXEL, pixel_shader("0, 1, 0").c_str());
  live().update_script(pushed_script(), "print('early')", SCRIPT_LANGUAGE_LUA, SCRIPT_RUN_MODE_FRAME2);
  live().update_script(pushed_script(), "print('late')", SCRIPT_LANGUAGE_WREN, SCRIPT_RUN_MODE_ZOMBIE);
  engine.frames();
  EXPECT_EQ(colour(), kRed);
  EXPECT_THAT(engine.take_prints(), IsEmpty());

  live().livecoding_set_state(true);
  engine.frames();
  EXPECT_EQ(colour(), kGreen);
  EXPECT_THAT(engine.take_prints(), ElementsAre("late"));
}

TEST_F(LiveEdits, ASourceForAnUnknownIdBecomesAScriptOfThisDemoOnly) {
  const auto push_new = [&] {
    live().update_script(tvc::utils::gen_id(), "print(version)", SCRIPT_LANGUAGE_LUA, SCRIPT_RUN_MODE_FRAME);
  };
  push_new();
  engine.frames(2);
  EXPECT_THAT(engine.take_prints(), testing::Contains("1"));

  push_new();
  engine.restart();
  ASSERT_TRUE(engine.start_scene_file(dir.path("main.xml")));
  engine.frames(2);
  EXPECT_THAT(engine.take_prints(), IsEmpty());
}

}  // namespace
}  // namespace tve
