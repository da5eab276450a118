#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace tve {

/// Watches over the scripts that windows run on their own threads, as `ScriptThreads` does over script threads. Once a
/// window is asked to stop, or the program is by a first stop signal, a script of the window's that has not
/// returned within `kTimeToReturn` is named in the log and its Lua code interrupted: it raises kDemoIsStopping at every
/// instruction, so that no pcall keeps it going, until it has returned; so do the coroutines that it is resuming.
/// A clean-up script (TERMINATE) is not held to that: it has `kTimeToCleanUp` from its own start, whatever ended the
/// run, and is interrupted once that is over.
///
/// Code can be stuck where no interruption reaches it: in a long call to C, in Lua that runs with hooks off (a message
/// handler, a finaliser), in a write that never ends. A run that has not returned `kTimeToUnwind` after its
/// interruption, the time that a script thread has before it is left behind, is named in the log as lost, and the
/// program's last step is taken on the watching thread: it writes what the run's end would have, and ends the process.
/// A command that the run waits for (`Command`) when it is interrupted is sent SIGTERM, with all that it has started,
/// and the run has its time to unwind from the command's end; one that SIGTERM does not end in that time is given up
/// as code that no interruption reaches, and the command is killed as the last step ends the process. So are the
/// commands that the window's scripts have started and left running (`watch_open_command`), and the sockets on which
/// the run waits in the socket library (`SocketWait`) are shut down, which ends a wait there as no signal does.
///
/// A stop can also be asked for ahead, at a time: that of a run's limit, which a frame that does not return would
/// otherwise keep the run from seeing.
///
/// Nothing is watched while no stop is asked for and no clean-up runs, and a run costs two uncontended locks.
class ScriptWatch {
 public:
  static constexpr std::chrono::milliseconds kTimeToReturn{1000};
  static constexpr std::chrono::milliseconds kTimeToCleanUp{5000};
  static constexpr std::chrono::milliseconds kTimeToUnwind{1500};

  /// What the program does when a window's script cannot be stopped: it should write what its end writes and end the
  /// process, since the thread that runs the script never comes back. It may return when the program is ending
  /// anyway. Called on the watching thread, holding only the lock that set_last_step() takes.
  using LastStep = std::function<void()>;
  /// Sets the program's last step; an empty one leaves the program waiting for the script. From any thread, and never
  /// while that thread holds what the step takes. Once it returns, the step that it replaced is not running and is
  /// never called again.
  static void set_last_step(LastStep step);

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
    std::condition_variable interrupted_now_;  // wakes a run that sleeps
    std::stop_source interruption_;            // requested when the run is interrupted, for its other waits
    std::uint64_t runs_ = 0;                   // begun so far
    bool running_ = false;
    bool interrupted_ = false;
    bool has_interrupted_ = false;
    bool stop_asked_ = false;
    std::optional<std::chrono::steady_clock::time_point> stop_at_;  // when a stop is asked for, unless it already is
    bool clean_up_ = false;                                         // the run is a clean-up's, with a time of its own
    bool given_up_ = false;                                         // the last step was taken for a run of it
    bool in_command_ = false;                                       // the run waits for a command
    int command_process_ = 0;                               // what kill() takes to end the command, while it runs
    bool command_ended_ = false;                            // SIGTERM has been sent to it
    std::string command_line_;                              // of the command, while the run waits for it
    std::chrono::steady_clock::time_point started_at_;      // of a clean-up's run
    std::chrono::steady_clock::time_point interrupted_at_;  // of the interrupted run
    std::vector<int> sockets_;                              // on which the run waits
    std::string name_;
    void* state_ = nullptr;  // the Lua state, or null for another language
    // Of the watching thread: the run that it saw last, and when.
    std::uint64_t seen_run_ = 0;
    std::chrono::steady_clock::time_point seen_at_;
  };

  /// A run of one script of the window, on the window's thread. Another within it is watched in its place, and is a
  /// clean-up's when that one is.
  class Run {
   public:
    Run(Window& window, const char* name, void* lua_state, bool clean_up = false);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

   private:
    friend class ScriptWatch;
    Window& window_;
    Run* const outer_;
    bool outer_running_;
    bool outer_clean_up_;
    bool outer_in_command_;
    std::chrono::steady_clock::time_point outer_started_at_;
    std::string outer_name_;
    void* outer_state_;
  };

  /// A run of another Lua state within the calling thread's run, such as that of a script called by name in a state of
  /// its own: watched in the outer run's place, as a Run within it. Nothing is watched outside a run.
  class Within {
   public:
    Within(const char* name, void* lua_state);
    Within(const Within&) = delete;
    Within& operator=(const Within&) = delete;

   private:
    std::optional<Run> run_;
  };

  /// While the calling thread's run waits for a command that it started: the run is not given up for that time, and
  /// has its time to return from when it ends.
  class Command {
   public:
    Command();
    ~Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    /// Runs a command line as tvc::utils::run_shell_command does, so that an interruption of the run ends it.
    int run(const char* command);

   private:
    Run* const run_;
  };

  /// While the calling thread's run waits in a call of the socket library on these sockets, which the call keeps open
  /// meanwhile: an interruption of the run shuts them down, at once when it has come already, so that the call
  /// returns. Outside a run nothing is watched.
  class SocketWait {
   public:
    explicit SocketWait(std::span<const int> sockets);
    ~SocketWait();
    SocketWait(const SocketWait&) = delete;
    SocketWait& operator=(const SocketWait&) = delete;

   private:
    Run* const run_;
  };

  /// Whether the calling thread runs a window's script.
  static bool in_run();
  /// Watches a command that the calling thread's run has started and left running, as io.popen does, until it is
  /// forgotten: an interruption of any run of the window sends it SIGTERM with all that it has started, at once when
  /// this run has been interrupted already. `target` is what kill() takes to end it. Returns what forgets it, 0 outside
  /// a run.
  static std::uint64_t watch_open_command(int target);
  /// From any thread, before the target can name another process; nothing for 0 or after the window's end.
  static void forget_open_command(std::uint64_t ticket);

  /// Asks the window whose part `owner` is to stop, or all windows for null. From any thread.
  static void ask_to_stop(const void* owner);
  /// The same at `when`, which replaces the time given before; none takes it back. A stop once asked for stays. The
  /// time for all windows lasts while there are windows.
  static void ask_to_stop_at(const void* owner, std::optional<std::chrono::steady_clock::time_point> when);
  /// Whether the calling thread's run has been interrupted.
  static bool is_interrupted();
  /// Sleeps for that time, or until the calling thread's run is interrupted: false then. Outside a run, for the whole
  /// time.
  static bool sleep(std::chrono::nanoseconds time);
  /// Requested when the calling thread's run is interrupted, at once if it has been; outside a run, never.
  static std::stop_token interruption();

 private:
  struct Interruption {
    Window* window;    // there while the watcher's lock holds it among the windows
    std::string name;  // the script's
    bool of_lua;
    bool clean_up;
    bool in_command;       // the run waits for a command, which is sent SIGTERM
    bool command_is_late;  // which the run started after its interruption
    bool in_socket_wait;   // the sockets on which the run waits are shut down
    bool open_commands;    // the commands that the window's scripts have left running are sent SIGTERM
  };

  /// A run that does not come back from its interruption.
  struct Lost {
    std::string name;
    std::string command_line;  // of a command that it waits for, which SIGTERM has not ended; else empty
  };

  /// What the watcher found when it looked at the windows.
  struct Findings {
    std::vector<Interruption> interrupted;
    std::vector<Lost> lost;
  };

  /// Changes, under their locks, what is asked of the windows of `owner`, and of all for null; wakes the watcher.
  template <typename ForAll, typename ForWindow>
  static void change_windows(const void* owner, ForAll for_all, ForWindow for_window);
  static void watch();
  /// What the interruption ends, for its line: empty, or beginning with a comma.
  static std::string what_ends(const Interruption& run);
  /// Interrupts the Lua code of the window's run if it is marked for it, and ends what it waits for. Under the
  /// watcher's lock.
  static void interrupt(Window& window);
  /// Interrupts the window's run when it is due, or gives up on it, and notes it; tells when to look again, if there
  /// is a stop or a clean-up to watch.
  static std::optional<std::chrono::steady_clock::time_point> look_at(Window& window, bool all,
                                                                      std::chrono::steady_clock::time_point now,
                                                                      Findings& findings);
};

}  // namespace tve
