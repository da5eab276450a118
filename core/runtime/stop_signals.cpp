#include "core/runtime/stop_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "core/runtime/text.h"

namespace tvc::stop_signals {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> g_requested = 0;
// Never destroyed: a signal may come while the process ends.
std::atomic<const x11::Wakeup*> g_wakeup = nullptr;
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

// Only what is safe in a signal handler: sigaction, an atomic, a write to an eventfd and raise.
void on_stop_signal(int signal) {
  const int saved_errno = errno;
  // From here on the default action answers, at once and whatever the program is doing.
  for (const int stop_signal : kStopSignals) {
    if (is_caught(stop_signal)) set_action(stop_signal, SIG_DFL);
  }
  int none = 0;
  if (g_requested.compare_exchange_strong(none, signal)) {
    g_wakeup.load()->wake();
  } else {
    // A second signal that another thread took while the first was handled. It waits, blocked, until this returns.
    raise(signal);
  }
  errno = saved_errno;
}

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
}

int requested() { return g_requested.load(); }

std::string notice() {
  const char* name = sigabbrev_np(requested());
  return utils::format("SIG%s: stopping as if the window were closed; a second signal ends the program at once.",
                       name ? name : "?");
}

const x11::Wakeup* wakeup() { return g_wakeup.load(); }

}  // namespace tvc::stop_signals
