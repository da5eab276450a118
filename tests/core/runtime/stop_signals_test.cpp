#include "core/runtime/stop_signals.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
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

/// Started with the stop signals blocked, as a supervisor's thread that blocks them starts a program: exits with 0 when
/// SIGTERM asks for the stop all the same.
[[noreturn]] void take_signals_that_were_blocked() {
  sigset_t blocked;
  sigemptyset(&blocked);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&blocked, signal);
  sigprocmask(SIG_BLOCK, &blocked, nullptr);
  install();
  raise(SIGTERM);
  std::_Exit(requested() == SIGTERM ? 0 : 1);
}

TEST(StopSignals, ThoseThatTheProcessWasStartedWithBlockedAskAllTheSame) {
  EXPECT_EXIT(take_signals_that_were_blocked(), testing::ExitedWithCode(0), "");
}

/// As the first process of a pid namespace, which the system does not end by a signal's default action: exits with
/// SIGQUIT's status, 131, when the signal ends it, and with 1 when the process goes on.
[[noreturn]] void quit_as_the_first_process() {
  install();
  raise(SIGQUIT);
  std::_Exit(1);
}

TEST(StopSignals, SigquitEndsTheFirstProcessOfAPidNamespace) {
  std::fflush(stdout);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // The namespace is that of the children of the process that makes it. Without the privilege, one of the user's own
    // namespaces gives it, where the system allows them.
    if (unshare(CLONE_NEWPID) != 0 && (errno != EPERM || unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0)) {
      std::_Exit(errno == EPERM || errno == ENOSPC || errno == EINVAL ? 100 : 101);
    }
    const pid_t first = fork();
    if (first == 0) quit_as_the_first_process();
    int status = 0;
    while (waitpid(first, &status, 0) == -1 && errno == EINTR) {
    }
    std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : 102);
  }
  int status = 0;
  while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
  }
  ASSERT_TRUE(WIFEXITED(status)) << status;
  if (WEXITSTATUS(status) == 100)
    GTEST_SKIP() << "neither a pid namespace nor a user namespace to make one in may be made here";
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGQUIT) << "1: SIGQUIT did not end it";
}

}  // namespace
}  // namespace tvc::stop_signals
