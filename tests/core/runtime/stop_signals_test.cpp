#include "core/runtime/stop_signals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

namespace tvc::stop_signals {
namespace {

/// Sleeps until signals sent now are no longer one request with the first.
void outlast_one_request() {
  const timespec pause = {0, kOneRequestNs + 1'000'000};
  nanosleep(&pause, nullptr);
}

/// What the process that installs the handlers sees; its exit code is the first that went wrong.
[[noreturn]] void take_signals() {
  const x11::Connection connection = x11::open_display();
  if (!connection) std::_Exit(1);
  install();
  if (requested() != 0) std::_Exit(2);

  int pipe_ends[2];
  if (pipe(pipe_ends) != 0 || close(pipe_ends[0]) != 0) std::_Exit(3);
  if (write(pipe_ends[1], "x", 1) != -1 || errno != EPIPE) std::_Exit(4);
  // A program that this one starts finds the default action.
  const int shell = std::system("kill -PIPE $$");
  if (!WIFSIGNALED(shell) || WTERMSIG(shell) != SIGPIPE) std::_Exit(5);

  raise(SIGTERM);
  if (requested() != SIGTERM) std::_Exit(6);
  // Without the wake this wait, which has no time limit, would never end.
  if (x11::wait_for_event(connection.get(), -1, nullptr, wakeup())) std::_Exit(7);
  // Sent at once after the first, as `timeout` sends a signal to the program and then to its group: the same request.
  raise(SIGTERM);
  raise(SIGINT);
  if (requested() != SIGTERM) std::_Exit(8);
  outlast_one_request();
  raise(SIGINT);
  std::_Exit(9);
}

TEST(StopSignals, TheFirstAsksAndWakesThoseSentWithItJoinItALaterOneEndsTheProcessAndABrokenPipeFailsAWrite) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(take_signals(), testing::KilledBySignal(SIGINT), "");
}

/// Started with `ignored` ignored, as nohup starts a program (SIGHUP), a shell without job control starts `cmd &`
/// (SIGINT) or a script that traps it starts one (SIGTERM). Exits with 0 when the signal kept being ignored, before
/// the stop and after it, and with 1 when it asked for the stop.
[[noreturn]] void take_signals_with_one_ignored(int ignored) {
  signal(ignored, SIG_IGN);
  install();
  raise(ignored);
  if (requested() == ignored) std::_Exit(1);
  if (requested() != 0) std::_Exit(2);
  raise(ignored == SIGINT ? SIGHUP : SIGINT);
  if (requested() == 0) std::_Exit(3);
  outlast_one_request();
  raise(ignored);
  std::_Exit(0);
}

TEST(StopSignals, OnlyTheSignalsThatAProcessIsOftenStartedToIgnoreStayIgnored) {
  struct Case {
    int ignored_at_start;
    bool stays_ignored;
  };
  for (const Case& signal : {Case{SIGHUP, true}, Case{SIGINT, true}, Case{SIGTERM, false}}) {
    SCOPED_TRACE(sigabbrev_np(signal.ignored_at_start));
    EXPECT_EXIT(take_signals_with_one_ignored(signal.ignored_at_start),
                testing::ExitedWithCode(signal.stays_ignored ? 0 : 1), "");
  }
}

}  // namespace
}  // namespace tvc::stop_signals
