#pragma once

// How a program ends on a user's Ctrl+C (SIGINT), a job scheduler's SIGTERM or the SIGHUP of a terminal that closes:
// the first stops the run as closing its window does, so that what the run has made is written; a second ends the
// process at once.

#include <string>

#include "core/runtime/x11.h"

namespace tvc::stop_signals {

/// Call once, early, from a program's main function; a library leaves the signals to its program. From then on:
/// - the first SIGINT, SIGTERM or SIGHUP is a request to stop, which `requested` answers and which wakes `wakeup()`;
///   a SIGHUP that the process was started to ignore, as by nohup, stays ignored;
/// - a second one, of either kind, ends the process as the signal's default action does;
/// - a write to a pipe or a socket whose reader has gone fails with EPIPE instead of ending the process.
/// The programs that the process starts begin with the default actions.
void install();

/// The signal that asked for the stop, or 0 while none has.
int requested();

/// For the log and the console, once a stop was requested: which signal, and what a second one does.
std::string notice();

/// Woken by the request; null before `install`. It lasts until the process ends.
const x11::Wakeup* wakeup();

}  // namespace tvc::stop_signals
