// pyrotex stopped from outside, by a signal or by a console that is gone, and by its scene's own scripts.

#include <sys/syscall.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/program_fixture.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;

class Stopping : public ProgramTest {
 protected:
  /// Runs a scene with these TERMINATE scripts in a window until it is stopped.
  test::Process& start(const std::string& terminate, std::vector<std::string> launcher = {}) {
    const std::string init = "kept = io.open('" + kept + "', 'w') kept:write('written in INIT')";
    const std::string frame = "if not told then told = true io.write('first frame\\n') io.flush() end";
    dir.write("main.xml", "<tarvon><window name='w' title='My scene'/>" + script("INIT", init) +
                              script("FRAME", frame) + script("TERMINATE", terminate) + "</tarvon>");
    const std::vector<std::string> pyrotex =
        command("--width 160 --height 120 --max-time 1000 --demofile " + dir.path("main.xml"));
    launcher.insert(launcher.end(), pyrotex.begin(), pyrotex.end());
    return process.emplace(launcher);
  }

  static std::string script(const std::string& run_mode, const std::string& source, const std::string& name = {}) {
    return "<script name='" + (name.empty() ? run_mode : name) + "' run_mode='" + run_mode + "'><raw_data>" + source +
           "</raw_data></script>";
  }

  std::string log() const { return test::read_file(bin.path("_pyrotex_log.txt")); }

  test::TempDir dir;
  const std::string kept = dir.path("kept.txt");
  std::optional<test::Process> process;
};

TEST_F(Stopping, AFirstSignalEndsTheRunAsClosingTheWindowDoes) {
  output_of("--demo pyrotex-gl --width 160 --height 120 --pyrotex-render-furry-object 0 --max-frames 1");
  const std::string usual_end = log().substr(log().rfind('\t'));

  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sigabbrev_np(signal));
    std::filesystem::remove(kept);
    test::Process& pyrotex = start("io.write('TERMINATE ran\\n')");
    ASSERT_TRUE(prints(pyrotex, "first frame\n"));
    kill(pyrotex.id(), signal);
    EXPECT_EQ(pyrotex.wait(), 0) << pyrotex.errors();
    EXPECT_THAT(pyrotex.output(),
                testing::AllOf(HasSubstr(std::string("SIG") + sigabbrev_np(signal) + ": stopping as if the window"),
                               HasSubstr("TERMINATE ran\n"), HasSubstr("- resolution           : 160x120\n")));
    EXPECT_EQ(test::read_file(kept), "written in INIT") << "what the script had buffered";
    EXPECT_THAT(log(), EndsWith(usual_end));
  }
}

TEST_F(Stopping, ASceneScriptThatNeverReturnsIsInterruptedASecondAfterTheSignal) {
  // Not even a pcall keeps it going.
  const std::string spin =
      "io.write('spinning\\n') io.flush() while true do pcall(function() while true do end end) end";
  for (const std::string run_mode : {"INIT", "FRAME"}) {
    SCOPED_TRACE(run_mode);
    dir.write("main.xml", "<tarvon><window name='w' title='My scene'/>" + script(run_mode, spin) +
                              script("TERMINATE", "io.write('TERMINATE ran\\n')") + "</tarvon>");
    test::Process& pyrotex =
        process.emplace(command("--width 160 --height 120 --max-time 1000 --demofile " + dir.path("main.xml")));
    ASSERT_TRUE(prints(pyrotex, "spinning\n"));
    kill(pyrotex.id(), SIGTERM);
    EXPECT_EQ(pyrotex.wait(), 0) << pyrotex.errors();
    EXPECT_THAT(log(), HasSubstr("script " + run_mode +
                                 " has not returned since the demo was asked to stop, its Lua code is interrupted."));
    EXPECT_THAT(pyrotex.output(), HasSubstr("TERMINATE ran\n"));
  }
}

TEST_F(Stopping, EachTerminateScriptHasFiveSecondsOfItsOwnAtTheTimeLimit) {
  // The first saves for two seconds, longer than a stopping window gives its other scripts; the second never returns.
  const std::string saved = dir.path("saved.txt");
  const std::string save = "local f = io.open('" + saved +
                           "', 'w') for i = 1, 10 do f:write(i, ' ') f:flush() require('socket.core').sleep(0.2) end "
                           "f:write('saved') f:close()";
  dir.write("main.xml", "<tarvon><window name='w'/>" + script("FRAME", "local idle") + script("TERMINATE", save) +
                            "<script name='spin' run_mode='TERMINATE'><raw_data>while true do end</raw_data></script>"
                            "</tarvon>");
  test::Process pyrotex(command("--width 160 --height 120 --max-time 1 --demofile " + dir.path("main.xml")));
  EXPECT_EQ(pyrotex.wait(), 0) << pyrotex.errors();
  EXPECT_EQ(test::read_file(saved), "1 2 3 4 5 6 7 8 9 10 saved");
  EXPECT_THAT(log(), HasSubstr("script spin has not returned within the 5 seconds that a TERMINATE script has, its "
                               "Lua code is interrupted."));
  EXPECT_THAT(log(), testing::Not(HasSubstr("asked to stop"))) << "nobody asked";
  EXPECT_EQ(std::ranges::count(test::read_file(bin.path("_scores_maxtime.csv")), '\n'), 2) << "its names and its row";
}

TEST_F(Stopping, ASceneScriptStuckWhereNoInterruptionReachesEndsTheProgramAsAFailure) {
  // A call into C that runs for minutes, and Lua that runs with hooks off.
  for (const std::string stuck : {"string.find(string.rep('a', 30000), '.-.-.-b')",
                                  "xpcall(function() while true do end end, function() while true do end end)",
                                  "setmetatable({}, {__gc = function() while true do end end}) collectgarbage()"}) {
    SCOPED_TRACE(stuck);
    dir.write("main.xml", "<tarvon><window name='w'/>" + script("FRAME", "io.write('frozen\\n') io.flush() " + stuck) +
                              script("TERMINATE", "io.write('TERMINATE ran\\n')") + "</tarvon>");
    test::Process& frozen =
        process.emplace(command("--width 160 --height 120 --max-time 1000 --demofile " + dir.path("main.xml")));
    ASSERT_TRUE(prints(frozen, "frozen\n"));
    kill(frozen.id(), SIGTERM);
    EXPECT_EQ(frozen.wait(), 1);
    EXPECT_THAT(log(), testing::AllOf(HasSubstr("script FRAME has not returned since it was interrupted: it is stuck "
                                                "where no interruption reaches."),
                                      EndsWith("Pyrotex ends at once, without the script that does not return.\n")));
    EXPECT_THAT(frozen.output(), testing::Not(HasSubstr("TERMINATE ran")));
    EXPECT_THAT(frozen.errors(),
                HasSubstr("A scene script is stuck where no interruption reaches: the run ends at once.\n"));
  }
}

TEST_F(Stopping, ATimeLimitStopsASceneScriptThatDoesNotReturnAsAClosedWindowDoes) {
  // Standard input never gives its reader anything, and standard output takes nothing once its pipe is full.
  const test::HeldFifo input(dir, "input");
  const test::HeldFifo output(dir, "output");
  const std::string terminated = dir.path("terminated");
  const std::string scores = bin.path("_scores_maxtime.csv");
  for (const test::EndlessScript& run : test::kEndlessScripts) {
    SCOPED_TRACE(std::string(run.run_mode) + ": " + run.source);
    for (const std::string& file : {terminated, scores}) std::filesystem::remove(file);
    dir.write("main.xml", "<tarvon><window name='w'/>" + script(run.run_mode, run.source, "spin") +
                              test::kCalledScript + script("TERMINATE", "io.open('" + terminated + "', 'w'):close()") +
                              "</tarvon>");
    test::Process pyrotex({"bash", "-c", R"(exec "$@" < "$IN" > "$OUT")", "bash", bin.program(), "--width", "160",
                           "--height", "120", "--max-time", "1", "--demofile", dir.path("main.xml")},
                          {"IN=" + input.path(), "OUT=" + output.path()});
    EXPECT_EQ(pyrotex.wait(), run.reachable ? 0 : 1) << pyrotex.errors();
    // The script that was called is the one that runs.
    EXPECT_THAT(log(), testing::ContainsRegex("script (spin|called) has not returned since the demo was asked to stop, "
                                              "its Lua code is interrupted"));
    if (!run.reachable) {
      EXPECT_THAT(log(), EndsWith("Pyrotex ends at once, without the script that does not return.\n"));
      EXPECT_THAT(pyrotex.errors(),
                  HasSubstr("A scene script is stuck where no interruption reaches: the run ends at once.\n"));
      EXPECT_FALSE(std::filesystem::exists(scores)) << "the run has no end";
    } else {
      EXPECT_THAT(log(), EndsWith("shutdown ok.\n"));
      EXPECT_TRUE(std::filesystem::exists(terminated)) << "the TERMINATE script ran";
      // A frame that the limit has stopped is the run's last.
      if (run.run_mode == std::string("FRAME")) {
        EXPECT_THAT(read_csv(scores), testing::ElementsAre(testing::Contains(testing::Pair("frames", "1"))));
      } else {
        EXPECT_FALSE(std::filesystem::exists(scores)) << "no frame, no score";
      }
    }
  }
}

TEST_F(Stopping, ABenchmarksDurationStopsAFrameScriptThatDoesNotReturnDuringItsWarmUp) {
  dir.write("main.xml", "<tarvon><window name='w'/>" + script("FRAME", "while true do end", "spin") + "</tarvon>");
  test::Process pyrotex(command("--width 160 --height 120 --benchmark --duration-ms 500 --no-score-box --demofile " +
                                dir.path("main.xml")));
  EXPECT_EQ(pyrotex.wait(), 0) << pyrotex.errors();
  EXPECT_THAT(log(), HasSubstr("script spin has not returned since the demo was asked to stop, its Lua code is "
                               "interrupted."));
  EXPECT_EQ(read_csv(bin.path("_scores.csv")).size(), 1u);
}

TEST_F(Stopping, ASecondSignalEndsTheProgramAtOnce) {
  test::Process& pyrotex =
      start("io.write('stopping\\n') io.flush() repeat require('socket.core').sleep(0.01) until false");
  ASSERT_TRUE(prints(pyrotex, "first frame\n"));
  kill(pyrotex.id(), SIGTERM);
  test::eventually([&] { return tvc::utils::contains(pyrotex.output(), "stopping\n") || !pyrotex.is_running(); });
  ASSERT_THAT(pyrotex.output(), HasSubstr("stopping\n")) << "the first signal ended the program";
  // Later than a signal that would still be one request with the first.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  kill(pyrotex.id(), SIGINT);
  EXPECT_EQ(pyrotex.wait(), 128 + SIGINT);
}

TEST_F(Stopping, SignalsMillisecondsApartAreOneRequest) {
  // As `timeout` sends SIGTERM to the program and then to its group, with a moment between them under load.
  test::Process& pyrotex = start("io.write('TERMINATE ran\\n')");
  ASSERT_TRUE(prints(pyrotex, "first frame\n"));
  kill(pyrotex.id(), SIGTERM);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  kill(pyrotex.id(), SIGTERM);
  kill(pyrotex.id(), SIGINT);
  EXPECT_EQ(pyrotex.wait(), 0) << pyrotex.errors();
  EXPECT_THAT(pyrotex.output(), HasSubstr("TERMINATE ran\n"));
}

TEST_F(Stopping, SignalsThatTheProgramWasStartedToIgnoreStayIgnoredButASigtermStopsTheRun) {
  // As a shell without job control starts `cmd &` (SIGINT, SIGQUIT), as nohup starts a program (SIGHUP), and as a
  // script that traps SIGTERM starts one with `exec`: a job scheduler's SIGTERM must still stop the run.
  test::Process& pyrotex = start("", {"bash", "-c", R"(trap '' INT HUP QUIT TERM; exec "$@")", "bash"});
  ASSERT_TRUE(prints(pyrotex, "first frame\n"));
  for (const int ignored : {SIGINT, SIGHUP, SIGQUIT}) kill(pyrotex.id(), ignored);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(pyrotex.is_running());
  kill(pyrotex.id(), SIGTERM);
  EXPECT_EQ(pyrotex.wait(), 0) << pyrotex.errors();
  EXPECT_THAT(pyrotex.output(), testing::AllOf(testing::Not(HasSubstr("SIGINT")), testing::Not(HasSubstr("SIGHUP")),
                                               HasSubstr("SIGTERM: stopping as if the window")));
}

TEST_F(Stopping, ASignalDuringACommandOfAScriptStopsTheRunWhenTheCommandEnds) {
  const std::string started = dir.path("started");
  const std::string frame =
      "if not ran then ran = true os.execute('touch " + started + "; sleep 0.5') io.write('command ended\\n') end";
  dir.write("main.xml", "<tarvon><window name='w'/>" + script("FRAME", frame) + "</tarvon>");
  // Without the signal, the run would end in a few seconds with no word of it. The command ends within the second
  // that a script is given to return once the run is stopping.
  test::Process pyrotex(command("--width 160 --height 120 --max-time 5 --demofile " + dir.path("main.xml")));
  ASSERT_TRUE(test::eventually([&] { return std::filesystem::exists(started) || !pyrotex.is_running(); }));
  kill(pyrotex.id(), SIGINT);
  EXPECT_EQ(pyrotex.wait(), 0) << pyrotex.errors();
  EXPECT_THAT(pyrotex.output(),
              testing::AllOf(HasSubstr("SIGINT: stopping as if the window"), HasSubstr("command ended\n")));
}

TEST_F(Stopping, OutputToAConsoleThatIsGoneIsDroppedAndTheRunGoesOn) {
  // The reader goes after the first byte; the benchmark prints its lines until its end.
  test::Process shell({"bash", "-c", R"("$0" "$@" | head -c 1 > /dev/null; exit ${PIPESTATUS[0]})", bin.program(),
                       "--demo", "pyrotex-gl", "--width", "160", "--height", "120", "--pyrotex-render-furry-object",
                       "0", "--benchmark", "--duration-ms", "500", "--no-score-box"});
  EXPECT_EQ(shell.wait(), 0) << shell.errors();
  EXPECT_THAT(test::read_file(bin.path("_scores.csv")), HasSubstr(",500,"));
}

TEST_F(Stopping, AScriptThreadBlockedInAWriteToTheConsoleHoldsNeitherTheStopNorTheEnd) {
  const test::HeldFifo console(dir, "console");
  const std::string write = "while true do io.write(string.rep('y', 1000), '\\n') end";
  dir.write("main.xml", "<tarvon><window name='w'/>" + script("INIT", "tv_utils.exe_script('z', 1)") +
                            script("ZOMBIE", write, "z") + "</tarvon>");
  test::Process pyrotex({"bash", "-c", R"(exec "$0" "$@" > "$CONSOLE")", bin.program(), "--width", "160", "--height",
                         "120", "--max-time", "1000", "--demofile", dir.path("main.xml")},
                        {"CONSOLE=" + console.path()});
  ASSERT_TRUE(
      test::eventually([&] { return test::waits_on_a_pipe(pyrotex.id(), SYS_write) || !pyrotex.is_running(); }));
  kill(pyrotex.id(), SIGINT);
  EXPECT_EQ(pyrotex.wait(), 0);
  EXPECT_THAT(log(), testing::AllOf(HasSubstr("SIGINT: stopping"), HasSubstr("script thread z is left behind"),
                                    HasSubstr("[ Demo Quick Stats ]")));
}

TEST_F(Stopping, AScriptsOsExitEndsTheProgramWithItsStatusWhereverItRuns) {
  const std::string thread = script("ZOMBIE", test::kExitingThread, "z");
  for (const char* renderer : {"OpenGL", "Vulkan2"}) {
    for (const test::ScriptExit& exit : test::kScriptExits) {
      SCOPED_TRACE(std::string(renderer) + " " + exit.run_mode + ": " + exit.source);
      std::filesystem::remove(kept);
      dir.write("main.xml", "<tarvon><window name='w' renderer_type='" + std::string(renderer) + "'/>" +
                                script("INIT", "kept = io.open('" + kept + "', 'w') kept:write('buffered')", "keep") +
                                script(exit.run_mode, exit.source) + thread + "</tarvon>");
      test::Process pyrotex(command("--width 160 --height 120 --max-time 2 --demofile " + dir.path("main.xml")));
      EXPECT_EQ(pyrotex.wait(), exit.status) << pyrotex.errors();
      EXPECT_EQ(pyrotex.errors(), "");
      EXPECT_EQ(test::read_file(kept), "buffered") << "what the script had buffered";
    }
  }
}

TEST_F(Stopping, NoWayOfEndingLeavesACommandOfItsScriptsRunning) {
  for (const test::EndingWithCommands& ending : test::kEndingsWithCommands) {
    SCOPED_TRACE(ending.name);
    test::Desktop desktop;
    const std::string name = ending.name;
    const std::string ids = dir.path(name + ".ids");
    const std::string ready = dir.path(name + ".ready");
    dir.write("main.xml", "<tarvon><window name='Bench' title='Bench'/>" + ending.scripts(ids, ready) + "</tarvon>");
    const std::optional<test::HeldFifo> input =
        ending.silent_input ? std::optional<test::HeldFifo>(std::in_place, dir, name) : std::nullopt;
    std::vector<std::string> run = {"bash", "-c", input ? R"(exec "$@" < "$IN")" : R"(exec "$@")", "bash"};
    for (const std::string& word : command("--width 160 --height 120 --demofile " + dir.path("main.xml") +
                                           " --max-time " + (ending.limited ? "3" : "1000"))) {
      run.push_back(word);
    }
    std::vector<std::string> environment = desktop.environment();
    if (input) environment.push_back("IN=" + input->path());
    const auto started = std::chrono::steady_clock::now();
    test::Process pyrotex(run, environment);
    if (ending.end) {
      ASSERT_TRUE(test::eventually([&] { return std::filesystem::exists(ready) || !pyrotex.is_running(); }));
      // The command that the script starts next has begun.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ending.end(pyrotex, desktop);
    }
    const int status = pyrotex.wait();
    if (ending.status != -1) {
      EXPECT_EQ(status, ending.status) << pyrotex.errors();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15)) << "the end waited for a command";
    test::expect_no_command_left(ids, 2 * ending.commands);
  }
}

TEST_F(Stopping, AFinishedRunKeepsItsRowAndTerminatesFilesWhateverEndsTheWaitForItsCommands) {
  const std::string ids = dir.path("ids");
  const std::string rows = bin.path("_scores_maxtime.csv");
  // The command is left open for the end, which waits five seconds for it before SIGTERM.
  const std::string init = "held = io.popen([[echo $$ >> " + ids +
                           "; trap '' TERM; exec sleep 30]], 'w') kept = io.open('" + kept + "', 'w')";
  const std::string terminate = "kept:write('written in TERMINATE') io.write('TERMINATE ran\\n') io.flush()";
  dir.write("main.xml", "<tarvon><window name='Bench' title='Bench'/>" + script("INIT", init) +
                            script("TERMINATE", terminate) + "</tarvon>");
  for (const test::EndingAfterTheResult& ending : test::kEndingsAfterTheResult) {
    SCOPED_TRACE(ending.name);
    test::Desktop desktop;
    for (const std::string& file : {ids, kept, rows}) std::filesystem::remove(file);
    test::Process pyrotex(command("--width 160 --height 120 --max-time 0.5 --demofile " + dir.path("main.xml")),
                          desktop.environment());
    const std::string window = desktop.wait_for_window("Bench|^Pyrotex");
    ASSERT_TRUE(prints(pyrotex, "TERMINATE ran\n"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto ended_at = std::chrono::steady_clock::now();
    ending.take(pyrotex, desktop, window);
    const int status = pyrotex.wait();
    if (ending.status != -1) {
      EXPECT_EQ(status, ending.status) << pyrotex.errors();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - ended_at, ending.most);
    const std::vector<Row> written = read_csv(rows);
    ASSERT_EQ(written.size(), 1U);
    EXPECT_EQ(written[0].at("max_time"), "0.5");
    EXPECT_EQ(test::read_file(kept), "written in TERMINATE");
    test::expect_no_command_left(ids, 1);
  }
}

TEST_F(Stopping, AStoppedKeeperDoesNotHoldTheEndOfARunWithAnOpenCommand) {
  const std::string ids = dir.path("ids");
  // It ends with its input, which the end closes.
  const std::string init = "held = io.popen([[echo $$ >> " + ids + "; cat > /dev/null]], 'w')";
  const std::string frame = "if not told then told = true io.write('first frame\\n') io.flush() end";
  dir.write("main.xml", "<tarvon><window name='w' title='My scene'/>" + script("INIT", init) + script("FRAME", frame) +
                            "</tarvon>");
  test::Process& pyrotex =
      process.emplace(command("--width 160 --height 120 --max-time 1000 --demofile " + dir.path("main.xml")));
  ASSERT_TRUE(prints(pyrotex, "first frame\n"));
  int keeper = 0;
  ASSERT_TRUE(test::eventually([&] { return (keeper = test::keeper_of(pyrotex.id())) != 0; }));
  kill(keeper, SIGSTOP);
  const auto stopped_at = std::chrono::steady_clock::now();
  kill(pyrotex.id(), SIGTERM);
  EXPECT_EQ(pyrotex.wait(), 0) << pyrotex.errors();
  EXPECT_LT(std::chrono::steady_clock::now() - stopped_at, std::chrono::seconds(2));
  EXPECT_THAT(log(), HasSubstr("The process that keeps the commands does not tell of their ends, stopped"));
  test::expect_no_command_left(ids, 1);
}

}  // namespace
