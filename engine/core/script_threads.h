#pragma once

#include <list>
#include <string>

#include "core/runtime/thread.h"
#include "engine/core/types.h"

namespace tve {

class Core3D;
class SceneNodeScript;
class Script;
class Window3D;

/// Runs a script of the scene on request, at once or on a thread of its own. This is the only way in which ZOMBIE
/// scripts run. Safe on any thread.
class ScriptThreads {
 public:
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

 private:
  struct Run;

  void run_at_once(SceneNodeScript& node, Window3D* window) const;
  bool start_thread(const Script& script, Window3D& window, bool with_worker_window);
  template <typename Test>
  void join_if(Test test);

  Core3D& core_;
  tvc::ThreadLock lock_;
  std::list<Run> runs_;
};

}  // namespace tve
