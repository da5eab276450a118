// The player stopped from outside, by a signal or by a console that is gone, and by its demo's own scripts.

#include <sys/syscall.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <list>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/player_fixture.h"

namespace test {
namespace {

using testing::AllOf;
using testing::ContainsRegex;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

/// Runs the player with a standard stream on a FIFO.
class ThroughAFifo : public PlayerTest {
 protected:
  std::string held_fifo() { return held_.emplace_back(demos_, "fifo" + std::to_string(held_.size())).path(); }

 private:
  std::list<HeldFifo> held_;
};

/// What the log says of a script that its interruption does not reach, or that waits for a command that SIGTERM does
/// not end.
std::string lost(const std::string& name, const char* deaf_command = nullptr) {
  const std::string where = deaf_command ? "it waits for the command \"" + std::string(deaf_command) +
                                               "\", which SIGTERM has not ended, and which is killed."
                                         : std::string("it is stuck where no interruption reaches.");
  return "script " + name + " has not returned since it was interrupted: " + where +
         " The program ends without it, and so the TERMINATE scripts that have not run yet are lost, and so is what "
         "files that scripts left open hold unwritten.";
}

constexpr const char* kStuckOnStandardError =
    "tarvon: A script is stuck where no interruption reaches: the run ends at once";

constexpr const char* kRenderers[] = {"OpenGL", "Vulkan2"};

/// The parameter is the window's `separate_render_thread`.
class Stopping : public PlayerTest, public testing::WithParamInterface<int> {
 protected:
  std::string demo(const std::string& scripts, const std::string& renderer = "OpenGL") {
    const std::string attributes =
        "renderer_type='" + renderer + "' separate_render_thread='" + std::to_string(GetParam()) + "'";
    return pack(window("Bench", attributes) + script("FRAME", "if not told then told = true print('first frame') end") +
                scripts);
  }
  bool wrote_conf_xml() const { return std::filesystem::exists(bin_.path("conf.xml")); }
};

TEST_P(Stopping, AFirstSignalEndsTheRunAsClosingTheWindowDoes) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sigabbrev_np(signal));
    const std::string kept = demos_.path("kept.txt");
    for (const std::string& file : {bin_.path("conf.xml"), kept}) std::filesystem::remove(file);
    const std::string scripts = script("INIT", "kept = io.open('" + kept + "', 'w') kept:write('written in INIT')") +
                                script("TERMINATE", "print('TERMINATE ran')");
    Process& player = start(demo(scripts));
    ASSERT_TRUE(logs("first frame"));
    kill(player.id(), signal);
    EXPECT_EQ(player.wait(), 0) << player.errors();
    EXPECT_TRUE(logs(std::string("SIG") + sigabbrev_np(signal) + ": stopping as if the window were closed"));
    EXPECT_TRUE(logs("TERMINATE ran"));
    EXPECT_THAT(log(), EndsWith("Exit from Tarvon Player.\n"));
    EXPECT_EQ(read_file(kept), "written in INIT") << "what the script had buffered";
    EXPECT_TRUE(wrote_conf_xml());
  }
}

TEST_P(Stopping, AWindowsScriptThatNeverReturnsIsInterruptedASecondAfterTheSignal) {
  // Not even a pcall keeps it going.
  const std::string loop = "while true do pcall(function() while true do end end) end";
  struct Case {
    const char* run_mode;
    std::string spin;
    const char* init_ends;
    // where the error came from, as its text says
    const char* place = "[string \"spin\"]:1: ";
  };
  for (const Case& run : {Case{"INIT", loop, "scripts INIT execution: interrupted, the demo is stopping."},
                          Case{"FRAME", loop, "scripts INIT execution: OK."},
                          // A coroutine is a state of its own, which the window's state reaches as it resumes it. The
                          // coroutine's function, and the call of it, name their places.
                          Case{"FRAME", "coroutine.wrap(function() " + loop + " end)()", "scripts INIT execution: OK.",
                               "[string \"spin\"]:1: [string \"spin\"]:1: "}}) {
    SCOPED_TRACE(std::string(run.run_mode) + ": " + run.spin);
    std::filesystem::remove(bin_.path("conf.xml"));
    Process& player = start(demo(script(run.run_mode, "print('spinning') " + run.spin, "name='spin'") +
                                 script("TERMINATE", "print('TERMINATE ran')")));
    ASSERT_TRUE(logs("spinning"));
    kill(player.id(), SIGTERM);
    EXPECT_EQ(player.wait(), 0) << player.errors();
    EXPECT_TRUE(logs("script spin has not returned since the demo was asked to stop, its Lua code is interrupted."));
    EXPECT_TRUE(logs(std::string("script spin ends: ") + run.place + "the demo is stopping"));
    EXPECT_TRUE(logs("TERMINATE ran"));
    EXPECT_THAT(log(), HasSubstr(run.init_ends));
    EXPECT_THAT(log(), EndsWith("Exit from Tarvon Player.\n"));
    EXPECT_TRUE(wrote_conf_xml());
    EXPECT_EQ(player.errors(), "") << "no failure";
  }
}

TEST_P(Stopping, EachTerminateScriptHasFiveSecondsOfItsOwnAtTheEndOfABenchmark) {
  // The first saves for two seconds, longer than a stopping window gives its other scripts; the second never returns.
  const std::string saved = demos_.path("saved.txt");
  const std::string save = "local f = io.open('" + saved +
                           "', 'w') for i = 1, 10 do f:write(i, ' ') f:flush() require('socket.core').sleep(0.2) end "
                           "f:write('saved') f:close()";
  std::filesystem::remove(bin_.path("conf.xml"));
  Process& player = start(demo(script("TERMINATE", save, "name='save'") +
                               script("TERMINATE", "print('spinning') while true do end", "name='spin'")),
                          {"/benchmark_duration_ms=300"});
  EXPECT_EQ(player.wait(), 0) << player.errors();
  EXPECT_EQ(read_file(saved), "1 2 3 4 5 6 7 8 9 10 saved");
  EXPECT_TRUE(logs("spinning"));
  EXPECT_TRUE(
      logs("script spin has not returned within the 5 seconds that a TERMINATE script has, its Lua code is "
           "interrupted."));
  EXPECT_THAT(log(), testing::Not(HasSubstr("asked to stop"))) << "nobody asked";
  EXPECT_THAT(log(), EndsWith("Exit from Tarvon Player.\n"));
  EXPECT_TRUE(wrote_conf_xml());
}

TEST_P(Stopping, AScriptStuckWhereNoInterruptionReachesEndsTheProgramAsAFailure) {
  // A call into C that runs for minutes, and Lua that runs with hooks off.
  for (const std::string stuck : {"string.find(string.rep('a', 30000), '.-.-.-b')",
                                  "xpcall(function() while true do end end, function() while true do end end)",
                                  "setmetatable({}, {__gc = function() while true do end end}) collectgarbage()"}) {
    SCOPED_TRACE(stuck);
    std::filesystem::remove(bin_.path("conf.xml"));
    Process& player = start(demo(script("FRAME", "print('frozen') " + stuck, "name='frozen'") +
                                 script("TERMINATE", "print('TERMINATE ran')")));
    ASSERT_TRUE(logs("frozen"));
    kill(player.id(), SIGTERM);
    EXPECT_EQ(player.wait(), 1);
    EXPECT_TRUE(logs("script frozen has not returned since the demo was asked to stop, its Lua code is interrupted."));
    EXPECT_TRUE(logs(lost("frozen")));
    EXPECT_THAT(log(), AllOf(EndsWith("Exit from Tarvon Player.\n"), testing::Not(HasSubstr("TERMINATE ran"))));
    EXPECT_TRUE(wrote_conf_xml());
    EXPECT_THAT(player.errors(), HasSubstr(kStuckOnStandardError));
  }
}

TEST_P(Stopping, ASecondSignalEndsTheProgramAtOnce) {
  const std::string stopping = demos_.path("stopping");
  const std::string endless =
      "io.open('" + stopping + "', 'w'):close() repeat require('socket.core').sleep(0.01) until false";
  Process& player = start(demo(script("TERMINATE", endless)));
  ASSERT_TRUE(logs("first frame"));
  kill(player.id(), SIGINT);
  eventually([&] { return std::filesystem::exists(stopping) || !player.is_running(); });
  ASSERT_TRUE(std::filesystem::exists(stopping)) << "the first signal ended the program";
  // Later than a signal that would still be one request with the first.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  kill(player.id(), SIGTERM);
  EXPECT_EQ(player.wait(), 128 + SIGTERM);
  EXPECT_FALSE(wrote_conf_xml());
}

TEST_P(Stopping, SignalsMillisecondsApartAreOneRequest) {
  // As `timeout` sends SIGTERM to the program and then to its group, with a moment between them under load.
  Process& player = start(demo(script("TERMINATE", "print('TERMINATE ran')")));
  ASSERT_TRUE(logs("first frame"));
  kill(player.id(), SIGTERM);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  kill(player.id(), SIGTERM);
  kill(player.id(), SIGINT);
  EXPECT_EQ(player.wait(), 0) << player.errors();
  EXPECT_TRUE(logs("TERMINATE ran"));
  EXPECT_THAT(log(), EndsWith("Exit from Tarvon Player.\n"));
  EXPECT_TRUE(wrote_conf_xml());
}

TEST_P(Stopping, SignalsThatTheProgramWasStartedToIgnoreStayIgnoredButASigtermStopsTheRun) {
  // As a shell without job control starts `cmd &` (SIGINT, SIGQUIT), as nohup starts a program (SIGHUP), and as a
  // script that traps SIGTERM starts one with `exec`: a job scheduler's SIGTERM must still stop the run.
  launcher_ = {"bash", "-c", R"(trap '' INT HUP QUIT TERM; exec "$@")", "bash"};
  for (const char* renderer : kRenderers) {
    SCOPED_TRACE(renderer);
    std::filesystem::remove(bin_.path("_tarvon_log.txt"));  // which the first frame is awaited in
    Process& player = start(demo({}, renderer));
    ASSERT_TRUE(logs("first frame"));
    for (const int ignored : {SIGINT, SIGHUP, SIGQUIT}) kill(player.id(), ignored);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(player.is_running());
    kill(player.id(), SIGTERM);
    EXPECT_EQ(player.wait(), 0) << player.errors();
    EXPECT_THAT(log(), AllOf(Not(HasSubstr("SIGINT")), Not(HasSubstr("SIGHUP")),
                             HasSubstr("SIGTERM: stopping as if the window were closed")));
  }
}

TEST_P(Stopping, AStopWakesAFrameThatWaitsForALockThatAScriptThreadHolds) {
  const std::string held = demos_.path("held");
  const std::string holder = "tv_utils.thread_lock_acquire(0) io.open('" + held +
                             "', 'w'):close() while true do tv_utils.thread_sleep(10) end";
  const std::string frame = "while not io.open('" + held +
                            "') do tv_utils.thread_sleep(10) end print('locking') tv_utils.thread_lock_acquire(0)";
  const std::string scripts = script("INIT", "tv_utils.thread_lock_create() tv_utils.exe_script('holder', 1)") +
                              script("ZOMBIE", holder, "name='holder'") + script("FRAME", frame) +
                              script("TERMINATE", "print('TERMINATE ran')");
  for (const char* renderer : kRenderers) {
    for (const bool by_signal : {false, true}) {
      SCOPED_TRACE(std::string(renderer) + (by_signal ? ", SIGINT" : ", the time limit"));
      for (const std::string& file : {held, bin_.path("_tarvon_log.txt"), bin_.path("_tarvon_scores.csv")})
        std::filesystem::remove(file);
      Process& player =
          start(demo(scripts, renderer),
                {by_signal ? "/benchmark_duration_ms=600000" : "/benchmark_duration_ms=1000", "/benchmark_log_score"});
      ASSERT_TRUE(logs("locking"));
      if (by_signal) kill(player.id(), SIGINT);
      EXPECT_EQ(player.wait(), 0) << player.errors();
      EXPECT_TRUE(logs("TERMINATE ran"));
      // A stop by the user ends the run before its limit, with no score.
      EXPECT_THAT(read_file(bin_.path("_tarvon_scores.csv")),
                  by_signal ? testing::Matcher<std::string>(testing::IsEmpty())
                            : ContainsRegex("\"Bench\",.*,1,[0-9.]+,[0-9.]+,[0-9.]+\n"));
    }
  }
}

TEST_P(Stopping, AFrameStuckPastTheTimeLimitWhereNoInterruptionReachesHasTheRowOfTheFramesThatEnded) {
  for (const auto& [renderer, stuck] :
       {std::pair{"OpenGL", "string.find(string.rep('a', 30000), '.-.-.-b')"},
        std::pair{"OpenGL", "xpcall(function() while true do end end, function() while true do end end)"},
        std::pair{"Vulkan2", "string.find(string.rep('a', 30000), '.-.-.-b')"}}) {
    SCOPED_TRACE(std::string(renderer) + ": " + stuck);
    std::filesystem::remove(bin_.path("_tarvon_scores.csv"));
    const std::string frame = "frames = (frames or 0) + 1 if frames == 3 then " + std::string(stuck) + " end";
    Process& player = start(demo(script("FRAME", frame, "name='spin'"), renderer),
                            {"/benchmark_duration_ms=1000", "/benchmark_log_score"});
    EXPECT_EQ(player.wait(), 1) << player.errors();
    EXPECT_TRUE(logs(lost("spin")));
    EXPECT_TRUE(logs("[Benchmark_Score] - test: Bench - Score: 2 points"));
    EXPECT_THAT(log(), EndsWith("Exit from Tarvon Player.\n"));
    // Read on the thread that ends the run, the row still has what only the render thread can ask of the renderer.
    const std::string scores = read_file(bin_.path("_tarvon_scores.csv"));
    EXPECT_THAT(scores, ContainsRegex("\"Bench\",(\"[^\"]+\",){3}.*,2,[0-9.]+,[0-9.]+,[0-9.]+\n"));
    // The hang is part of the run: its figures are two frames over more than the limit, not over the first frames.
    std::smatch duration;
    ASSERT_TRUE(std::regex_search(scores, duration, std::regex(",\"\",([0-9.]+),2,")));
    EXPECT_GT(std::stod(duration[1]), 1000);
    EXPECT_TRUE(wrote_conf_xml());
  }
}

TEST_P(Stopping, ASignalDuringACommandOfAScriptStopsTheRunWhenTheCommandEnds) {
  for (const std::string call : {"os.execute", "tv_utils.system_exe"}) {
    SCOPED_TRACE(call);
    const std::string started = demos_.path("started");
    std::filesystem::remove(started);
    // Without the signal, the run would end in a few seconds with no word of it. The command ends within the second
    // that a script is given to return once the run is stopping.
    const std::string frame = "if not ran then ran = true " + call + "('touch " + started +
                              " && sleep 0.5') print('command ended') start = os.time() end "
                              "if os.time() - start > 2 then tv_app.stop_demo() end";
    Process& player = start(demo(script("FRAME", frame)));
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(started) || !player.is_running(); }));
    kill(player.id(), SIGINT);
    EXPECT_EQ(player.wait(), 0) << player.errors();
    EXPECT_THAT(log(), testing::AllOf(HasSubstr("SIGINT: stopping as if the window were closed"),
                                      HasSubstr("command ended"), EndsWith("Exit from Tarvon Player.\n")));
  }
}

TEST_P(Stopping, AScriptsOsExitEndsTheProgramWithItsStatusWhereverItRuns) {
  const std::string kept = demos_.path("kept.txt");
  const std::string thread = script("ZOMBIE", kExitingThread, "name='z'");
  for (const char* renderer : {"OpenGL", "Vulkan2"}) {
    for (const ScriptExit& exit : kScriptExits) {
      SCOPED_TRACE(std::string(renderer) + " " + exit.run_mode + ": " + exit.source);
      std::filesystem::remove(kept);
      const std::string attributes =
          "renderer_type='" + std::string(renderer) + "' separate_render_thread='" + std::to_string(GetParam()) + "'";
      const std::string scripts = script("INIT", "kept = io.open('" + kept + "', 'w') kept:write('buffered')") +
                                  script(exit.run_mode, exit.source) + thread;
      Process& player = start(pack(window("Exit", attributes) + scripts), {"/benchmark_duration_ms=2000"});
      EXPECT_EQ(player.wait(), exit.status) << player.errors();
      EXPECT_EQ(player.errors(), "");
      EXPECT_EQ(read_file(kept), "buffered") << "what the script had buffered";
    }
  }
}

TEST_P(Stopping, ATimeLimitStopsAScriptThatDoesNotReturnAsAClosedWindowDoes) {
  // Standard input never gives its reader anything, and standard output takes nothing.
  const HeldFifo input(demos_, "input");
  const HeldFifo output(demos_, "output");
  launcher_ = {"bash", "-c", R"(exec "$@" < "$IN" > "$OUT")", "bash"};
  environment_ = {"IN=" + input.path(), "OUT=" + output.path()};
  for (const EndlessScript& run : kEndlessScripts) {
    SCOPED_TRACE(std::string(run.run_mode) + ": " + run.source);
    for (const std::string& file : {bin_.path("conf.xml"), bin_.path("_tarvon_scores.csv")}) {
      std::filesystem::remove(file);
    }
    Process& player = start(demo(script(run.run_mode, run.source, "name='spin'") + kCalledScript +
                                 script("TERMINATE", "print('TERMINATE ran')")),
                            {"/benchmark_duration_ms=1000", "/benchmark_log_score"});
    EXPECT_EQ(player.wait(), run.reachable ? 0 : 1) << player.errors();
    // The script that was called is the one that runs.
    EXPECT_THAT(log(), ContainsRegex("script (spin|called) has not returned since the demo was asked to stop, its Lua "
                                     "code is interrupted"));
    EXPECT_THAT(log(), EndsWith("Exit from Tarvon Player.\n"));
    EXPECT_TRUE(wrote_conf_xml());
    const std::string row = read_file(bin_.path("_tarvon_scores.csv"));
    if (!run.reachable) {
      EXPECT_TRUE(logs(lost("spin", run.deaf_command)));
      EXPECT_THAT(player.errors(), HasSubstr(kStuckOnStandardError));
      EXPECT_EQ(row, "") << "no frame has ended";
    } else if (run.run_mode == std::string("FRAME")) {
      EXPECT_TRUE(logs("[Benchmark_Score] - test: Bench - Score: 1 points"));
      EXPECT_TRUE(logs("TERMINATE ran"));
      EXPECT_THAT(row, ContainsRegex("\"Bench\",.*,1,[0-9.]+,[0-9.]+,[0-9.]+\n")) << "a score of one frame";
    } else {
      EXPECT_TRUE(logs("scripts INIT execution: interrupted, the demo is stopping."));
      EXPECT_TRUE(logs("TERMINATE ran"));
      EXPECT_EQ(row, "") << "no frame, no score";
    }
  }
}

TEST_P(Stopping, AFinishedBenchmarkKeepsItsRowAndTerminatesFilesWhateverEndsTheWaitForItsCommands) {
  const std::string ids = demos_.path("ids");
  const std::string kept = demos_.path("kept.txt");
  // The command is left open for the end, which waits five seconds for it before SIGTERM.
  const std::string scripts =
      script("INIT", "held = io.popen([[echo $$ >> " + ids + "; trap '' TERM; exec sleep 30]], 'w') kept = io.open('" +
                         kept + "', 'w')") +
      script("TERMINATE", "kept:write('written in TERMINATE') print('TERMINATE ran')");
  for (const EndingAfterTheResult& ending : kEndingsAfterTheResult) {
    SCOPED_TRACE(ending.name);
    desktop_.emplace();
    for (const std::string& file : {ids, kept, bin_.path("_tarvon_scores.csv")}) std::filesystem::remove(file);
    Process& player = start(demo(scripts), {"/benchmark_duration_ms=500", "/benchmark_log_score"});
    const std::string id = desktop_->wait_for_window("^Bench");
    ASSERT_TRUE(logs("TERMINATE ran"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto ended_at = std::chrono::steady_clock::now();
    ending.take(player, *desktop_, id);
    const int status = player.wait();
    if (ending.status != -1) {
      EXPECT_EQ(status, ending.status) << player.errors();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - ended_at, ending.most);
    EXPECT_THAT(read_file(bin_.path("_tarvon_scores.csv")), ContainsRegex("\"Bench\",.*,\"\",[4-9][0-9][0-9],[1-9]"));
    EXPECT_EQ(read_file(kept), "written in TERMINATE");
    expect_no_command_left(ids, 1);
    desktop_.reset();
  }
}

TEST_P(Stopping, AStoppedKeeperDoesNotHoldTheEndOfARunWithAnOpenCommand) {
  const std::string ids = demos_.path("ids");
  std::filesystem::remove(ids);
  // It ends with its input, which the end closes.
  Process& player = start(demo(script("INIT", "held = io.popen([[echo $$ >> " + ids + "; cat > /dev/null]], 'w')")));
  ASSERT_TRUE(logs("first frame"));
  int keeper = 0;
  ASSERT_TRUE(eventually([&] { return (keeper = keeper_of(player.id())) != 0; }));
  kill(keeper, SIGSTOP);
  const auto stopped_at = std::chrono::steady_clock::now();
  kill(player.id(), SIGTERM);
  EXPECT_EQ(player.wait(), 0) << player.errors();
  EXPECT_LT(std::chrono::steady_clock::now() - stopped_at, std::chrono::seconds(2));
  EXPECT_TRUE(logs("The process that keeps the commands does not tell of their ends, stopped"));
  expect_no_command_left(ids, 1);
}

INSTANTIATE_TEST_SUITE_P(Threads, Stopping, testing::Values(0, 1));

TEST_F(PlayerTest, ASignalClosesTheScoreBoxAfterTheRowIsWritten) {
  Process& player = start(pack(window("Bench")),
                          {"/benchmark_duration_ms=50", "/benchmark_display_score_box", "/benchmark_log_score"});
  ASSERT_TRUE(logs("Module: Bench"));
  kill(player.id(), SIGTERM);
  EXPECT_EQ(player.wait(), 0);
  EXPECT_THAT(read_file(bin_.path("_tarvon_scores.csv")), HasSubstr("\"Bench\","));
  EXPECT_TRUE(std::filesystem::exists(bin_.path("conf.xml")));
}

TEST_F(ThroughAFifo, AScriptThreadInAReadDoesNotHoldTheEnd) {
  const std::string fifo = held_fifo();
  // Its interruption ends the command that it reads from, so that the read returns; nothing reaches the other.
  for (const auto& [read, left_behind] : {std::pair{"io.read()", true}, {"io.popen('sleep 30'):read('a')", false}}) {
    SCOPED_TRACE(read);
    const std::string demo = pack(window("A") + script("INIT", "io.write('buffered') tv_utils.exe_script('z', 1)") +
                                  script("ZOMBIE", read, "name='z'"));
    std::filesystem::remove(bin_.path("_tarvon_log.txt"));
    Process player({"bash", "-c", R"(exec "$0" "$@" < "$FIFO")", bin_.program(), "/demofile=\"" + demo + '"'},
                   {"FIFO=" + fifo});
    // Stopped before it reads, the thread would end instead of being left behind.
    ASSERT_TRUE(eventually([&] { return waits_on_a_pipe(player.id(), SYS_read) || !player.is_running(); }));
    kill(player.id(), SIGTERM);
    EXPECT_EQ(player.wait(), 0);
    EXPECT_THAT(log(), testing::AllOf(HasSubstr("SIGTERM: stopping"), EndsWith("Exit from Tarvon Player.\n")));
    EXPECT_EQ(log().find("script thread z is left behind") != std::string::npos, left_behind);
    EXPECT_THAT(player.output(), testing::StartsWith("buffered"));
  }
}

TEST_F(PlayerTest, ACommandThatOutlastsTheInterruptionOfItsScriptIsEndedWithWhatItStarted) {
  for (const std::string call : {"os.execute", "tv_utils.system_exe"}) {
    SCOPED_TRACE(call);
    const std::string started = demos_.path("started");
    const std::string finished = demos_.path("finished");
    for (const std::string& file : {started, finished}) std::filesystem::remove(file);
    // Past the second that the script has to return and the time that it then has to unwind; the subshell is a
    // process of its own, which outlives a shell that is ended alone.
    const std::string frame = call + "('touch " + started + " && (sleep 4; touch " + finished + ")')";
    Process& player = start(pack(window("A") + script("FRAME", frame) + script("TERMINATE", "print('TERMINATE ran')")));
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(started) || !player.is_running(); }));
    const auto signalled = std::chrono::steady_clock::now();
    kill(player.id(), SIGINT);
    EXPECT_EQ(player.wait(), 0) << player.errors();
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(4)) << "the command was waited for";
    EXPECT_THAT(log(),
                AllOf(HasSubstr("its Lua code is interrupted and the command that it waits for is sent SIGTERM."),
                      HasSubstr("TERMINATE ran"), EndsWith("Exit from Tarvon Player.\n")));
    std::this_thread::sleep_until(signalled + std::chrono::seconds(5));
    EXPECT_FALSE(std::filesystem::exists(finished)) << "what the command started went on";
  }
}

TEST_F(PlayerTest, CommandsThatScriptsLeftOpenDoNotHoldTheEnd) {
  // One writes what it reads until its input ends; the other would run for ever.
  const std::string kept = demos_.path("kept.txt");
  const std::string frame = "if not reader then reader = io.popen('sleep 1000') writer = io.popen([[cat > '" + kept +
                            "']], 'w') writer:write('written') end";
  const auto started = std::chrono::steady_clock::now();
  Process& player =
      start(pack(window("Bench") + script("FRAME", frame) + script("TERMINATE", "print('TERMINATE ran')")),
            {"/benchmark_duration_ms=300", "/benchmark_log_score"});
  EXPECT_EQ(player.wait(), 0) << player.errors();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << "the command was waited for";
  EXPECT_EQ(read_file(kept), "written") << "the writer's command was ended before its input";
  EXPECT_THAT(log(), AllOf(HasSubstr("TERMINATE ran"), EndsWith("Exit from Tarvon Player.\n")));
  EXPECT_THAT(read_file(bin_.path("_tarvon_scores.csv")), HasSubstr("\"Bench\","));
}

TEST_F(PlayerTest, AnInitLongerThanTheTimeLimitEndsTheRunWithoutAScoreWhicheverWindowItIsOf) {
  for (const int slow : {1, 2}) {
    SCOPED_TRACE(slow);
    std::string scripts;
    for (const int layer : {1, 2}) {
      const std::string on_layer = "layer='" + std::to_string(layer) + "'";
      scripts += script("INIT", layer == slow ? "while true do end" : "local ready", on_layer) +
                 script("FRAME", "print('a frame of layer " + std::to_string(layer) + "')", on_layer);
    }
    const auto started = std::chrono::steady_clock::now();
    Process& player = start(pack(window("A", "layer='1'") + window("B", "layer='2'") + scripts),
                            {"/benchmark_duration_ms=1000", "/benchmark_log_score"});
    EXPECT_EQ(player.wait(), 0) << player.errors();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(logs("scripts INIT execution: interrupted, the demo is stopping."));
    EXPECT_THAT(log(), AllOf(Not(HasSubstr("a frame of")), Not(HasSubstr("Benchmark_Score"))));
    EXPECT_FALSE(std::filesystem::exists(bin_.path("_tarvon_scores.csv")));
  }
}

TEST_F(PlayerTest, NoWayOfEndingLeavesACommandOfItsScriptsRunning) {
  for (const EndingWithCommands& ending : kEndingsWithCommands) {
    SCOPED_TRACE(ending.name);
    desktop_.emplace();
    const std::string name = ending.name;
    const std::string ids = demos_.path("ids");
    const std::string ready = demos_.path("ready");
    for (const std::string& file : {ids, ready}) std::filesystem::remove(file);
    const std::optional<HeldFifo> input =
        ending.silent_input ? std::optional<HeldFifo>(std::in_place, demos_, name) : std::nullopt;
    launcher_ =
        input ? std::vector<std::string>{"bash", "-c", R"(exec "$@" < "$IN")", "bash"} : std::vector<std::string>{};
    environment_ = input ? std::vector<std::string>{"IN=" + input->path()} : std::vector<std::string>{};
    const auto started = std::chrono::steady_clock::now();
    Process& player =
        start(pack(window("Bench") + ending.scripts(ids, ready)),
              ending.limited ? std::vector<std::string>{"/benchmark_duration_ms=3000"} : std::vector<std::string>{});
    if (ending.end) {
      ASSERT_TRUE(eventually([&] { return std::filesystem::exists(ready) || !player.is_running(); }));
      // The command that the script starts next has begun.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ending.end(player, *desktop_);
    }
    const int status = player.wait();
    if (ending.status != -1) {
      EXPECT_EQ(status, ending.status) << player.errors();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15)) << "the end waited for a command";
    expect_no_command_left(ids, 2 * ending.commands);
    desktop_.reset();
  }
}

TEST_F(PlayerTest, ABenchmarksRowIsWrittenWhenItsTerminateScriptIsStuck) {
  Process& player = start(pack(window("Bench") + script("TERMINATE",
                                                        "print('frozen') string.find(string.rep('a', 30000), "
                                                        "'.-.-.-b')",
                                                        "name='frozen'")),
                          {"/benchmark_duration_ms=300", "/benchmark_log_score"});
  EXPECT_EQ(player.wait(), 1);
  EXPECT_THAT(log(), AllOf(HasSubstr("script frozen has not returned within the 5 seconds that a TERMINATE script has"),
                           HasSubstr(lost("frozen")), EndsWith("Exit from Tarvon Player.\n")));
  EXPECT_THAT(read_file(bin_.path("_tarvon_scores.csv")), ContainsRegex("\"Bench\",.*,\"\",[3-9][0-9][0-9],[1-9]"));
  EXPECT_TRUE(std::filesystem::exists(bin_.path("conf.xml")));
}

TEST_F(ThroughAFifo, AScriptStuckInAWriteToAConsoleThatTakesNothingEndsTheProgram) {
  const std::string demo = pack(window("A") + script("FRAME", "io.write(string.rep('y', 1000), '\\n')", "name='w'") +
                                script("TERMINATE", "print('TERMINATE ran')"));
  Process player({"bash", "-c", R"(exec "$0" "$@" > "$FIFO")", bin_.program(), "/demofile=\"" + demo + '"'},
                 {"FIFO=" + held_fifo()});
  ASSERT_TRUE(eventually([&] { return waits_on_a_pipe(player.id(), SYS_write) || !player.is_running(); }));
  kill(player.id(), SIGTERM);
  EXPECT_EQ(player.wait(), 1);
  EXPECT_THAT(log(), AllOf(HasSubstr(lost("w")), EndsWith("Exit from Tarvon Player.\n")));
  EXPECT_THAT(player.errors(), HasSubstr(kStuckOnStandardError));
}

TEST_F(ThroughAFifo, OsExitEndsTheProgramWhileAScriptThreadIsStuckInAWriteToTheConsole) {
  const std::string kept = demos_.path("kept.txt");
  const std::string go = demos_.path("go");
  const std::string demo =
      pack(window("A") +
           script("INIT", "kept = io.open('" + kept + "', 'w') kept:write('buffered') tv_utils.exe_script('z', 1)") +
           script("ZOMBIE", "while true do io.write(string.rep('y', 1000), '\\n') end", "name='z'") +
           script("FRAME", "local go = io.open('" + go + "') if go then go:close() os.exit(9) end"));
  Process player({"bash", "-c", R"(exec "$0" "$@" > "$FIFO")", bin_.program(), "/demofile=\"" + demo + '"'},
                 {"FIFO=" + held_fifo()});
  ASSERT_TRUE(eventually([&] { return waits_on_a_pipe(player.id(), SYS_write) || !player.is_running(); }));
  demos_.write("go", "");
  EXPECT_EQ(player.wait(), 9);
  EXPECT_EQ(read_file(kept), "buffered") << "what the script had buffered";
}

TEST_F(ThroughAFifo, AConsoleThatTakesNothingHoldsNeitherTheRunNorItsEnd) {
  // Far more than a pipe holds.
  const std::string lines = "for i = 1, 2000 do print(string.rep('x', 1000)) end";
  const std::string demo = pack(window("A") + script("INIT", lines) + script("TERMINATE", "print('TERMINATE ran')"));
  Process player({"bash", "-c", R"(exec "$0" "$@" > "$FIFO")", bin_.program(), "/demofile=\"" + demo + '"',
                  "/console_output", "/benchmark_max_frames=2"},
                 {"FIFO=" + held_fifo()});
  EXPECT_EQ(player.wait(), 0);
  EXPECT_THAT(log(), testing::AllOf(HasSubstr("TERMINATE ran"), EndsWith("Exit from Tarvon Player.\n")));
}

TEST_F(PlayerTest, OutputToAConsoleThatIsGoneIsDroppedAndTheRunGoesOn) {
  const std::string demo = pack(window("Bench"));
  // The reader goes after the first byte; the player writes its lines until its end.
  Process shell({"bash", "-c", R"("$0" "$@" | head -c 1 > /dev/null; exit ${PIPESTATUS[0]})", bin_.program(),
                 "/demofile=\"" + demo + '"', "/console_output", "/benchmark_duration_ms=500", "/benchmark_log_score"});
  EXPECT_EQ(shell.wait(), 0) << shell.errors();
  EXPECT_THAT(read_file(bin_.path("_tarvon_scores.csv")), ContainsRegex("\"Bench\",.*,\"\",[5-9][0-9][0-9],[1-9]"));
  EXPECT_THAT(log(), EndsWith("Exit from Tarvon Player.\n"));
}

}  // namespace
}  // namespace test
