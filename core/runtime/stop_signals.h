#pragma once

// How a program ends on a user's Ctrl+C (SIGINT), a job scheduler's SIGTERM or the SIGHUP of a terminal that closes:
// the first stops the run as closing its window does, so that what the run has made is written; a second ends the
// process at once.

#include <cstdint>
#include <string>

#include "core/runtime/x11.h"

namespace tvc::stop_signals {

/// Signals that come within this time of the first are one request with it. `timeout` sends SIGTERM to the program and
/// then to its process group, which holds the program, and under load the two can be milliseconds apart; a person who
/// asks twice does so seconds apart.
inline constexpr int64_t kOneRequestNs = 20'000'000;

/// Call once, early, from a program's main function; a library leaves the signals to its program. From then on:
/// - the first SIGINT, SIGTERM or SIGHUP is a request to stop, which `requested` answers and which wakes `wakeup()`;
///   a SIGHUP or SIGINT that the process was started to ignore stays ignored, as nohup starts a program (SIGHUP) and
///   a shell without job control starts a command run with `&` (SIGINT), but SIGTERM is caught however it started;
/// - a second one, of any of these kinds, `kOneRequestNs` or more after the first, ends the process as the signal's
///   default action does, and so does SIGQUIT, unless the process was started to ignore it; the commands that the
///   process runs are ended first (utils::end_all_commands). The first process of a pid namespace, which the system
///   does not end by a default action, exits with 128 and the signal's number instead;
/// - a write to a pipe or a socket whose reader has gone fails with EPIPE instead of ending the process;
/// - these signals are no longer blocked on the calling thread, whatever mask the process was started with.
/// The programs that the process starts begin with the default actions.
void install();

/// The signal that asked for the stop, or 0 while none has.
int requested();

/// For the log and the console, once a stop was requested: which signal, and what a second one does.
std::string notice();

/// Woken by the request; null before `install`. It lasts until the process ends.
const x11::Wakeup* wakeup();
/// Has the request also wake `other`, which must last until the process ends, for a thread that sleeps on a wakeup of
/// its own. One at a time; null for none. A thread that asks after the request looks at `requested` first.
void also_wake(const x11::Wakeup* other);

}  // namespace tvc::stop_signals
