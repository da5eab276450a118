#include "engine/core/frame_loop.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "engine/core/dropped_files.h"
#include "engine/core/input_state.h"
#include "engine/core/log_messages.h"
#include "engine/core/run_points.h"
#include "tests/engine/core/scene_helpers.h"

namespace tve {
namespace {

using test::scene;
using test::script;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Frames : public testing::Test {
 protected:
  FrameLoop& loop() { return engine.core().frame_loop(); }

  test::Engine engine;
};

TEST_F(Frames, PendingRunPointsRunOncePerFrameHoweverOftenTheyAreAskedFor) {
  ASSERT_TRUE(engine.start_scene(scene(test::printing_scripts())));
  EXPECT_THAT(engine.take_prints(), ElementsAre("INIT"));
  EXPECT_FALSE(loop().render_loading_data_run_scripts_init(engine.window()));
  engine.frames();
  EXPECT_THAT(engine.take_prints(), ElementsAre("TIMER", "PREFRAME", "FRAME", "FRAME2"));

  engine.window()->frame_flags.preframe_enabled = false;
  for (int i = 0; i < 3; ++i) {
    FrameLoop::render_frame_can_run_scripts_timer(engine.window());
    engine.resize(40 + i, 40);
  }
  engine.frames(2);
  EXPECT_THAT(engine.take_prints(), ElementsAre("SIZE", "TIMER", "FRAME", "FRAME2", "FRAME", "FRAME2"));
}

TEST_F(Frames, AFailingScriptEndsTheFrameAndIsLoggedOnceByName) {
  ASSERT_TRUE(engine.start_scene(scene(script("FRAME", "print('first') error('boom')", "name='faulty'") +
                                       script("FRAME", "print('second')") + script("FRAME2", "print('FRAME2')"))));
  engine.core().input().event_mouse_wheel(0, 120, 0);
  EXPECT_FALSE(engine.frames());
  EXPECT_FALSE(engine.frames());
  EXPECT_THAT(engine.take_prints(), ElementsAre("first", "first"));
  EXPECT_EQ(engine.count_log("*** RUNTIME ERROR in script: \"faulty\""), 1);
  EXPECT_EQ(loop().get_mouse_wheel_delta(*engine.window()), 120) << "kept until a frame completes";

  engine.core().set_state_quit_demo_at_first_error(false);
  EXPECT_TRUE(engine.frames());
  EXPECT_THAT(engine.take_prints(), ElementsAre("first", "second", "FRAME2"));
  EXPECT_EQ(loop().get_mouse_wheel_delta(*engine.window()), 0);
}

TEST_F(Frames, OnlyFrameAndPreframeScriptsRunAgainAfterAFailure) {
  engine.core().set_state_quit_demo_at_first_error(false);
  const std::pair<const char*, size_t> cases[] = {{"PREFRAME", 2}, {"FRAME", 2}, {"FRAME2", 1},
                                                  {"SIZE", 1},     {"TIMER", 1}, {"DRAG_N_DROP", 1}};
  for (const auto& [mode, runs] : cases) {
    ASSERT_TRUE(engine.start_scene(scene(script(mode, "print('run') error('boom')"))));
    for (int frame = 0; frame < 2; ++frame) {
      engine.resize(40 + frame, 40);
      engine.core().dropped_files().notify_drop_files();
      FrameLoop::render_frame_can_run_scripts_timer(engine.window());
      EXPECT_TRUE(engine.frames());
    }
    EXPECT_EQ(engine.take_prints().size(), runs) << mode;
    engine.restart();
  }
}

TEST_F(Frames, AFailingInitScriptIsCollectedAndSilencesItsLanguage) {
  const std::string xml = scene(script("INIT", "error('boom')", "name='setup'") + test::printing_scripts());
  EXPECT_FALSE(engine.start_scene(xml));
  const LogMessages& messages = engine.core().log_messages();
  ASSERT_EQ(messages.get_num(LogMessages::List::kLua), 1u);
  EXPECT_THAT(messages.get(LogMessages::List::kLua, 0),
              testing::AllOf(testing::StartsWith("script setup: "), HasSubstr("boom")));
  engine.restart();
  EXPECT_THAT(engine.take_prints(), ElementsAre("TERMINATE"));

  engine.core().set_state_quit_demo_at_first_error(false);
  EXPECT_TRUE(engine.start_scene(xml));
  EXPECT_TRUE(engine.frames());
  engine.restart();
  EXPECT_THAT(engine.take_prints(), IsEmpty());
}

TEST_F(Frames, EveryTerminateScriptRunsAndSeesTheGlobals) {
  ASSERT_TRUE(engine.start_scene(scene(script("INIT", "word = 'bye' function greet() print('hello') end") +
                                       script("TERMINATE", "error('boom')") + script("TERMINATE", "print(word)"))));
  EXPECT_TRUE(lua_call_func(engine.window(), "greet", true));
  EXPECT_TRUE(lua_call_func(engine.window(), "greet", false));
  EXPECT_FALSE(lua_call_func(engine.window(), "nobody", true));
  engine.core().cleanup_window3d(engine.window());
  engine.restart();
  EXPECT_THAT(engine.take_prints(), ElementsAre("hello", "bye"));
}

TEST_F(Frames, DroppedFilesWaitForAScriptThatTakesThem) {
  DroppedFiles& files = engine.core().dropped_files();
  const auto files_left_after_a_drop = [&](const std::string& scripts) {
    engine.restart();
    EXPECT_TRUE(engine.start_scene(scene(scripts)));
    files.drop_files_add("a.png");
    files.notify_drop_files();
    engine.frames();
    return files.drop_files_get_num_files();
  };
  EXPECT_EQ(files_left_after_a_drop(script("FRAME", "")), 1u);
  EXPECT_EQ(files_left_after_a_drop(script("DRAG_N_DROP", "")), 0u);
  EXPECT_EQ(files_left_after_a_drop(script("DRAG_N_DROP", "error('boom')")), 0u);
}

TEST_F(Frames, AWindowWithoutDropScriptsLeavesADropToTheOneThatHasThem) {
  ASSERT_TRUE(engine.start_scene(scene("<window width='32' height='32'/><window layer='1' width='32' height='32'/>" +
                                       script("DRAG_N_DROP", "print('taken')", "layer='1'"))));
  engine->core3d_drop_files_add("a.png");
  engine->core3d_drop_files_notify();
  engine.frames(2);
  EXPECT_THAT(engine.take_prints(), testing::ElementsAre("taken"));
}

TEST_F(Frames, UptimeCountsEachStretchOfTimeOnce) {
  ASSERT_TRUE(engine.start_scene(
      scene("<window width='32' height='32'/><window layer='1' width='32' height='32'/>" + script("FRAME", ""))));
  engine.frames(4, 0.25);
  EXPECT_DOUBLE_EQ(loop().get_uptime(), 1);

  engine.core().kill_window3d(engine.window(1));
  for (int i = 0; i < 4; ++i) {
    loop().render_preframe(engine.window(), 0.25);
    loop().render_frame(engine.window(), 0.25);
  }
  EXPECT_DOUBLE_EQ(loop().get_uptime(), 2);
}

TEST_F(Frames, TheLoadingScreenIsBlackWithAWhiteBar) {
  ASSERT_TRUE(engine.start_scene(scene("<window width='64' height='64'/>" + script("FRAME", ""))));
  ASSERT_TRUE(loop().render_loading_data_draw_scene(engine.window()));
  EXPECT_EQ(test::pixel_at(31, 19), (test::Rgb{255, 255, 255}));
  EXPECT_EQ(test::pixel_at(32, 19), (test::Rgb{0, 0, 0}));
  EXPECT_EQ(test::pixel_at(31, 20), (test::Rgb{0, 0, 0}));
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(Frames, TheOverlayIsDrawnOnceAboveTheBlackScreen) {
  ASSERT_TRUE(engine.start_scene(scene(script("FRAME", ""))));
  Window3D& window = *engine.window();
  window.set_bgcolor(0, 0, 1, 1);
  loop().set_render_black_screen_state(true);
  loop().set_imgui_frame_pending(window, [](tvc::Renderer*) {
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  });
  ASSERT_TRUE(loop().render_frame_v2(&window, 0.1, false));
  EXPECT_EQ(test::pixel_at(1, 1), (test::Rgb{255, 0, 0}));
  ASSERT_TRUE(loop().render_frame_v2(&window, 0.1, false));
  EXPECT_EQ(test::pixel_at(1, 1), (test::Rgb{0, 0, 255}));
}

TEST_F(Frames, ARenderThreadHandsItsContextOverAndRunsNoScriptsMeanwhile) {
  ASSERT_TRUE(engine.start_scene(scene(script("FRAME", "print('tick')"))));
  Window3D* window = engine.window();
  window->apply_ctx(false);
  std::atomic<int> frames = 0;
  const auto wait_for_frames = [&] {
    for (const int start = frames; frames < start + 3;) std::this_thread::yield();
  };
  std::jthread render_thread([&](std::stop_token stop) {
    for (; !stop.stop_requested(); ++frames) loop().render_frame(window, 0.01);
    window->apply_ctx(false);
  });

  wait_for_frames();
  loop().drop_win3d_ctx(window, true);
  engine.take_prints();
  EXPECT_TRUE(window->apply_ctx(true));
  wait_for_frames();
  EXPECT_THAT(engine.take_prints(), IsEmpty());

  window->apply_ctx(false);
  loop().drop_win3d_ctx(window, false);
  wait_for_frames();
  EXPECT_THAT(engine.take_prints(), testing::Not(IsEmpty()));
}

}  // namespace
}  // namespace tve
