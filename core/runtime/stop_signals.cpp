#include "core/runtime/stop_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "core/runtime/process.h"
#include "core/runtime/text.h"

namespace tvc::stop_signals {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> g_requested = 0;
// Never destroyed: a signal may come while the process ends.
std::atomic<const x11::Wakeup*> g_wakeup = nullptr;
std::atomic<const x11::Wakeup*> g_also_woken = nullptr;
// Started with SIGHUP ignored, as nohup starts a program, the process keeps it ignored.
std::atomic<bool> g_hangup_ignored = false;

bool is_caught(int signal) { return signal != SIGHUP || !g_hangup_ignored.load(); }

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
  set_action(signal, SIG_DFL);
  raise(signal);
}

// Only what is safe in a signal handler: sigaction, an atomic, a write to an eventfd, kill, a wait that does not block
// and raise.
void on_stop_signal(int signal) {
  const int saved_errno = errno;
  int none = 0;
  if (g_requested.compare_exchange_strong(none, signal)) {
    g_wakeup.load()->wake();
    if (const x11::Wakeup* other = g_also_woken.load()) other->wake();
  } else {
    // From here on the default action answers, at once and whatever the program is doing.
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
  struct sigaction hangup = {};
  g_hangup_ignored = sigaction(SIGHUP, nullptr, &hangup) == 0 && hangup.sa_handler == SIG_IGN;
  for (const int signal : kStopSignals) {
    if (is_caught(signal)) set_action(signal, on_stop_signal);
  }
  // Started with SIGQUIT ignored, as a shell without job control starts `cmd &`, the process keeps it ignored.
  if (struct sigaction quit = {}; sigaction(SIGQUIT, nullptr, &quit) == 0 && quit.sa_handler != SIG_IGN) {
    set_action(SIGQUIT, on_quit);
  }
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
