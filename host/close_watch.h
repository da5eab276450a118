#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "core/runtime/x11.h"

namespace host {

/// Without render threads, the main thread both reads the main window's events and runs the window's INIT scripts
/// and frames, so that a script that does not return would keep the user's Escape and close from ever being seen.
/// While the main thread is held up in one of them, this looks on a thread of its own at the events that have come
/// for the window; when one asks for the window to be closed, `close` is called there, which should ask the scripts
/// to stop. The events stay where they are, for the main thread to handle once it is back.
class CloseWatch {
 public:
  /// How long the main thread may be held up before the events are looked at, and then how often.
  static constexpr int kLookEveryMs = 200;

  /// Watches `window` on `display`, the connection that gets its events, which must outlast this. `escape_closes` and
  /// `close` are called on the watching thread.
  CloseWatch(void* display, unsigned long window, std::function<bool()> escape_closes, std::function<void()> close);
  ~CloseWatch();
  CloseWatch(const CloseWatch&) = delete;
  CloseWatch& operator=(const CloseWatch&) = delete;

  /// While the main thread does what a script may hold up.
  class Busy {
   public:
    /// Watches nothing for a null watch.
    explicit Busy(CloseWatch* watch);
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    CloseWatch* const watch_;
  };

 private:
  void watch();

  void* const display_;
  const unsigned long window_;
  const std::function<bool()> escape_closes_;
  const std::function<void()> close_;
  /// Odd while the main thread is held, and one more at each change, so that the watcher knows a hold that lasts.
  std::atomic<std::uint64_t> holds_ = 0;
  std::atomic<bool> ending_ = false;
  tvc::x11::Wakeup wakeup_;
  std::thread thread_;
};

}  // namespace host
