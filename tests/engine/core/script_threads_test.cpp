#include "engine/core/script_threads.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "core/runtime/log.h"
#include "engine/core/script_commands.h"
#include "engine/core/window_registry.h"
#include "tests/engine/core/scene_helpers.h"
#include "tests/support/paths.h"
#include "tests/support/program.h"

namespace tve {
namespace {

using test::scene;
using test::script;
using testing::Each;
using testing::ElementsAre;
using testing::SizeIs;

enum class Where { kAtOnce, kThread, kWorkerWindow };

class ScriptRuns : public testing::Test {
 protected:
  bool execute(const char* name, Where where) {
    return engine.core().script_threads().execute_script(name, engine.window(), where != Where::kAtOnce,
                                                         where == Where::kWorkerWindow);
  }

  /// Lua that sets, and Lua that waits for, a mark which all states can see.
  std::string set_mark() const { return "io.open('" + dir.path("mark") + "', 'w'):close() "; }
  std::string wait_for_mark() const {
    return "while not lfs.attributes('" + dir.path("mark") + "') do require('socket.core').sleep(0.001) end ";
  }

  /// Waits until scripts have printed that many lines.
  void wait_for_prints(size_t count) {
    for (size_t printed = 0; printed < count; printed += engine.take_prints().size()) std::this_thread::yield();
  }

  test::TempDir dir;
  test::Engine engine;
};

TEST_F(ScriptRuns, AtOnceAScriptSeesTheWindowsGlobalsUnlessItAsksForItsOwnState) {
  constexpr const char* kCount = "count = (count or 0) + 1 print(count)";
  ASSERT_TRUE(engine.start_scene(
      scene(script("INIT", "count = 10") + script("ZOMBIE", kCount, "name='shared'") +
            script("ZOMBIE", "print('a namesake')", "name='shared'") +
            script("ZOMBIE", kCount + std::string(" keep = setmetatable({}, {__gc = function() print('closed') end})"),
                   "name='own' lua_create_new_state='1'"))));
  for (const char* name : {"shared", "own", "shared", "own"}) EXPECT_TRUE(execute(name, Where::kAtOnce));
  EXPECT_THAT(engine.take_prints(), ElementsAre("11", "1", "closed", "12", "1", "closed"));
  EXPECT_FALSE(execute("nobody", Where::kAtOnce));
  EXPECT_FALSE(execute(nullptr, Where::kThread));
}

TEST_F(ScriptRuns, ManyThreadsRunOneScriptInStatesOfTheirOwnWhileFramesGoOn) {
  ASSERT_TRUE(engine.start_scene(scene(
      script("INIT", "sum = -1000") + script("FRAME", "sum = sum - 1") + script("TERMINATE", "print('end')") +
      script("ZOMBIE", wait_for_mark() + "for i = 1, 1000 do sum = (sum or 0) + i end print(sum)", "name='job'"))));
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(execute("job", i % 2 ? Where::kThread : Where::kWorkerWindow));
  EXPECT_TRUE(engine.frames(20));
  dir.write("mark", "");
  EXPECT_TRUE(engine.frames(20));
  engine.core().script_threads().cleanup_aux_threads();

  EXPECT_THAT(engine.take_prints(), testing::AllOf(SizeIs(8), Each("500500")))
      << "and no worker ran the TERMINATE script";
  EXPECT_EQ(engine.core().windows().get_first_win3d(true), nullptr);
  EXPECT_TRUE(engine.run_lua("assert(sum == -1040)"));
}

TEST_F(ScriptRuns, AColourThatAThreadGivesTheWindowShowsInItsNextFrame) {
  ASSERT_TRUE(engine.start_scene(scene(
      script("ZOMBIE",
             "for i = 1, 500 do tv_window.set_bgcolor(0, 0, i % 2, 0, 1) end tv_window.set_bgcolor(0, 0, 0, 1, 1) "
             "print('painted')",
             "name='paint'"))));
  // Where nothing else is drawn, a frame is cleared with the window's colour.
  engine->core3d_set_render_black_screen_state(true);
  ASSERT_TRUE(execute("paint", Where::kThread));
  while (engine.take_prints().empty()) ASSERT_TRUE(engine.frames(1));
  ASSERT_TRUE(engine.frames(1));
  EXPECT_EQ(test::pixel_at(1, 1), (test::Rgb{0, 0, 255}));
}

TEST_F(ScriptRuns, AWorkerWindowSeesTheScene) {
  ASSERT_TRUE(engine.start_scene(scene(script("FRAME", "", "name='sought'") +
                                       script("ZOMBIE", "print('started') " + wait_for_mark(), "name='job'"))));
  ASSERT_TRUE(execute("job", Where::kWorkerWindow));
  while (engine.take_prints().empty()) std::this_thread::yield();
  const Window3D* worker = engine.core().windows().get_first_win3d(true);
  EXPECT_TRUE(worker && worker->fetch_scene_node_from_cache("sought"));
  dir.write("mark", "");
}

TEST_F(ScriptRuns, AWorkerWindowReportsItsContextOnlyForDebugging) {
  ASSERT_TRUE(engine.start_scene(scene(script("ZOMBIE", "", "name='job'"))));
  EXPECT_EQ(engine.count_log("[info ] [OpenGL] GLX_VENDOR (srv): "), 1) << "the window's own context";
  engine.clear_log();
  tvc::Log& log = *tvc::LogMgr::get()->get_default_log();
  for (const tvc::LogLevel level : {tvc::LogLevel::kInfo, tvc::LogLevel::kDebug}) {
    log.set_trace_level_threshold(level);
    ASSERT_TRUE(execute("job", Where::kWorkerWindow));
    engine.core().script_threads().cleanup_aux_threads();
  }
  log.set_trace_level_threshold(tvc::LogLevel::kInfo);
  EXPECT_EQ(engine.count_log("GLX_VENDOR (srv): "), 1);
  EXPECT_EQ(engine.count_log("[debug] [OpenGL] GLX_VENDOR (srv): "), 1);
}

TEST_F(ScriptRuns, AWindowOutlivesItsThreadsWhichItsTerminateScriptMayEnd) {
  ASSERT_TRUE(engine.start_scene(scene(script("TERMINATE", "print('TERMINATE') " + set_mark()) +
                                       script("ZOMBIE", wait_for_mark() + "print('thread')", "name='job'"))));
  ASSERT_TRUE(execute("job", Where::kThread));
  ASSERT_TRUE(execute("job", Where::kWorkerWindow));
  EXPECT_TRUE(engine.core().kill_window3d(engine.window()));
  EXPECT_THAT(engine.take_prints(), ElementsAre("TERMINATE", "thread", "thread"));
}

TEST_F(ScriptRuns, ErrorsNameTheLinesOfTheInlineTextAsWritten) {
  // The text of a raw_data element starts right after its tag: a CDATA section that opens a line begins with an
  // empty first line.
  ASSERT_TRUE(
      engine.start_scene(scene(script("ZOMBIE", "local a = 1\nlocal b = 2\nerror('third')", "name='runtime'") +
                               script("ZOMBIE", "\nlocal b = = 2", "name='syntax'") +
                               script("ZOMBIE", "\n\nprint(debug.getinfo(1, 'l').currentline)", "name='where'"))));
  const std::pair<const char*, std::string> cases[] = {
      {"runtime", "[string \"runtime\"]:3: third"},
      {"syntax", "[string \"syntax\"]:2: unexpected symbol near '='"},
  };
  for (const auto& [name, message] : cases) {
    engine.clear_log();
    execute(name, Where::kAtOnce);
    EXPECT_EQ(engine.count_log("*** ERROR message -> " + message), 1) << name;
    EXPECT_TRUE(engine.run_lua("assert(tv_utils.scripting_get_last_error_message() == [[" + message + "]])")) << name;
  }

  engine.clear_log();
  ASSERT_TRUE(execute("runtime", Where::kThread));
  engine.core().script_threads().cleanup_aux_threads();
  EXPECT_EQ(engine.count_log("*** ERROR message -> " + cases[0].second), 1) << "on a thread of its own";

  EXPECT_TRUE(execute("where", Where::kAtOnce));
  EXPECT_THAT(engine.take_prints(), ElementsAre("3"));
  EXPECT_STREQ(engine.core().get_scene_data()->find<SceneNodeScript>("where")->get_script()->get_source_code(),
               "\r\n\n\nprint(debug.getinfo(1, 'l').currentline)")
      << "the stored source keeps the line break ahead of the text";
}

TEST_F(ScriptRuns, StoppingWaitsForThreadsAndDropsQueuedCommands) {
  const std::string xml = scene(script("TERMINATE", "print('TERMINATE')") +
                                script("ZOMBIE", "require('socket.core').sleep(0.05) print('thread')", "name='job'"));
  ASSERT_TRUE(engine.start_scene(xml));
  ASSERT_TRUE(execute("job", Where::kThread));
  engine.core().script_commands().script_send_im_command("print('stale')", SCRIPT_LANGUAGE_LUA);
  engine.core().stop();
  engine.restart();
  ASSERT_TRUE(engine.start_scene(xml));
  engine.frames();
  EXPECT_THAT(engine.take_prints(), ElementsAre("thread", "TERMINATE"));
}

/// How long a stop takes.
template <typename Stop>
std::chrono::milliseconds time_of(Stop stop) {
  const auto start = std::chrono::steady_clock::now();
  stop();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

TEST_F(ScriptRuns, AStopWakesSleepingThreadsWhichMayTidyUp) {
  ASSERT_TRUE(engine.start_scene(scene(
      script("ZOMBIE", "print('sleeps') while true do tv_utils.thread_sleep(10) end", "name='loop'") +
      script("ZOMBIE", "print('sleeps') local _, why = pcall(tv_utils.thread_sleep, 1e300) print('tidies: ' .. why)",
             "name='tidy'"))));
  for (const Where where : {Where::kThread, Where::kWorkerWindow}) {
    ASSERT_TRUE(execute("loop", where));
    ASSERT_TRUE(execute("tidy", where));
  }
  wait_for_prints(4);

  EXPECT_LT(time_of([&] { engine.core().kill_window3d(engine.window()); }), ScriptThreads::kTimeToReturn);
  EXPECT_THAT(engine.take_prints(), ElementsAre("tidies: the demo is stopping", "tidies: the demo is stopping"));
  EXPECT_EQ(engine.count_log("waiting for script threads to end: loop, tidy, loop, tidy"), 1);
  EXPECT_EQ(engine.count_log("script loop ends: [string \"loop\"]:1: the demo is stopping"), 2) << "no error";
  EXPECT_EQ(engine.count_log("RUNTIME ERROR"), 0);
  EXPECT_EQ(engine.count_log("interrupted"), 0);
  EXPECT_EQ(engine.core().windows().get_first_win3d(true), nullptr);
}

TEST_F(ScriptRuns, AStopEndsWhatTheCommandOfAThreadLeftThatTakesNoSigterm) {
  // The program goes on, as after a window's end or a reload: its own end is not what ends the command.
  const std::string ids = dir.path("ids");
  const std::string command = "echo $$ >> " + ids + "; sh -c \"trap '' TERM; exec sleep 1000\"; :";
  ASSERT_TRUE(engine.start_scene(scene(script("ZOMBIE", "os.execute([[" + command + "]])", "name='waits'"))));
  ASSERT_TRUE(execute("waits", Where::kThread));
  ASSERT_TRUE(test::eventually([&] { return !test::read_file(ids).empty(); }));
  engine.core().kill_window3d(engine.window());
  test::expect_no_command_left(ids, 1);
}

/// A command that takes no SIGTERM keeps its thread; the line that leaves the thread behind names both.
class HeldThreads : public ScriptRuns {
 protected:
  void expect_named(const std::string& source, const std::string& holds) {
    ASSERT_TRUE(engine.start_scene(scene(script("ZOMBIE", source, "name='held'"))));
    ASSERT_TRUE(execute("held", Where::kThread));
    ASSERT_TRUE(test::eventually([&] { return !test::read_file(ids).empty(); }));
    engine.core().kill_window3d(engine.window());
    EXPECT_EQ(engine.count_log("script thread held is left behind: " + holds + "; it is killed as the program ends."),
              1);
    // The program's end would kill it; this one goes on.
    kill(-std::stoi(test::read_file(ids)), SIGKILL);
  }

  const std::string ids = dir.path("ids");
  const std::string command = "echo $$ >> " + ids + "; trap '' TERM; sleep 1000";
};

TEST_F(HeldThreads, ThatWaitsForTheCommand) {
  expect_named("os.execute([[" + command + "]])",
               "it waits for the command \"" + command + "\", which SIGTERM has not ended");
}

TEST_F(HeldThreads, ThatReadsFromTheCommand) {
  expect_named("io.popen([[" + command + "]]):read('a')",
               "it does not return from a call to the host, and the command \"" + command +
                   "\" that it started, which it may wait for, has not ended on SIGTERM");
}

TEST_F(ScriptRuns, LuaCodeThatDoesNotReturnIsInterruptedWhateverItCatches) {
  ASSERT_TRUE(engine.start_scene(
      scene(script("INIT", "print('INIT')") + script("ZOMBIE", "print('busy') while true do end", "name='busy'") +
            script("ZOMBIE", "print('stubborn') while true do pcall(function() while true do end end) end",
                   "name='stubborn'") +
            // A coroutine that it made before the stop, and one in which a pcall keeps trying.
            script("ZOMBIE",
                   "print('nested') coroutine.wrap(function() while true do pcall(function() while true do end end) "
                   "end end)()",
                   "name='nested'"))));
  EXPECT_THAT(engine.take_prints(), ElementsAre("INIT"));
  ASSERT_TRUE(execute("busy", Where::kThread));
  ASSERT_TRUE(execute("stubborn", Where::kWorkerWindow));
  ASSERT_TRUE(execute("nested", Where::kThread));
  wait_for_prints(3);

  const auto took = time_of([&] { engine.core().stop(); });
  EXPECT_GE(took, ScriptThreads::kTimeToReturn);
  EXPECT_LT(took, ScriptThreads::kTimeToReturn + ScriptThreads::kTimeToUnwind);
  EXPECT_EQ(engine.count_log("script threads still running, their Lua code is interrupted: busy, stubborn, nested"), 1);
  for (const std::string name : {"busy", "stubborn", "nested"}) {
    EXPECT_EQ(engine.count_log("script " + name + " ends: [string \"" + name + "\"]:1: "), 1);
  }
  EXPECT_EQ(engine.count_log("left behind"), 0);
}

TEST_F(ScriptRuns, AThreadStuckInACallIsLeftBehindAndNeverComesBack) {
  constexpr int kStuckS = 4;
  const std::string stuck =
      "print('stuck') require('socket.core').sleep(" + std::to_string(kStuckS) + ") " + set_mark();
  ASSERT_TRUE(engine.start_scene(scene(script("ZOMBIE", stuck, "name='stuck'"))));
  ASSERT_TRUE(execute("stuck", Where::kThread));
  ASSERT_TRUE(execute("stuck", Where::kWorkerWindow));
  wait_for_prints(2);

  const auto start = std::chrono::steady_clock::now();
  engine.core().stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(kStuckS));
  EXPECT_EQ(engine.count_log("script thread stuck is left behind: it does not return from a call to the host."), 2);

  // What they ran in is gone, and the engine starts anew, when their call returns.
  engine.restart();
  ASSERT_TRUE(engine.start_scene(scene(script("FRAME", "local idle"))));
  std::this_thread::sleep_until(start + std::chrono::seconds(kStuckS + 1));
  EXPECT_TRUE(engine.frames(2));
  EXPECT_FALSE(std::filesystem::exists(dir.path("mark")));
}

TEST_F(ScriptRuns, CodeThatEscapesTheInterruptionIsLeftBehindAtItsNextCall) {
  // A coroutine that goes on calling the engine, resumed by the library's own function that the state's `resume`
  // calls: the stop does not know that the state is resuming it.
  const std::string escapes =
      "print('escapes') local _, resume = debug.getupvalue(coroutine.resume, 2) resume(coroutine.create(function() "
      "while true do local t = tv_texture.create_2d(4, 4, 3) tv_node.kill(t) end end))";
  ASSERT_TRUE(engine.start_scene(scene(script("ZOMBIE", escapes, "name='escapes'"))));
  ASSERT_TRUE(execute("escapes", Where::kThread));
  ASSERT_TRUE(execute("escapes", Where::kWorkerWindow));
  wait_for_prints(2);

  engine.core().stop();
  EXPECT_EQ(engine.count_log("script thread escapes is left behind"), 2);
  // The engine starts anew while they are still there.
  engine.restart();
  ASSERT_TRUE(engine.start_scene(scene(script("FRAME", "local idle"))));
  EXPECT_TRUE(engine.frames(20));
}

TEST_F(ScriptRuns, CommandsFromManyThreadsEachRunOnce) {
  ASSERT_TRUE(engine.start_scene(scene(script("INIT", "count = 0"))));
  ScriptCommands& commands = engine.core().script_commands();
  commands.script_send_im_command("count = -1000", SCRIPT_LANGUAGE_WREN);
  commands.script_send_im_command("not Lua at all", SCRIPT_LANGUAGE_LUA);
  {
    const auto send = [&] {
      for (int i = 0; i < 200; ++i) commands.script_send_im_command("count = count + 1", SCRIPT_LANGUAGE_LUA);
    };
    std::jthread a(send), b(send), c(send);
    EXPECT_TRUE(engine.frames(10));
  }
  EXPECT_TRUE(engine.frames());
  EXPECT_TRUE(engine.run_lua("assert(count == 600)"));
}

}  // namespace
}  // namespace tve
