#include "engine/core/window_registry.h"

#include <gmock/gmock.h>

#include <barrier>
#include <future>
#include <lua.hpp>
#include <thread>

#include "engine/core/kernel.h"
#include "engine/core/script_commands.h"
#include "engine/core/window3d.h"
#include "engine/host_api/texture_gpu.h"
#include "tests/engine/core/scene_helpers.h"

namespace tve {
namespace {

using test::script;
using testing::ElementsAre;

/// Two windows whose scripts count frames under the same global names.
std::string two_windows() {
  std::string xml =
      "<window name='left' width='32' height='32'/><window name='right' layer='1' width='32' height='32'/>";
  for (const std::string layer : {"0", "1"}) {
    const std::string on_layer = "layer='" + layer + "'";
    xml += script("INIT", "layer, frames = " + layer + ", 0", on_layer) +
           script("FRAME", "frames = frames + 1", on_layer) +
           script("TERMINATE", "print(layer .. ' ran ' .. frames)", on_layer);
  }
  return test::scene(xml + script("FRAME", "print('no window is on this layer')", "layer='2'"));
}

int name_of_window_0(lua_State* lua) {
  lua_pushstring(lua, Kernel::get()->core3d_get_window3d(0)->get_name());
  return 1;
}

Window3D* window_0_of_another_thread(const Core3D& core) {
  return std::async(std::launch::async, [&] { return core.get_win3d(0); }).get();
}

TEST(Windows, EachRunsTheScriptsOfItsLayerForWhichItIsWindow0) {
  test::Engine engine;
  ASSERT_TRUE(engine.start_scene(two_windows()));
  for (const size_t index : {0, 1}) {
    Window3D* window = engine.window(index);
    lua_register(static_cast<lua_State*>(window->get_lua_master_state()), "window_0", name_of_window_0);
    engine.core().script_commands().script_send_im_command("print(layer .. ' ' .. window_0())", SCRIPT_LANGUAGE_LUA);
    ASSERT_TRUE(engine->core3d_render_frame(window->getid(), 0.1));
  }
  EXPECT_THAT(engine.take_prints(), ElementsAre("0 left", "1 right"));

  const int right = engine.window_id(1);
  ASSERT_TRUE(engine.core().kill_window3d(engine.window(0)));
  ASSERT_TRUE(engine->core3d_render_frame(right, 0.1));
  engine.restart();
  EXPECT_THAT(engine.take_prints(), ElementsAre("0 ran 1", "1 ran 2"));
}

TEST(Windows, RenderThreadsCompileAndRunSideBySide) {
  test::Engine engine;
  ASSERT_TRUE(engine.load(two_windows()));
  std::mutex opening;
  std::barrier both(2);
  const auto render = [&](size_t index, int frames) {
    const int id = (std::lock_guard(opening), engine.open_window(index));
    both.arrive_and_wait();
    EXPECT_EQ(engine.core().get_win3d(0), engine.core().get_win3d(id));
    EXPECT_TRUE(engine->core3d_compile_scene_window(id));
    for (int i = 0; i < frames; ++i) EXPECT_TRUE(engine->core3d_render_frame(id, 0.01));
    EXPECT_TRUE(engine->core3d_kill_window3d(id));
  };
  { std::jthread left(render, 0, 100), right(render, 1, 200); }
  EXPECT_THAT(engine.take_prints(), testing::UnorderedElementsAre("0 ran 100", "1 ran 200"));
}

TEST(Windows, ARendererOfAnotherThreadIsRefusedWhileThatThreadKillsItsWindow) {
  // A renderer that a script passes is looked for among the windows of the calling thread, and one of a window that
  // another thread renders is refused, also while that thread is tearing it down.
  test::Engine engine;
  ASSERT_TRUE(engine.load(two_windows()));
  std::mutex opening;
  std::barrier both(2);
  std::atomic<bool> killed = false;
  const auto open = [&](size_t index) {
    const int id = (std::lock_guard(opening), engine.open_window(index));
    EXPECT_TRUE(engine->core3d_compile_scene_window(id));
    return id;
  };
  tvc::Renderer* foreign = nullptr;
  std::jthread left([&] {
    const int id = open(0);
    foreign = engine.core().get_win3d(id)->get_renderer();
    both.arrive_and_wait();
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(engine->core3d_render_frame(id, 0.01));
    EXPECT_TRUE(engine->core3d_kill_window3d(id));
    killed = true;
  });
  std::jthread right([&] {
    const int id = open(1);
    both.arrive_and_wait();
    for (int checks = 0; !killed || checks < 100; ++checks)
      ASSERT_FALSE(TVE_C_Texture_ResetTextureUnit_ptr(foreign, 0));
    EXPECT_TRUE(engine->core3d_kill_window3d(id));
  });
}

TEST(Windows, AScriptThreadPassesTheRendererOfItsWorkerWindowButNotThatOfTheWindowItWorksFor) {
  // A thread with a worker window draws with the worker's renderer, in the context that it made current; the main
  // window's renderer belongs to the main thread's context.
  test::Engine engine;
  ASSERT_TRUE(engine.start_scene(test::scene(script("ZOMBIE", "", "name='job'"))));
  Window3D& main = *engine.window();
  std::async(std::launch::async, [&] {
    Window3D* worker = engine.core().create_worker_window3d(&main, tvc::Thread());
    ASSERT_TRUE(worker);
    worker->apply_ctx(true);
    EXPECT_TRUE(TVE_C_Texture_ResetTextureUnit_ptr(worker->get_renderer(), 0));
    EXPECT_FALSE(TVE_C_Texture_ResetTextureUnit_ptr(main.get_renderer(), 0));
    EXPECT_TRUE(engine.core().kill_window3d(worker));
  }).get();
  EXPECT_TRUE(TVE_C_Texture_ResetTextureUnit_ptr(main.get_renderer(), 0));
}

TEST(Windows, RenderThreadsOnOneLayerTakeTurnsInOneLuaState) {
  test::Engine engine;
  const std::string window = "<window width='32' height='32'/>";
  ASSERT_TRUE(engine.load(test::scene(
      window + window + test::script("FRAME", "local n = runs or 0 for i = 1, 2000 do t = {i} end runs = n + 1"))));
  std::mutex opening;
  std::barrier both(2);
  const auto render = [&](size_t index) {
    std::unique_lock lock(opening);
    const int id = engine.open_window(index);
    EXPECT_TRUE(engine->core3d_compile_scene_window(id));
    lock.unlock();
    both.arrive_and_wait();
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(engine->core3d_render_frame(id, 0.01));
    both.arrive_and_wait();

    lock.lock();
    engine->core3d_execute_script_command("print(runs)", SCRIPT_LANGUAGE_LUA);
    EXPECT_TRUE(engine->core3d_render_frame_run_im_scripts(id));
    EXPECT_TRUE(engine->core3d_kill_window3d(id));
  };
  { std::jthread left(render, 0), right(render, 1); }
  EXPECT_THAT(engine.take_prints(), ElementsAre("200", "200"));
}

TEST(Windows, LookUpsFollowTheRegistry) {
  test::Engine engine;
  Core3D& core = engine.core();
  ASSERT_TRUE(engine.load(two_windows()));
  EXPECT_EQ(core.get_win3d(0), nullptr);

  const int first = engine.open_window(0);
  EXPECT_EQ(window_0_of_another_thread(core), core.get_win3d(first));
  const int second = engine.open_window(1);
  EXPECT_EQ(window_0_of_another_thread(core), nullptr);

  EXPECT_TRUE(core.windows().set_server_window3d(first));
  EXPECT_FALSE(core.windows().set_server_window3d(second + 1000));
  EXPECT_EQ(core.windows().get_server_window3d(), core.get_win3d(first));
  EXPECT_TRUE(core.kill_window3d(first));
  EXPECT_EQ(core.get_win3d(first), nullptr);
  EXPECT_EQ(core.windows().get_server_window3d(), nullptr);
  EXPECT_EQ(core.get_win3d(0), core.get_win3d(second));
  EXPECT_FALSE(core.kill_window3d(first));
}

TEST(Windows, TheRegistryRefusesASeventeenthAndIsSafeToReadWhileItChanges) {
  WindowRegistry registry;
  std::vector<Window3D*> windows;
  for (size_t i = 0; i <= WindowRegistry::kMaxWindows; ++i) {
    auto window = std::make_unique<Window3D>();
    windows.push_back(window.get());
    EXPECT_EQ(registry.add_win3d(window), i < WindowRegistry::kMaxWindows);
  }

  Window3D* last = windows[WindowRegistry::kMaxWindows - 1];
  std::jthread reader([&](std::stop_token stop) {
    while (!stop.stop_requested()) ASSERT_EQ(registry.get_win3d(last->getid()), last);
  });
  for (int round = 0; round < 2000; ++round) {
    auto window = registry.remove_win3d(windows[round % (WindowRegistry::kMaxWindows - 1)]);
    ASSERT_TRUE(registry.add_win3d(window));
  }
}

}  // namespace
}  // namespace tve
