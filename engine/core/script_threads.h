#pragma once

#include <chrono>
#include <cstdint>
#include <list>
#include <set>
#include <stop_token>
#include <string>

#include "core/runtime/thread.h"
#include "engine/core/types.h"

namespace tve {

class Core3D;
class SceneNodeScript;
class Script;
class Window3D;

/// What a script thread's Lua code raises when the demo stops.
inline constexpr const char* kDemoIsStopping = "the demo is stopping";

/// Runs a script of the scene on request, at once or on a thread of its own. This is the only way in which ZOMBIE
/// scripts run. Safe on any thread.
///
/// Whoever ends a window or the engine waits for its script threads, and names them in the log. A thread learns that
/// the demo is stopping from `sleep`, which then ends at once. Lua code that has not returned after
/// `kTimeToReturn` is interrupted: it raises kDemoIsStopping at every instruction. A thread that is still in a call
/// to the host after `kTimeToUnwind` more is left behind: it never again runs a script, and what it ran in stays.
class ScriptThreads {
 public:
  static constexpr std::chrono::milliseconds kTimeToReturn{1500};
  static constexpr std::chrono::milliseconds kTimeToUnwind{1500};

  /// What a script thread shares with whoever stops it.
  class Stop;

  explicit ScriptThreads(Core3D& core);
  ~ScriptThreads();

  /// Runs the first script with this name (127 characters count).
  ///
  /// At once, a Lua script runs in the master state of `window`, or in a fresh state when it asks for one or when a
  /// script thread is the caller. On a new thread it always gets a fresh state; `with_worker_window` also gives it a
  /// rendering context that shares the objects of the window's.
  ///
  /// False when there is no such script or the thread cannot be started. The script's own result is not reported.
  bool execute_script(const char* name, Window3D* window, bool on_new_thread, bool with_worker_window);

  /// Runs a text at once. Lua runs among the globals of the calling thread's script when that has a state of its own,
  /// else in the window's master state. False when it fails, and when the window has no module for the language.
  static bool execute_text(Window3D& window, SCRIPT_LANGUAGE language, const std::string& text);

  /// Waits for the threads that were started for a window.
  void join_threads_of(const Window3D& window);

  /// Waits for all threads, those that they start meanwhile included.
  bool cleanup_aux_threads();

  /// The longest sleep: a clock's deadline has room for a few centuries.
  static constexpr std::chrono::hours kLongestSleep{24 * 365 * 100};
  /// Sleeps that long, at most kLongestSleep, after a yield. On a script thread the sleep ends when the demo stops,
  /// and in a window's script when its run is interrupted; false then.
  static bool sleep(std::chrono::nanoseconds time);
  /// What ends another wait of the calling thread as `sleep` is ended: a stop requested when its demo stops, on a
  /// script thread, or when its run is interrupted, in a window's script; elsewhere one that is never requested.
  static std::stop_token wait_token();
  /// Whether the calling thread is a script thread whose demo is stopping.
  static bool is_stopping();
  /// Never returns on a script thread that has been left behind.
  static void stay_if_left_behind();

  /// Runs a command line as tvc::utils::run_shell_command does. On a script thread the thread's interruption sends it
  /// SIGTERM, with all that it has started, so that the call returns.
  static int run_command(const char* command);
  /// On a script thread, has its interruption send SIGTERM to a command that it has started and left running, as
  /// io.popen does, at once when the thread has been interrupted already; `target` is what kill() takes to end it, and
  /// `command` its line, which the log names if it holds the thread. False elsewhere, where nothing is watched.
  static bool watch_open_command(int target, const char* command = nullptr);
  /// On the thread that watched it, before the target can name another process.
  static void forget_open_command(int target);

 private:
  struct Run;

  void run_at_once(SceneNodeScript& node, Window3D* window) const;
  bool start_thread(const Script& script, Window3D& window, bool with_worker_window);
  /// Waits for the threads that end anyway, and for no other.
  void join_finished();
  /// Stops the threads that pass the test, one batch after another, until none is left.
  template <typename Test>
  void stop_if(Test test);
  void stop(std::list<Run>& runs);

  Core3D& core_;
  tvc::ThreadLock lock_;
  std::list<Run> runs_;
  tvc::ThreadLock unknown_lock_;
  std::set<std::string> unknown_names_;  ///< asked for and not found, each told once
};

}  // namespace tve
