#include "core/runtime/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/runtime/system_text.h"
#include "tests/support/program.h"

namespace tvc::utils {
namespace {

/// Exits with the exit status of a command that the process has no memory left to start.
[[noreturn]] void run_a_command_without_memory_for_it() {
  unsigned long pages = 0;
  std::FILE* sizes = std::fopen("/proc/self/statm", "r");
  if (!sizes || std::fscanf(sizes, "%lu", &pages) != 1) std::_Exit(100);
  std::fclose(sizes);
  // No mapping can be added from here on, the new process's stack included.
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = pages * static_cast<unsigned long>(sysconf(_SC_PAGESIZE));
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(101);
  const int status = run_shell_command("true");
  std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : 102);
}

TEST(ShellCommand, AShellThatCannotBeStartedGivesTheStatusOfAShellThatFindsNoCommand) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the thread sanitizer's runtime maps memory of its own for the process that starts the command, "
                  "which this test leaves none of; the release and address-sanitizer runs hold it";
#endif
  EXPECT_EXIT(run_a_command_without_memory_for_it(), testing::ExitedWithCode(127), "");
}

TEST(ShellCommand, ACommandStartsWithNoSignalIgnored) {
  // As a library that the program loaded may leave them; a pipeline's writer then never learns that its reader ended.
  struct sigaction broken_pipe {};
  struct sigaction hangup {};
  struct sigaction ignored {};
  ignored.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignored, &broken_pipe);
  sigaction(SIGHUP, &ignored, &hangup);
  const std::optional<std::string> line = first_line_of_command("grep ^SigIgn: /proc/self/status");
  sigaction(SIGPIPE, &broken_pipe, nullptr);
  sigaction(SIGHUP, &hangup, nullptr);
  ASSERT_TRUE(line && line->starts_with("SigIgn:")) << line.value_or("no line");
  // Signals 1 to 31; the C library keeps some of those above for itself.
  const unsigned long long mask = std::stoull(line->substr(7), nullptr, 16);
  EXPECT_EQ(mask & ((1ULL << 31) - 1), 0U) << *line;
}

/// The checks of a watched command run with no terminal: they fail the calling process's test.
void check_that_a_watched_command_runs_in_a_group_of_its_own() {
  std::vector<int> told;
  std::promise<int> shell;
  std::future<int> status = std::async(std::launch::async, [&] {
    // The background job outlives a shell that is ended alone.
    return run_shell_command("sleep 30 & sleep 30", [&](int id) {
      told.push_back(id);
      if (id != 0) shell.set_value(id);
    });
  });
  // Told as kill() takes a group, the test not being a terminal's foreground job.
  const int target = shell.get_future().get();
  const int id = -target;
  ASSERT_GT(id, 0);
  EXPECT_EQ(getpgid(id), id);
  EXPECT_NE(getpgid(id), getpgrp());
  // The shell may not have started its jobs yet, and then ends before it does.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(kill(-id, SIGTERM), 0);
  const int ended = status.get();
  EXPECT_TRUE(WIFSIGNALED(ended) && WTERMSIG(ended) == SIGTERM) << ended;
  EXPECT_EQ(told, (std::vector<int>{target, 0}));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (kill(-id, 0) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(kill(-id, 0), -1) << "a process of the command is left";
  EXPECT_EQ(errno, ESRCH);
}

TEST(ShellCommand, AWatchedCommandRunsInAGroupOfItsOwnThatASignalEndsWithWhatItStarted) {
  // Run from a terminal's foreground, the command would stay in the test's group: the checks run in a session of
  // their own, with no terminal, and write their failures to the same output.
  std::fflush(stdout);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    if (setsid() == -1) std::_Exit(2);
    check_that_a_watched_command_runs_in_a_group_of_its_own();
    std::fflush(stdout);
    std::_Exit(testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
  }
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a check failed, as written above; 2: no session of its own";
}

TEST(ShellCommand, AWatchedCommandInATerminalsForegroundMaySetTheTerminalAndIsTargetedAlone) {
  // A command of a group of its own would be a background job of the terminal, which the system stops as soon as it
  // sets the terminal: the run would wait for it for ever. So too when the process's streams go elsewhere and the
  // command opens the terminal itself.
  for (const bool streams_redirected : {false, true}) {
    SCOPED_TRACE(streams_redirected ? "streams redirected" : "streams on the terminal");
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_NE(child, -1);
    if (child == 0) {
      if (streams_redirected) {
        const int nothing = open("/dev/null", O_RDWR);
        for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(nothing, stream);
      }
      bool alone = false;
      const int status = run_shell_command("stty -echo </dev/tty && stty echo </dev/tty", [&](int id) {
        if (id != 0) alone = id > 0 && getpgid(id) == getpgrp();
      });
      std::_Exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? (alone ? 0 : 2) : 1);
    }
    fcntl(terminal, F_SETFL, O_NONBLOCK);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (waitpid(child, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        close(terminal);
        FAIL() << "the command was held by the terminal";
      }
      // What the command writes to the terminal is read, so that it never waits for room.
      char output[256];
      while (read(terminal, output, sizeof output) > 0) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    close(terminal);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the command failed; 2: it was not told as its shell alone";
  }
}

/// How a program run from a terminal ends the commands that it runs there, which share its process group.
struct TerminalEnding {
  const char* name;
  /// Runs in the terminal's foreground job, given a command line that records an id on a line and runs for ever
  /// in a process that its shell started; it leaves `ids` with a line for each command and ends them.
  void (*end)(const std::string& command, const std::string& ids);
  int status;  // the job's exit status
};

/// Until `ids` has as many lines; exits 4 when they do not come.
void wait_for_lines(const std::string& ids, long lines) {
  if (!test::eventually([&] { return std::ranges::count(test::read_file(ids), '\n') >= lines; })) std::_Exit(4);
}

const TerminalEnding kTerminalEndings[] = {
    {"the end of the process, with commands that take no SIGTERM",
     [](const std::string& command, const std::string& ids) {
       const std::string deaf = "trap '' TERM; " + command;
       [[maybe_unused]] static const ShellPipe left_open = ShellPipe::open(deaf.c_str(), true);
       std::thread([deaf] { run_shell_command(deaf.c_str()); }).detach();
       wait_for_lines(ids, 2);
       end_process_at_once(3);
     },
     3},
    {"a stop asked of a command",
     [](const std::string& command, const std::string& ids) {
       std::promise<int> target;
       std::thread asked([&] {
         run_shell_command(command.c_str(), [&](int id) {
           if (id != 0) target.set_value(id);
         });
       });
       const int told = target.get_future().get();
       wait_for_lines(ids, 1);
       ask_command_to_end(told);
       asked.join();
       std::_Exit(0);
     },
     0},
    {"a pipe closed with patience, its command taking no SIGTERM",
     [](const std::string& command, const std::string& ids) {
       const std::string deaf = "trap '' TERM; " + command;
       ShellPipe pipe = ShellPipe::open(deaf.c_str(), true);
       wait_for_lines(ids, 1);
       const int status = pipe.close({}, std::chrono::milliseconds(200));
       std::_Exit(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 0 : 5);
     },
     0},
};

/// Runs the ending as a job that a shell with job control has made the terminal's foreground, and exits with the job's
/// exit status once no process is left in the job's group, or with 6 when one is. Being the session's leader, as the
/// terminal's shell is, this process keeps the terminal, which would send what is left a hangup as it ends.
[[noreturn]] void run_as_a_terminals_job(const TerminalEnding& ending, const std::string& command,
                                         const std::string& ids) {
  const pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    std::signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(STDIN_FILENO, getpgrp());
    std::signal(SIGTTOU, SIG_DFL);
    ending.end(command, ids);
  }
  int status = 0;
  while (waitpid(job, &status, 0) == -1 && errno == EINTR) {
  }
  if (!test::eventually([&] { return !test::group_has_processes(job); })) std::_Exit(6);
  std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : 7);
}

TEST(ShellCommand, EveryEndingInATerminalsForegroundEndsWhatTheCommandStarted) {
  // The shell waits for the process that it started, which is what a signal to the shell alone would leave running.
  for (const TerminalEnding& ending : kTerminalEndings) {
    SCOPED_TRACE(ending.name);
    const test::TempDir folder;
    const std::string ids = folder.path("ids");
    const std::string command = "sh -c 'echo $$ >> " + ids + "; exec sleep 1000'; :";
    int terminal = -1;
    std::fflush(stdout);
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_NE(child, -1);
    if (child == 0) run_as_a_terminals_job(ending, command, ids);
    int status = 0;
    while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
    }
    close(terminal);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == ending.status)
        << status << " (exit status 4: a command never began; 6: a command outlived the job)";
  }
}

/// Runs `work` in a child process in a session of its own, with no terminal, so that the commands that it starts have
/// groups of their own, and gives the child's wait status.
int status_of_a_child_without_a_terminal(const std::function<void()>& work) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    if (setsid() == -1) std::_Exit(2);
    work();
    std::_Exit(0);
  }
  int status = -1;
  while (child != -1 && waitpid(child, &status, 0) == -1 && errno == EINTR) {
  }
  return status;
}

TEST(ShellCommand, TheEndOfTheProcessEndsEveryCommandEvenOnesThatStartAsItEnds) {
  // Each command writes its shell's id, which is its group's, and would run for half a minute. The threads start a new
  // one as soon as the last has ended, so that the end meets commands that are starting.
  const test::TempDir folder;
  const std::string ids = folder.path("ids");
  const std::string command = "echo $$ >> " + ids + "; sleep 30";
  const auto started = std::chrono::steady_clock::now();
  const int status = status_of_a_child_without_a_terminal([&] {
    [[maybe_unused]] const ShellPipe left_open = ShellPipe::open(command.c_str(), true);
    for (int thread = 0; thread < 8; ++thread) {
      std::thread([&] {
        for (;;) run_shell_command(command.c_str());
      }).detach();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    end_process_at_once(3);
  });
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << "the end waited for a command";
  // Each thread and the pipe started one at least.
  test::expect_no_command_left(ids, 9);
}

/// A process whose id a file records, killed when this goes, whatever the test found.
struct Recorded {
  ~Recorded() {
    if (const int process = id(); process > 0) kill(process, SIGKILL);
  }
  int id() const { return std::atoi(test::read_file(file).c_str()); }
  std::string file;
};

TEST(ShellCommand, CommandsEndWithTheProcessHoweverItEndsButForASessionOfTheirOwn) {
  // Each command leaves the reach of a signal to its group (test::recorded_command), and the process is ended by a
  // signal that it does not catch; one that SIGABRT ends dumps no core. Besides them, a command leaves a copy of
  // itself running in the background, and a process in a session of its own, which is the user's.
  for (const int signal : {SIGKILL, SIGABRT, SIGUSR1}) {
    SCOPED_TRACE(sigabbrev_np(signal));
    const test::TempDir folder;
    const std::string ids = folder.path("ids");
    const Recorded alone{folder.path("alone")};
    const std::string command = test::recorded_command(ids);
    const std::string left_behind = "(" + command + ") & setsid sh -c 'echo $$ > " + alone.file + ".new; mv " +
                                    alone.file + ".new " + alone.file + "; exec sleep 1000' &";
    int status = 0;
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      if (setsid() == -1) std::_Exit(2);
      const rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      [[maybe_unused]] static const ShellPipe left_open = ShellPipe::open(command.c_str(), true);
      std::thread([command] { run_shell_command(command.c_str()); }).detach();
      run_shell_command(left_behind.c_str());
      for (;;) pause();
    }
    EXPECT_TRUE(test::eventually([&] { return std::ranges::count(test::read_file(ids), '\n') == 6 && alone.id() > 0; }))
        << "the commands have begun";
    kill(child, signal);
    while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    test::expect_no_command_left(ids, 6);
    EXPECT_TRUE(alone.id() > 0 && kill(alone.id(), 0) == 0) << "what asked for a session of its own ended";
  }
}

TEST(ShellCommand, ACommandHasOnlyTheDescriptorsItIsGiven) {
  // Tested without opening one: the shell's standard streams, one of them the pipe that it writes its line to.
  const std::string listed =
      "n=0; l=fds; while [ $n -lt 64 ]; do [ -e /proc/$$/fd/$n ] && l=\"$l $n\"; n=$((n + 1)); done; echo $l";
  EXPECT_EQ(first_line_of_command(listed), "fds 0 1 2");
  const test::TempDir folder;
  const std::string written = folder.path("fds");
  EXPECT_EQ(run_shell_command((listed + " > " + written).c_str()), 0);
  EXPECT_EQ(test::read_file(written), "fds 0 1 2\n");
}

TEST(ShellCommand, TheKeeperGoesByANameOfItsOwnAndANewOneStartsCommandsOnceItHasEnded) {
  // The keeper is the shell's parent. Its name is neither the program's nor a part of one, so that what picks the
  // program's processes by name leaves it out; and a keeper killed outright is replaced for the commands after it.
  const int status = status_of_a_child_without_a_terminal([] {
    // A bit of the exit status for each fault.
    int faults = 0;
    const std::optional<std::string> name = first_line_of_command("tr '\\0' ' ' < /proc/$PPID/cmdline; echo");
    if (!name || name->find("command-keeper") != 0 || name->find("_test") != std::string::npos) faults |= 1;
    if (first_line_of_command("cat /proc/$PPID/comm") != "command-keeper") faults |= 2;
    run_shell_command("kill -9 $PPID");
    const int later = run_shell_command("exit 5");
    if (!WIFEXITED(later) || WEXITSTATUS(later) != 5) faults |= 4;
    if (first_line_of_command("echo piped") != "piped") faults |= 8;
    std::_Exit(faults);
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "1: a command line with the program's name, 2: the wrong name, 4 and 8: no command "
         "started after the keeper's end";
}

TEST(ShellCommand, TheEndWaitsForTheKeeperOnlyWhereACommandWasAskedOfItAndResumesAStoppedOne) {
  // The keeper is stopped. With a command that takes no SIGTERM, an end that resumes the keeper waits for the whole
  // allowance, which the keeper gives the command; without one, the end does not wait.
  const auto time_of_the_end = [](bool with_a_command) {
    return status_of_a_child_without_a_terminal([with_a_command] {
      start_keeping_commands();
      static ShellPipe deaf;
      if (with_a_command) {
        deaf = ShellPipe::open("trap '' TERM; echo deaf; exec sleep 30", true);
        char line[8] = {};
        if (!deaf.stream() || !std::fgets(line, sizeof line, deaf.stream())) std::_Exit(100);
      }
      // The keeper is the first child.
      const pid_t keeper_id =
          std::atoi(test::read_file("/proc/self/task/" + std::to_string(getpid()) + "/children").c_str());
      if (keeper_id <= 0 || kill(keeper_id, SIGSTOP) != 0) std::_Exit(101);
      const auto started = std::chrono::steady_clock::now();
      end_all_commands();
      const auto waited = std::chrono::steady_clock::now() - started;
      kill(keeper_id, SIGKILL);
      if (waited < kTimeToEndCommands) std::_Exit(0);
      std::_Exit(waited < kTimeToEndCommands + std::chrono::seconds(1) ? 1 : 2);
    });
  };
  const int without = time_of_the_end(false);
  EXPECT_TRUE(WIFEXITED(without) && WEXITSTATUS(without) == 0) << without << " (1: the end waited)";
  const int with = time_of_the_end(true);
  EXPECT_TRUE(WIFEXITED(with) && WEXITSTATUS(with) == 1)
      << with << " (0: the end did not wait, 2: it waited for the stopped keeper)";
}

TEST(ShellPipe, CommandsEndedTogetherShareOneAllowance) {
  // Each takes no SIGTERM, and would run for half a minute: they wait for SIGKILL, twice the patience after the end
  // of their input, together rather than one after the other.
  const test::TempDir folder;
  const std::string ids = folder.path("ids");
  const std::string command = "trap '' TERM; echo $$ >> " + ids + "; sleep 30";
  std::vector<ShellPipe> pipes;
  for (int i = 0; i < 5; ++i) pipes.push_back(ShellPipe::open(command.c_str(), true));
  std::vector<ShellPipe*> ended;
  for (ShellPipe& pipe : pipes) ended.push_back(&pipe);
  ASSERT_TRUE(test::eventually([&] { return std::ranges::count(test::read_file(ids), '\n') == 5; }))
      << "their shells have begun";
  const auto started = std::chrono::steady_clock::now();
  ShellPipe::end_together(ended, std::chrono::milliseconds(300));
  const auto taken = std::chrono::steady_clock::now() - started;
  EXPECT_GE(taken, std::chrono::milliseconds(600));
  EXPECT_LT(taken, std::chrono::milliseconds(1500)) << "each had its own wait";
  for (ShellPipe& pipe : pipes) {
    EXPECT_EQ(pipe.stream(), nullptr);
    const int status = pipe.close();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  }
  test::expect_no_command_left(ids, 5);
}

}  // namespace
}  // namespace tvc::utils
