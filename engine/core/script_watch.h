#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tve {

/// Watches over the scripts that windows run on their own threads, as `ScriptThreads` does over script threads. Once a
/// window is asked to stop, or the program is by a first stop signal, a script of the window's that has not
/// returned within `kTimeToReturn` is named in the log and its Lua code interrupted: it raises kDemoIsStopping at every
/// instruction, so that no pcall keeps it going, until it has returned; so do the coroutines that it is resuming.
/// Nothing is watched while no stop is asked for, and a run costs two uncontended locks.
class ScriptWatch {
 public:
  static constexpr std::chrono::milliseconds kTimeToReturn{1000};

  /// A window's part: what its thread is running. Lives as long as the window.
  class Window {
   public:
    explicit Window(const void* owner);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Whether a run of the window has been interrupted since the window was made.
    bool has_interrupted() const;

   private:
    friend class ScriptWatch;
    const void* const owner_;
    mutable std::mutex mutex_;
    std::uint64_t runs_ = 0;  // begun so far
    bool running_ = false;
    bool interrupted_ = false;
    bool has_interrupted_ = false;
    bool stop_asked_ = false;
    std::string name_;
    void* state_ = nullptr;  // the Lua state, or null for another language
    // Of the watching thread: the run that it saw last, and when.
    std::uint64_t seen_run_ = 0;
    std::chrono::steady_clock::time_point seen_at_;
  };

  /// A run of one script of the window, on the window's thread. Another within it is watched in its place.
  class Run {
   public:
    Run(Window& window, const char* name, void* lua_state);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

   private:
    friend class ScriptWatch;
    Window& window_;
    Run* const outer_;
    bool outer_running_;
    std::string outer_name_;
    void* outer_state_;
  };

  /// Asks the window whose part `owner` is to stop, or all windows for null. From any thread.
  static void ask_to_stop(const void* owner);
  /// Whether the calling thread's run has been interrupted.
  static bool is_interrupted();

 private:
  struct Interruption {
    Window* window;    // there while the watcher's lock holds it among the windows
    std::string name;  // the script's
    bool of_lua;
  };

  static void watch();
  /// Interrupts the Lua code of the window's run if it is marked for it. Under the watcher's lock.
  static void interrupt(Window& window);
  /// Interrupts the window's run when it is due, and notes it; tells when to look again, if there is a stop to watch.
  static std::optional<std::chrono::steady_clock::time_point> look_at(Window& window, bool all,
                                                                      std::chrono::steady_clock::time_point now,
                                                                      std::vector<Interruption>& interrupted);
};

}  // namespace tve
