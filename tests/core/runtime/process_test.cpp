#include "core/runtime/process.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>
#include <vector>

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
  EXPECT_EXIT(run_a_command_without_memory_for_it(), testing::ExitedWithCode(127), "");
}

TEST(ShellCommand, AWatchedCommandRunsInAGroupOfItsOwnThatASignalEndsWithWhatItStarted) {
  std::vector<int> told;
  std::promise<int> shell;
  std::future<int> status = std::async(std::launch::async, [&] {
    // The background job outlives a shell that is ended alone.
    return run_shell_command("sleep 30 & sleep 30", [&](int id) {
      told.push_back(id);
      if (id != 0) shell.set_value(id);
    });
  });
  const int id = shell.get_future().get();
  EXPECT_EQ(getpgid(id), id);
  EXPECT_NE(getpgid(id), getpgrp());
  // The shell may not have started its jobs yet, and then ends before it does.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(kill(-id, SIGTERM), 0);
  const int ended = status.get();
  EXPECT_TRUE(WIFSIGNALED(ended) && WTERMSIG(ended) == SIGTERM) << ended;
  EXPECT_EQ(told, (std::vector<int>{id, 0}));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (kill(-id, 0) == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(kill(-id, 0), -1) << "a process of the command is left";
  EXPECT_EQ(errno, ESRCH);
}

}  // namespace
}  // namespace tvc::utils
