#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/runtime/thread.h"

namespace tve {

class Window3D;

/// While it lives, window id 0 names this window on the calling thread. The engine sets one around everything that
/// runs a window's scripts, so that they find their own window also when one thread drives several.
class CurrentWindow {
 public:
  explicit CurrentWindow(Window3D* window);
  ~CurrentWindow();
  CurrentWindow(const CurrentWindow&) = delete;
  CurrentWindow& operator=(const CurrentWindow&) = delete;

  /// The window that the innermost one on the calling thread names, or null. Every host function asks, so it is
  /// inline: the library comes with the program, never by dlopen, and its thread variables can sit in the block
  /// that each thread starts with, reached without a call.
  static Window3D* get() { return current_.load(std::memory_order_relaxed); }

  /// The calling thread's record of its window, through which another thread may take it away: for a script thread
  /// that is left behind, whose later calls then find no window of their own. Valid while the thread lives.
  static std::atomic<Window3D*>& of_this_thread() { return current_; }

 private:
  // Atomic only for the thread that takes it away; read with no order, it costs what a plain pointer does.
  [[gnu::tls_model("initial-exec")]] static thread_local constinit std::atomic<Window3D*> current_;
  Window3D* previous_;
};

/// Owns the engine's windows, in the order of their creation. Every operation is safe on any thread; a window that
/// was found stays valid until it is killed.
class WindowRegistry {
 public:
  static constexpr size_t kMaxWindows = 16;
  static constexpr int kNoServerWindow = -1;

  WindowRegistry();
  ~WindowRegistry();

  /// The window with this id, or null. Id 0 names the window whose scripts the calling thread is running; outside
  /// scripts, the main window while it is the only one, and otherwise the calling thread's window. Asking for the
  /// same id again takes no lock.
  Window3D* get_win3d(int id) const;

  /// The window made for this native window handle.
  Window3D* get_win3d_from_handle(const void* display, const void* window) const;

  /// The window that the calling thread renders.
  Window3D* get_win3d_from_cur_thread() const;

  /// The oldest worker window, or the oldest ordinary one.
  Window3D* get_first_win3d(bool worker) const;

  /// The newest window that is not a worker.
  Window3D* get_last_win3d() const;

  /// Calls `visit` for every window. It must not use the registry.
  void for_each(const std::function<void(Window3D&)>& visit) const;

  /// Takes the window over; an ordinary one becomes the main window when there is none. Answers 0, and leaves the
  /// window with the caller, when the registry is full.
  int add_win3d(std::unique_ptr<Window3D>& window);

  /// Hands a window back to the caller; null when it is not registered.
  std::unique_ptr<Window3D> remove_win3d(Window3D* window);

  /// Chooses the window whose renderer cleans up the scene. An unknown id answers 0 and changes nothing.
  int set_server_window3d(int id);
  Window3D* get_server_window3d() const { return server_; }

 private:
  Window3D* resolve(int id) const;

  mutable tvc::ThreadLock lock_;
  std::vector<std::unique_ptr<Window3D>> windows_;
  Window3D* main_ = nullptr;
  std::atomic<Window3D*> server_ = nullptr;
  std::atomic<uint64_t> revision_;  ///< Changes with the set of windows; no two registries share a value.
};

}  // namespace tve
