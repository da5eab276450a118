#include "core/runtime/process.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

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

}  // namespace
}  // namespace tvc::utils
