#include "engine/core/script_watch.h"

#include <sys/socket.h>

#include <algorithm>
#include <climits>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/runtime/process.h"
#include "core/runtime/stop_signals.h"
#include "core/runtime/x11.h"
#include "engine/core/kmod_script.h"
#include "engine/core/script_threads.h"
#include "engine/core/utils.h"

namespace tve {
namespace {

using Clock = std::chrono::steady_clock;

/// The watching thread runs while there are windows. Its lock comes before theirs.
struct Watcher {
  std::mutex mutex;
  std::vector<ScriptWatch::Window*> windows;
  bool all_asked = false;
  std::optional<std::chrono::steady_clock::time_point> all_asked_at;
  bool ending = false;
  /// Held while the last step is taken, so that a run cannot end and take it away meanwhile. Comes after `mutex`.
  std::mutex step_mutex;
  ScriptWatch::LastStep last_step;
  /// The commands that windows' scripts have started and left running.
  struct OpenCommand {
    std::uint64_t ticket;
    const ScriptWatch::Window* window;
    int target;
  };
  std::vector<OpenCommand> open_commands;
  std::uint64_t last_ticket = 0;
  tvc::x11::Wakeup wakeup;
  std::thread thread;
};

Watcher& watcher() {
  // Never destroyed: windows may end while the process does, and a signal may come then.
  static auto* const instance = [] {
    auto* const made = new Watcher;
    tvc::stop_signals::also_wake(&made->wakeup);
    return made;
  }();
  return *instance;
}

thread_local ScriptWatch::Run* current_run = nullptr;

/// Ends the waits of the socket library on them, which go on through signals; the sockets stay open.
void shut_down(const std::vector<int>& sockets) {
  for (const int socket : sockets) shutdown(socket, SHUT_RDWR);
}

}  // namespace

ScriptWatch::Window::Window(const void* owner) : owner_(owner) {
  Watcher& w = watcher();
  const std::scoped_lock lock(w.mutex);
  w.windows.push_back(this);
  if (w.windows.size() > 1) return;
  w.ending = false;
  try {
    w.thread = std::thread(&ScriptWatch::watch);
  } catch (const std::system_error& error) {
    Utils::tracef_error("unable to start the thread that watches the windows' scripts (%s).", error.what());
  }
}

ScriptWatch::Window::~Window() {
  Watcher& w = watcher();
  std::thread ended;
  {
    const std::scoped_lock lock(w.mutex);
    std::erase(w.windows, this);
    std::erase_if(w.open_commands, [this](const Watcher::OpenCommand& command) { return command.window == this; });
    if (!w.windows.empty()) return;
    w.ending = true;
    w.all_asked = false;
    w.all_asked_at.reset();
    ended = std::move(w.thread);
  }
  w.wakeup.wake();
  if (ended.joinable()) ended.join();
}

bool ScriptWatch::Window::has_interrupted() const {
  const std::scoped_lock lock(mutex_);
  return has_interrupted_;
}

ScriptWatch::Run::Run(Window& window, const char* name, void* lua_state, bool clean_up)
    : window_(window), outer_(std::exchange(current_run, this)) {
  bool begins_clean_up = false;
  {
    const std::scoped_lock lock(window.mutex_);
    outer_running_ = window.running_;
    outer_state_ = window.state_;
    outer_clean_up_ = window.clean_up_;
    outer_in_command_ = std::exchange(window.in_command_, false);
    outer_started_at_ = window.started_at_;
    if (outer_running_) outer_name_ = window.name_;
    ++window.runs_;
    window.running_ = true;
    window.name_.assign(name ? name : "");
    window.state_ = lua_state;
    begins_clean_up = clean_up && !window.clean_up_;
    if (begins_clean_up) {
      window.clean_up_ = true;
      window.started_at_ = Clock::now();
    }
  }
  // The watcher may sleep for as long as no stop is asked for.
  if (begins_clean_up) watcher().wakeup.wake();
}

ScriptWatch::Run::~Run() {
  {
    const std::scoped_lock lock(window_.mutex_);
    if (std::exchange(window_.interrupted_, false)) {
      window_.given_up_ = false;
      window_.interruption_ = std::stop_source();
      if (window_.state_) resume_lua_state(window_.state_);
    }
    window_.running_ = outer_running_;
    window_.state_ = outer_state_;
    window_.clean_up_ = outer_clean_up_;
    window_.in_command_ = outer_in_command_;
    window_.started_at_ = outer_started_at_;
    if (outer_running_) window_.name_ = std::move(outer_name_);
  }
  current_run = outer_;
}

ScriptWatch::Within::Within(const char* name, void* lua_state) {
  if (current_run) run_.emplace(current_run->window_, name, lua_state);
}

ScriptWatch::Command::Command() : run_(current_run) {
  if (!run_) return;
  const std::scoped_lock lock(run_->window_.mutex_);
  run_->window_.in_command_ = true;
}

ScriptWatch::Command::~Command() {
  if (!run_) return;
  const std::scoped_lock lock(run_->window_.mutex_);
  run_->window_.in_command_ = false;
  run_->window_.command_ended_ = false;
  run_->window_.interrupted_at_ = Clock::now();
}

int ScriptWatch::Command::run(const char* command) {
  if (!run_) return ScriptThreads::run_command(command);
  Window& window = run_->window_;
  return tvc::utils::run_shell_command(command, [&window, command](int process) {
    const std::scoped_lock lock(window.mutex_);
    // Its shell has ended since it was sent SIGTERM: what took none would run on for as long as the program does.
    if (process == 0 && window.command_ended_) tvc::utils::kill_what_a_command_left(window.command_process_);
    window.command_process_ = process;
    try {
      window.command_line_ = process != 0 ? command : "";
    } catch (const std::bad_alloc&) {
      // The log then tells of the run as of one stuck elsewhere.
      window.command_line_.clear();
    }
  });
}

ScriptWatch::SocketWait::SocketWait(std::span<const int> sockets) : run_(current_run) {
  if (!run_) return;
  Window& window = run_->window_;
  const std::scoped_lock lock(window.mutex_);
  try {
    window.sockets_.assign(sockets.begin(), sockets.end());
  } catch (const std::bad_alloc&) {
    // Left to the last step, as the library's own wait would be.
    window.sockets_.clear();
  }
  if (window.interrupted_) shut_down(window.sockets_);
}

ScriptWatch::SocketWait::~SocketWait() {
  if (!run_) return;
  // Under the lock, so that the sockets are shut down only while the call keeps them open.
  const std::scoped_lock lock(run_->window_.mutex_);
  run_->window_.sockets_.clear();
}

bool ScriptWatch::in_run() { return current_run != nullptr; }

std::uint64_t ScriptWatch::watch_open_command(int target) {
  if (!current_run) return 0;
  Watcher& w = watcher();
  Window& window = current_run->window_;
  const std::scoped_lock lock(w.mutex);
  const std::scoped_lock window_lock(window.mutex_);
  if (window.interrupted_) tvc::utils::ask_command_to_end(target);
  try {
    w.open_commands.push_back({w.last_ticket + 1, &window, target});
  } catch (const std::bad_alloc&) {
    // Left to the last step, which kills it.
    return 0;
  }
  return ++w.last_ticket;
}

void ScriptWatch::forget_open_command(std::uint64_t ticket) {
  if (ticket == 0) return;
  Watcher& w = watcher();
  const std::scoped_lock lock(w.mutex);
  std::erase_if(w.open_commands, [ticket](const Watcher::OpenCommand& command) { return command.ticket == ticket; });
}

void ScriptWatch::set_last_step(LastStep step) {
  Watcher& w = watcher();
  const std::scoped_lock lock(w.step_mutex);
  w.last_step = std::move(step);
}

template <typename ForAll, typename ForWindow>
void ScriptWatch::change_windows(const void* owner, ForAll for_all, ForWindow for_window) {
  Watcher& w = watcher();
  {
    const std::scoped_lock lock(w.mutex);
    if (!owner) for_all(w);
    for (Window* window : w.windows) {
      if (window->owner_ != owner) continue;
      const std::scoped_lock window_lock(window->mutex_);
      for_window(*window);
    }
  }
  // It may sleep past what has changed.
  w.wakeup.wake();
}

void ScriptWatch::ask_to_stop(const void* owner) {
  change_windows(
      owner, [](auto& w) { w.all_asked = true; }, [](Window& window) { window.stop_asked_ = true; });
}

void ScriptWatch::ask_to_stop_at(const void* owner, std::optional<Clock::time_point> when) {
  change_windows(
      owner, [&](auto& w) { w.all_asked_at = when; }, [&](Window& window) { window.stop_at_ = when; });
}

bool ScriptWatch::is_interrupted() {
  if (!current_run) return false;
  const std::scoped_lock lock(current_run->window_.mutex_);
  return current_run->window_.interrupted_;
}

std::stop_token ScriptWatch::interruption() {
  if (!current_run) return {};
  const std::scoped_lock lock(current_run->window_.mutex_);
  return current_run->window_.interruption_.get_token();
}

bool ScriptWatch::sleep(std::chrono::nanoseconds time) {
  if (!current_run) {
    std::this_thread::sleep_for(time);
    return true;
  }
  Window& window = current_run->window_;
  std::unique_lock lock(window.mutex_);
  return !window.interrupted_now_.wait_for(lock, time, [&] { return window.interrupted_; });
}

std::string ScriptWatch::what_ends(const Interruption& run) {
  std::vector<const char*> ends;
  if (run.of_lua) ends.push_back("its Lua code is interrupted");
  if (run.in_command) ends.push_back("the command that it waits for is sent SIGTERM");
  if (run.in_socket_wait) ends.push_back("the sockets that it waits on are shut down");
  if (run.open_commands) ends.push_back("the commands that the window's scripts have left running are sent SIGTERM");
  std::string text;
  for (std::size_t i = 0; i < ends.size(); ++i) {
    text += i == 0 ? ", " : i + 1 == ends.size() ? " and " : ", ";
    text += ends[i];
  }
  return text;
}

void ScriptWatch::watch() {
  Watcher& w = watcher();
  std::unique_lock lock(w.mutex);
  while (!w.ending) {
    const Clock::time_point now = Clock::now();
    if (w.all_asked_at && now >= *w.all_asked_at) {
      w.all_asked = true;
      w.all_asked_at.reset();
    }
    const bool all = w.all_asked || tvc::stop_signals::requested() != 0;
    constexpr Clock::time_point kNever = Clock::time_point::max();
    Clock::time_point next_look = all ? kNever : w.all_asked_at.value_or(kNever);
    Findings found;
    for (Window* window : w.windows) {
      next_look = std::min(next_look, look_at(*window, all, now, found).value_or(kNever));
    }
    lock.unlock();
    // Named before it is interrupted, so that the log tells of it before the script's own end.
    for (const Interruption& run : found.interrupted) {
      const std::string ends = what_ends(run);
      if (run.command_is_late) {
        Utils::tracef_warning("script %s has started a command since it was interrupted: the command is sent SIGTERM.",
                              run.name.c_str());
      } else if (run.clean_up) {
        Utils::tracef_warning("script %s has not returned within the %lld seconds that a TERMINATE script has%s.",
                              run.name.c_str(), static_cast<long long>(kTimeToCleanUp.count() / 1000), ends.c_str());
      } else {
        Utils::tracef_warning("script %s has not returned since the demo was asked to stop%s.", run.name.c_str(),
                              ends.c_str());
      }
    }
    lock.lock();
    for (const Interruption& run : found.interrupted) {
      if (std::ranges::count(w.windows, run.window) > 0) interrupt(*run.window);
    }
    lock.unlock();
    if (!found.lost.empty()) {
      const std::scoped_lock step_lock(w.step_mutex);
      for (const Lost& run : found.lost) {
        const char* const lost = w.last_step ? " The program ends without it, and so the TERMINATE scripts that have "
                                               "not run yet are lost, and so is what files that scripts left open "
                                               "hold unwritten."
                                             : "";
        if (run.command_line.empty()) {
          Utils::tracef_error(
              "script %s has not returned since it was interrupted: it is stuck where no interruption reaches.%s",
              run.name.c_str(), lost);
        } else {
          Utils::tracef_error(
              "script %s has not returned since it was interrupted: it waits for the command \"%s\", which SIGTERM "
              "has not ended, and which is killed.%s",
              run.name.c_str(), run.command_line.c_str(), lost);
        }
      }
      if (w.last_step) w.last_step();
    }
    const int timeout_ms = next_look == kNever
                               ? -1
                               : static_cast<int>(std::min<std::chrono::milliseconds::rep>(
                                     std::chrono::ceil<std::chrono::milliseconds>(next_look - now).count(), INT_MAX));
    tvc::x11::wait_for_event(nullptr, timeout_ms, &w.wakeup);
    lock.lock();
  }
}

std::optional<std::chrono::steady_clock::time_point> ScriptWatch::look_at(Window& window, bool all,
                                                                          Clock::time_point now, Findings& found) {
  const std::scoped_lock lock(window.mutex_);
  if (window.stop_at_ && now >= *window.stop_at_) {
    window.stop_asked_ = true;
    window.stop_at_.reset();
  }
  if (!all && !window.stop_asked_ && !window.clean_up_) return window.stop_at_;
  // A script that begins later is looked at within a second and a half.
  if (!window.running_) return now + kTimeToReturn / 2;
  if (window.interrupted_) {
    if (window.given_up_) return now + kTimeToReturn / 2;
    if (window.in_command_ && !window.command_ended_) {
      // Between its start and its shell's, or since its shell has ended, there is nothing to end.
      if (window.command_process_ != 0) {
        found.interrupted.push_back({&window, window.name_, false, window.clean_up_, true, true, false, false});
      }
      return now + kTimeToReturn / 2;
    }
    const Clock::time_point lost_at = window.interrupted_at_ + kTimeToUnwind;
    if (now < lost_at) return lost_at;
    window.given_up_ = true;
    const bool in_command = window.in_command_ && window.command_ended_ && window.command_process_ != 0;
    found.lost.push_back({window.name_, in_command ? window.command_line_ : std::string()});
    return now + kTimeToReturn / 2;
  }
  if (window.clean_up_) {
    // Whatever ended the run, and however long ago.
    if (now - window.started_at_ < kTimeToCleanUp) return window.started_at_ + kTimeToCleanUp;
  } else {
    if (window.seen_run_ != window.runs_) {
      window.seen_run_ = window.runs_;
      window.seen_at_ = now;
    }
    if (now - window.seen_at_ < kTimeToReturn) return window.seen_at_ + kTimeToReturn;
  }
  window.interrupted_ = window.has_interrupted_ = true;
  window.interrupted_at_ = now;
  const bool in_command = window.in_command_ && window.command_process_ != 0;
  const bool open_commands = std::ranges::any_of(
      watcher().open_commands, [&](const Watcher::OpenCommand& command) { return command.window == &window; });
  found.interrupted.push_back({&window, window.name_, window.state_ != nullptr, window.clean_up_, in_command, false,
                               !window.sockets_.empty(), open_commands});
  return now + kTimeToUnwind;
}

void ScriptWatch::interrupt(Window& window) {
  const std::scoped_lock lock(window.mutex_);
  // Unless the run has returned since.
  if (!window.interrupted_) return;
  if (window.state_) interrupt_lua_state(window.state_);
  window.interrupted_now_.notify_all();
  // Its waits take only their own condition's lock.
  window.interruption_.request_stop();
  shut_down(window.sockets_);
  // Under the watcher's lock, which their end takes before their targets name other processes.
  for (const Watcher::OpenCommand& command : watcher().open_commands) {
    if (command.window == &window) tvc::utils::ask_command_to_end(command.target);
  }
  // The target names the command until it has told its end, under this lock.
  if (window.in_command_ && window.command_process_ != 0 && !window.command_ended_) {
    tvc::utils::ask_command_to_end(window.command_process_);
    window.command_ended_ = true;
    window.interrupted_at_ = Clock::now();
  }
}

}  // namespace tve
