#include "engine/core/app_engine.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "core/runtime/log.h"
#include "engine/core/core3d.h"
#include "engine/core/input_state.h"
#include "engine/core/log_messages.h"
#include "tests/support/engine/test_engine.h"
#include "tests/support/paths.h"

namespace tve {
namespace {

using test::scene;
using test::script;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(AppEngine, AnswersItsDefaultsWithoutARunningEngineCore) {
  AppEngine app;
  const auto expect_defaults = [&] {
    EXPECT_EQ(app.getRequiredVersionMajor(), -1);
    EXPECT_EQ(app.core3d_get_num_window3d(), 0);
    EXPECT_EQ(app.core3d_get_window3d_gl_version_major_by_index(99), 2);
    EXPECT_STREQ(app.core3d_get_window3d_renderer_type(99), "OpenGL");
    EXPECT_EQ(app.core3d_get_window3d_title_by_index(99), nullptr);
    EXPECT_EQ(app.core3d_load_xml_scene_graph_from_memory("<tarvon/>", 0, 0, 0), 0);
    EXPECT_EQ(app.core3d_render_frame(0, 0.1), 0);
    EXPECT_EQ(app.core3d_get_renderer(0), nullptr);
    EXPECT_EQ(app.lua_call_func("f", false), 0);
    EXPECT_EQ(app.core3d_stop(), 1);
  };
  expect_defaults();
  ASSERT_TRUE(app.init());
  expect_defaults();
  app.cleanup();
  expect_defaults();
}

TEST(AppEngine, SettingsOutliveTheEngineAndReachTheNextOne) {
  {
    test::Engine engine;
    engine->set_scripting_module_lib_prefix("my_");
    engine->set_scripting_module_lib_prefix(nullptr);
    engine->set_app_name("Demo App");
  }
  test::Engine engine;
  EXPECT_STREQ(engine.core().get_app_name(true), "demo app");
  ASSERT_TRUE(engine.start_scene(scene(script("INIT", "print(type(my_utils), type(tv_utils))"))));
  EXPECT_THAT(engine.take_prints(), ElementsAre("table", "nil"));
}

TEST(AppEngine, LogsAtTheLevelAskedFor) {
  AppEngine app;
  for (const auto& [level, lines] : {std::pair{1, 1}, {2, 2}, {4, 4}, {0, 3}, {5, 3}}) {
    app.init_traces(nullptr, level, false);
    app.tracef_error("#");
    app.tracef_warning("#");
    app.tracef("#");
    app.tracef_debug("#");
    EXPECT_EQ(std::ranges::count(std::string(app.get_traces()), '#'), lines) << level;
  }
}

TEST(AppEngine, TheScriptingLogGetsWhatScriptsPrintToTheVeryEnd) {
  const test::TempDir dir;
  test::Engine engine;
  engine->scripting_tracef("too early");
  engine->init_scripting_traces(dir.path("scripts.txt").c_str(), true);
  ASSERT_TRUE(engine.start_scene(scene(script("TERMINATE", "print('goodbye')"))));
  engine->cleanup();
  EXPECT_THAT(test::read_file(dir.path("scripts.txt")), HasSubstr("goodbye"));
  EXPECT_EQ(engine.count_log("too early"), 0);
}

TEST(AppEngine, TheMessageLogHasASectionForEachListThatIsNotEmpty) {
  const test::TempDir dir;
  test::Engine engine;
  ASSERT_TRUE(engine->log_messages_init(dir.path("messages.txt").c_str(), true));
  engine.core().log_messages().add(LogMessages::List::kLua, "one");
  engine.core().log_messages().add(LogMessages::List::kLua, "two");
  engine->log_messages_write_to_file();
  engine->log_messages_free();

  const std::string separator = ".*\\] -{61}\n";
  EXPECT_THAT(test::read_file(dir.path("messages.txt")),
              testing::MatchesRegex(separator + "[^\n]*>>> Lua scripts\n" + separator + "[^\n]*one\n[^\n]*two\n"));
  EXPECT_EQ(engine->log_messages_script_lua_get(0), nullptr);
}

TEST(AppEngine, ReadsWindowNodesAndConnectsThemToWindows) {
  test::Engine engine;
  ASSERT_TRUE(engine.load(scene(R"(<window name="a" width="40" height="30"/>
                                   <window name="b" width="50" height="20" title="B" renderer_options="x"/>)")));
  EXPECT_EQ(engine->core3d_get_window3d_width_by_index(1), 50);
  EXPECT_STREQ(engine->core3d_get_window3d_title_by_index(1), "B");
  EXPECT_EQ(engine->core3d_get_window3d_renderer_options(0), nullptr);
  EXPECT_STREQ(engine->core3d_get_window3d_renderer_options(1), "x");
  EXPECT_EQ(engine->core3d_get_window3d_id("b"), 0);

  const int id = engine.open_window(1);
  EXPECT_EQ(engine->core3d_get_window3d_id("b"), id);
  EXPECT_EQ(engine->core3d_get_window3d_id_by_index(1), id);
  EXPECT_FALSE(engine->core3d_connect_window3d_with_scene3d(id, 2));

  engine->core3d_kill_window3d(id);
  EXPECT_EQ(engine->core3d_get_window3d_id("b"), 0);
  EXPECT_EQ(engine->core3d_get_window3d_progress_bar_caption_by_index(1), nullptr);
}

TEST(AppEngine, AFrameDrivenStepByStepRunsWhatAWholeFrameDoes) {
  std::string scripts;
  for (const char* mode : {"INIT", "SIZE", "TIMER", "PREFRAME", "FRAME", "FRAME2"}) {
    scripts += script(mode, "print('" + std::string(mode) + "')");
  }
  test::Engine engine;
  ASSERT_TRUE(engine.load(scene(scripts)) && engine.open_windows());
  engine.resize(32, 16);
  engine->core3d_execute_script_command("print('command')", SCRIPT_LANGUAGE_LUA);

  const double dt = 0.1;
  EXPECT_TRUE(engine->core3d_update_window3d_scene_data(0) && engine->core3d_render_frame_begin(0, dt, true) &&
              engine->core3d_render_frame_run_scripts_init(0, dt) &&
              engine->core3d_render_frame_live_coding_update(0) &&
              engine->core3d_render_frame_run_scripts_size(0, dt) && engine->core3d_render_frame_run_im_scripts(0) &&
              engine->core3d_render_frame_run_scripts_timer(0) && engine->core3d_render_preframe(0, dt) &&
              engine->core3d_render_frame_run_scripts_frame(0, dt) &&
              engine->core3d_render_frame_run_scripts_frame2(0, dt) && engine->core3d_render_frame_end(0, dt));

  EXPECT_THAT(engine.take_prints(), ElementsAre("INIT", "SIZE", "command", "TIMER", "PREFRAME", "FRAME", "FRAME2"));
}

TEST(AppEngine, TalksToTheRunningScripts) {
  test::Engine engine;
  ASSERT_TRUE(engine.start_scene(scene(script("INIT", "function greet() print('hello') end"))));
  EXPECT_TRUE(engine->lua_call_func("greet", false));
  EXPECT_TRUE(engine->core3d_check_script_command("greet()", SCRIPT_LANGUAGE_LUA));
  EXPECT_FALSE(engine->core3d_check_script_command("greet(", SCRIPT_LANGUAGE_LUA));
  EXPECT_FALSE(engine->core3d_check_script_command("greet()", SCRIPT_LANGUAGE_PYTHON_3));
  EXPECT_THAT(engine.take_prints(), ElementsAre("hello"));
}

TEST(AppEngine, ALuaErrorIsLoggedWithItsScriptAndEndsTheFrameOnlyOnRequest) {
  test::Engine engine;
  ASSERT_TRUE(engine.start_scene(
      scene(script("FRAME", "missing()", R"(name="culprit")") + script("FRAME2", "print('after')"))));
  engine.clear_log();
  EXPECT_FALSE(engine.frames(2));
  EXPECT_THAT(engine.log(), ElementsAre("[error] [Lua] *** RUNTIME ERROR in script: \"culprit\"",
                                        "[error] [Lua] *** ERROR message -> [string \"culprit\"]:1: attempt to call a "
                                        "nil value (global 'missing')"));

  engine->core3d_abort_compile_at_first_error(false);
  EXPECT_TRUE(engine.frames());
  EXPECT_THAT(engine.take_prints(), ElementsAre("after"));
}

TEST(AppEngine, KnowsTwoJoysticks) {
  test::Engine engine;
  engine->core3d_event_joystick_move(0, 1, 0.5f, 0);
  engine->core3d_event_joystick_move(0, 7, 0.25f, 0);
  EXPECT_EQ(engine->core3d_get_joystick_data(1)->x, 0.5f);
  EXPECT_EQ(engine->core3d_get_joystick_data(7), engine->core3d_get_joystick_data(0));
  EXPECT_EQ(engine->core3d_get_joystick_data(0)->x, 0);
}

TEST(AppEngine, PassesTheSetUpStateOfEveryJoystickTheCoreKeeps) {
  test::Engine engine;
  for (const int joystick : {-1, 3, 15, 16}) EXPECT_EQ(engine->core3d_joystick_set_initialized_state(joystick, 1), 1);
  engine->core3d_set_num_joysticks(4);
  InputState& input = engine.core().input();
  for (int joystick = 0; joystick < 16; ++joystick) {
    EXPECT_EQ(input.get_joystick(joystick)->status, joystick == 3 || joystick == 15) << joystick;
  }
  EXPECT_EQ(engine->core3d_get_num_joysticks(), 4);
}

}  // namespace
}  // namespace tve
