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

/// Started with the signal ignored, as nohup starts a program (SIGHUP) or a shell without job control starts `cmd &`
/// (SIGINT): it changes nothing, before the stop or after it.
[[noreturn]] void take_signals_with_one_ignored(int ignored) {
  signal(ignored, SIG_IGN);
  install();
  raise(ignored);
  if (requested() != 0) std::_Exit(1);
  raise(SIGTERM);
  if (requested() != SIGTERM) std::_Exit(2);
  outlast_one_request();
  raise(ignored);
  std::_Exit(3);
}

TEST(StopSignals, ASignalThatTheProcessWasStartedToIgnoreStaysIgnored) {
  for (const int ignored : {SIGHUP, SIGINT}) {
    SCOPED_TRACE(sigabbrev_np(ignored));
    EXPECT_EXIT(take_signals_with_one_ignored(ignored), testing::ExitedWithCode(3), "");
  }
}

}  // namespace
}  // namespace tvc::stop_signals
