#include "core/runtime/stop_signals.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <iterator>

#include "core/runtime/process.h"
#include "core/runtime/text.h"

namespace tvc::stop_signals {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> g_requested = 0;
// CLOCK_MONOTONIC nanoseconds of the first signal; 0 before it.
std::atomic<int64_t> g_requested_at_ns = 0;
// Never destroyed: a signal may come while the process ends.
std::atomic<const x11::Wakeup*> g_wakeup = nullptr;
std::atomic<const x11::Wakeup*> g_also_woken = nullptr;
// A stop signal that the process was started to ignore stays ignored: SIGHUP as nohup starts a program, SIGINT (and
// SIGQUIT, see install) as a shell without job control starts `cmd &`. SIGTERM is always caught: it is how a job
// scheduler or an operator asks any program to stop, and no common way of starting a program ignores it on purpose.
std::atomic<bool> g_ignored_at_start[std::size(kStopSignals)] = {};

constexpr bool may_stay_ignored(int signal) { return signal != SIGTERM; }

bool is_caught(int signal) {
  for (size_t i = 0; i < std::size(kStopSignals); ++i) {
    if (kStopSignals[i] == signal) return !g_ignored_at_start[i].load();
  }
  return false;
}

int64_t monotonic_ns() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void set_action(int signal, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Other threads' blocking calls go on; the main thread's wait ends through the wakeup.
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

/// Ends the process as the signal's default action does, once the commands that it runs are ended, which would
/// outlive it in groups of their own. The signal, blocked while its handler runs, comes as this returns.
void end_by_default_action(int signal) {
  utils::end_all_commands();
  // The first process of a pid namespace, as in a container without an init, takes no signal whose action is the
  // default one: it ends with the status that a shell reports for the signal.
  if (getpid() == 1) _exit(128 + signal);
  for (const int stop_signal : kStopSignals) {
    if (is_caught(stop_signal)) set_action(stop_signal, SIG_DFL);
  }
  set_action(signal, SIG_DFL);
  raise(signal);
}

// Only what is safe in a signal handler: clock_gettime, sigaction, an atomic, a write to an eventfd, kill, a wait
// that does not block and raise.
void on_stop_signal(int signal) {
  const int saved_errno = errno;
  const int64_t now = monotonic_ns();
  int64_t first = 0;
  if (g_requested_at_ns.compare_exchange_strong(first, now)) {
    g_requested = signal;
    g_wakeup.load()->wake();
    if (const x11::Wakeup* other = g_also_woken.load()) other->wake();
  } else if (now - first >= kOneRequestNs) {
    // A second request. From here on the default action answers, at once and whatever the program is doing.
    end_by_default_action(signal);
  }
  errno = saved_errno;
}

void on_quit(int signal) { end_by_default_action(signal); }

// Catching it, rather than ignoring it, lets programs that we start have the default action.
void on_broken_pipe(int) {}

}  // namespace

void install() {
  if (!g_wakeup) g_wakeup = new x11::Wakeup;
  set_action(SIGPIPE, on_broken_pipe);
  for (size_t i = 0; i < std::size(kStopSignals); ++i) {
    struct sigaction action = {};
    g_ignored_at_start[i] = may_stay_ignored(kStopSignals[i]) && sigaction(kStopSignals[i], nullptr, &action) == 0 &&
                            action.sa_handler == SIG_IGN;
  }
  for (const int signal : kStopSignals) {
    if (is_caught(signal)) set_action(signal, on_stop_signal);
  }
  // Started with SIGQUIT ignored, as a shell without job control starts `cmd &`, the process keeps it ignored.
  if (struct sigaction quit = {}; sigaction(SIGQUIT, nullptr, &quit) == 0 && quit.sa_handler != SIG_IGN) {
    set_action(SIGQUIT, on_quit);
  }
  // A supervisor that starts the program from a thread that blocks signals leaves them blocked: the threads that the
  // program starts from here on would never take them.
  sigset_t handled;
  sigemptyset(&handled);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) sigaddset(&handled, signal);
  pthread_sigmask(SIG_UNBLOCK, &handled, nullptr);
}

int requested() { return g_requested.load(); }

std::string notice() {
  const char* name = sigabbrev_np(requested());
  return utils::format("SIG%s: stopping as if the window were closed; a second signal ends the program at once.",
                       name ? name : "?");
}

const x11::Wakeup* wakeup() { return g_wakeup.load(); }

void also_wake(const x11::Wakeup* other) { g_also_woken = other; }

}  // namespace tvc::stop_signals
