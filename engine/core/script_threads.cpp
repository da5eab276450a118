#include "engine/core/script_threads.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/runtime/process.h"
#include "engine/core/core3d.h"
#include "engine/core/kmod_script.h"
#include "engine/core/run_points.h"
#include "engine/core/scene_data.h"
#include "engine/core/script_watch.h"
#include "engine/core/utils.h"
#include "engine/core/window3d.h"
#include "engine/core/window_registry.h"

namespace tve {

/// What a script thread shares with whoever stops it. The thread can be left behind only while it runs a script and
/// is in none of the engine's sections that running one on the thread involves; from then on it touches nothing of
/// the engine.
class ScriptThreads::Stop {
 public:
  using Clock = std::chrono::steady_clock;

  // --- On the script thread

  /// False, at once or when it comes, once the stop is asked for.
  bool sleep(std::chrono::nanoseconds duration) {
    std::unique_lock lock(mutex_);
    return !changed_.wait_for(lock, duration, [&] { return asked_; });
  }

  bool is_asked() const {
    const std::scoped_lock lock(mutex_);
    return asked_;
  }

  std::stop_token asked_token() const { return asked_source_.get_token(); }

  bool is_left_behind() const { return left_behind_.load(); }

  /// For a thread that is left behind: never returns.
  [[noreturn]] void stay() {
    {
      const std::scoped_lock lock(mutex_);
      stays_ = true;
    }
    changed_.notify_all();
    for (;;) pause();
  }

  /// Begins a section in the engine; false when the thread has been left behind.
  bool enter_engine() {
    const std::scoped_lock lock(mutex_);
    if (left_behind_) return false;
    ++busy_;
    return true;
  }

  void leave_engine() {
    {
      const std::scoped_lock lock(mutex_);
      --busy_;
    }
    changed_.notify_all();
  }

  /// A state that the thread's Lua code runs in, until `remove_state`.
  void add_state(KmodScript& module, void* state) {
    const std::scoped_lock lock(mutex_);
    states_.emplace_back(&module, state);
    if (interrupted_) interrupt_lua_state(state);
  }

  /// A command that the thread waits for or has left running, until `remove_command`; false when there is no room
  /// for it, which leaves it to the end of the process.
  bool add_command(int target, const char* line, bool waited_for) {
    const std::scoped_lock lock(mutex_);
    try {
      commands_.push_back({target, line ? line : "", waited_for});
    } catch (const std::bad_alloc&) {
      return false;
    }
    if (interrupted_) tvc::utils::ask_command_to_end(target);
    return true;
  }

  /// Once the command's shell has ended, before it is given back.
  void remove_command(int target) {
    const std::scoped_lock lock(mutex_);
    if (const auto found = std::ranges::find(commands_, target, &Command::target); found != commands_.end()) {
      commands_.erase(found);
    }
    // What took no SIGTERM would run on for as long as the program does.
    if (interrupted_) tvc::utils::kill_what_a_command_left(target);
  }

  void remove_state(void* state) {
    const std::scoped_lock lock(mutex_);
    std::erase_if(states_, [&](const auto& entry) { return entry.second == state; });
  }

  /// Where the thread keeps its window, which a thread left behind loses.
  void set_window_record(std::atomic<Window3D*>* record) {
    const std::scoped_lock lock(mutex_);
    window_record_ = record;
  }

  void set_worker(Window3D* worker) {
    const std::scoped_lock lock(mutex_);
    worker_ = worker;
  }

  /// Runs the script, from within a section in the engine that it leaves meanwhile; false when the thread has been
  /// left behind by the end.
  bool run(KmodScript& module, Script& script) {
    {
      const std::scoped_lock lock(mutex_);
      ++scripts_;
      --busy_;
    }
    changed_.notify_all();
    module.execute_script(&script, false);
    const std::scoped_lock lock(mutex_);
    if (left_behind_) return false;
    ++busy_;
    --scripts_;
    return true;
  }

  void finish() {
    {
      const std::scoped_lock lock(mutex_);
      ended_ = true;
    }
    changed_.notify_all();
  }

  // --- On the stopping thread

  void ask() {
    {
      const std::scoped_lock lock(mutex_);
      asked_ = true;
    }
    changed_.notify_all();
    asked_source_.request_stop();
  }

  bool has_ended() const {
    const std::scoped_lock lock(mutex_);
    return ended_;
  }

  /// False when the thread has not ended by then.
  bool wait_until(Clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    return changed_.wait_until(lock, deadline, [&] { return ended_; });
  }

  void interrupt() {
    const std::scoped_lock lock(mutex_);
    interrupted_ = true;
    for (const auto& [module, state] : states_) interrupt_lua_state(state);
    // Under the lock, which their end takes before their targets name other processes.
    for (const Command& command : commands_) tvc::utils::ask_command_to_end(command.target);
  }

  /// What keeps a thread that does not come back from its interruption, for the line that leaves it behind: the
  /// command that it waits for, or else one that it has left running, which SIGTERM has not ended; else a call.
  std::string what_holds() const {
    const std::scoped_lock lock(mutex_);
    const auto waited = std::ranges::find(commands_, true, &Command::waited_for);
    if (waited != commands_.end()) {
      return "it waits for the command \"" + waited->line +
             "\", which SIGTERM has not ended; it is killed as the "
             "program ends.";
    }
    if (!commands_.empty()) {
      return "it does not return from a call to the host, and the command \"" + commands_.back().line +
             "\" that it started, which it may wait for, has not ended on SIGTERM; it is killed as the program ends.";
    }
    return "it does not return from a call to the host.";
  }

  /// Leaves the thread behind once it is back in its script; false when it ends instead. What it runs in stays: its
  /// worker window and its states are taken from their owners, which would free them.
  bool leave_behind(WindowRegistry& windows) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return ended_ || (scripts_ > 0 && busy_ == 0); });
    if (ended_) return false;
    left_behind_ = true;
    // Its Lua code may go on, where a hook of its own replaced the stop's; its next call then finds no window, and
    // stays there. A call that it is in meanwhile goes on with the window that it found, so it is given the time to
    // come to the next, which a thread stuck in a call that never returns does not take.
    if (window_record_) window_record_->store(nullptr, std::memory_order_relaxed);
    changed_.wait_for(lock, kTimeToStay, [&] { return stays_ || ended_; });
    for (const auto& [module, state] : states_) give_up_lua_state(*module, state);
    if (worker_) static_cast<void>(windows.remove_win3d(worker_).release());
    return true;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool asked_ = false;
  std::stop_source asked_source_;  // requested with `asked_`, for the waits that sleep() does not do
  bool interrupted_ = false;
  bool ended_ = false;
  int scripts_ = 0;  // that the thread is running, one within another
  int busy_ = 0;     // sections in the engine that the thread is in
  /// How long a thread that is left behind may take to come back from a call to the engine.
  static constexpr std::chrono::milliseconds kTimeToStay{200};

  std::atomic<bool> left_behind_ = false;
  bool stays_ = false;  // where it is left behind
  std::vector<std::pair<KmodScript*, void*>> states_;
  struct Command {
    int target;  // what kill() takes to end it
    std::string line;
    bool waited_for;  // as os.execute waits, and io.popen does not
  };
  std::vector<Command> commands_;
  Window3D* worker_ = nullptr;
  std::atomic<Window3D*>* window_record_ = nullptr;
};

namespace {

/// On a script thread, the window that it was started for.
thread_local Window3D* window_of_script_thread = nullptr;
/// The fresh Lua state in which the thread is running a script, if any.
thread_local void* fresh_state = nullptr;
/// On a script thread, what it shares with whoever stops it.
thread_local ScriptThreads::Stop* stop_of_script_thread = nullptr;

/// The script without anything that running it changes, so that several runs of one script share nothing.
Script private_copy(const Script& script) {
  Script copy;
  copy.set_name(script.get_name());
  copy.set_filename(script.get_filename());
  copy.set_language(script.get_language());
  copy.update(&script);
  return copy;
}

/// False when the thread has been left behind meanwhile: then it must not touch the engine any more.
bool run_in_fresh_state(Window3D& window, Script script) {
  ScriptThreads::Stop* const stop = stop_of_script_thread;
  if (stop && !stop->enter_engine()) return false;
  KmodScript* module = window.get_module(script.get_language());
  const CurrentWindow current(&window);
  void* state = nullptr;
  if (module) {
    if (script.get_language() == SCRIPT_LANGUAGE_LUA) state = module->create_new_script_state();
    script.set_create_new_state(true);
    script.set_script_state(state);
    void* const outer_state = std::exchange(fresh_state, state);
    if (stop && state) stop->add_state(*module, state);
    bool kept = true;
    if (stop) {
      kept = stop->run(*module, script);
    } else {
      const ScriptWatch::Within watched(script.get_name(), state);
      module->execute_script(&script, false);
    }
    fresh_state = outer_state;
    if (!kept) return false;
    if (stop && state) stop->remove_state(state);
    if (state) module->kill_script_state(state);
  }
  if (stop) stop->leave_engine();
  return true;
}

void run_in_worker_window(Core3D& core, Window3D& parent, Script script) {
  Window3D* worker = core.create_worker_window3d(&parent, tvc::Thread());
  if (!worker) {
    Utils::tracef_error("script %s: unable to create a worker window.", script.get_name());
    return;
  }
  stop_of_script_thread->set_worker(worker);
  worker->apply_ctx(true);
  core.update_window3d_scene_data(worker);
  if (run_in_fresh_state(*worker, std::move(script))) core.kill_window3d(worker);
}

}  // namespace

struct ScriptThreads::Run {
  const Window3D* window = nullptr;
  std::string name;  // the script's
  std::shared_ptr<Stop> stop = std::make_shared<Stop>();
  std::thread thread;
};

ScriptThreads::ScriptThreads(Core3D& core) : core_(core) {}

ScriptThreads::~ScriptThreads() { cleanup_aux_threads(); }

bool ScriptThreads::execute_script(const char* name, Window3D* window, bool on_new_thread, bool with_worker_window) {
  const SceneData* scene = core_.get_scene_data();
  SceneNodeScript* node = scene && name ? scene->find<SceneNodeScript>(name) : nullptr;
  if (!node) {
    // A loop that asks for it every frame says so once.
    const tvc::ScopedLock lock(unknown_lock_);
    if (unknown_names_.emplace(name ? name : "").second)
      Utils::tracef_error("No script of the scene is called \"%s\": nothing is run.", name ? name : "");
    return false;
  }
  const auto keep_alive = node->shared_from_this();  // the script may kill its own node
  if (!on_new_thread) {
    run_at_once(*node, window);
    return true;
  }
  // A worker window goes with its thread, which need not outlast the threads that it starts.
  if (window && window->is_worker() && window_of_script_thread) window = window_of_script_thread;
  return !window || start_thread(*node->get_script(), *window, with_worker_window);
}

bool ScriptThreads::execute_text(Window3D& window, SCRIPT_LANGUAGE language, const std::string& text) {
  KmodScript* module = window.get_module(language);
  if (!module) return false;
  if (language != SCRIPT_LANGUAGE_LUA) return module->execute_string(text.c_str(), false);
  if (!fresh_state && !lua_scripts_init_master_state(&window)) return false;
  return module->execute_string_v2(fresh_state ? fresh_state : window.get_lua_master_state(), text.data(), text.size(),
                                   false);
}

void ScriptThreads::run_at_once(SceneNodeScript& node, Window3D* window) const {
  Window3D* caller = core_.get_win3d(0);
  KmodScript* module = caller ? caller->get_module(node.get_language()) : nullptr;
  if (!module) return;
  if (!window) window = caller;

  Script& script = *node.get_script();
  const bool state_is_elsewhere =
      window_of_script_thread || (window != caller && window->get_thread() != tvc::Thread());
  if (state_is_elsewhere || script.get_create_new_state()) {
    run_in_fresh_state(*caller, private_copy(script));
    return;
  }

  // The scene's own record, which keeps the script compiled, belongs to the window on the script's layer.
  const bool owns_record = window == caller && node.get_layer_id() == caller->get_layer_id();
  Script copy = owns_record ? Script() : private_copy(script);
  Script& record = owns_record ? script : copy;
  if (record.get_language() == SCRIPT_LANGUAGE_LUA) record.set_script_state(window->get_lua_master_state());
  module->execute_script(&record, false);
  if (!owns_record) module->cleanup_script(&copy);
}

bool ScriptThreads::start_thread(const Script& script, Window3D& window, bool with_worker_window) {
  if (is_stopping()) {
    Utils::tracef_error("script %s: not started on a thread, %s.", script.get_name(), kDemoIsStopping);
    return false;
  }
  join_finished();

  const tvc::ScopedLock lock(lock_);
  Run& run = runs_.emplace_back();
  run.window = &window;
  run.name = script.get_name() ? script.get_name() : "";
  try {
    run.thread =
        std::thread([stop = run.stop, &window, &core = core_, with_worker_window, copy = private_copy(script)] {
          window_of_script_thread = &window;
          stop_of_script_thread = stop.get();
          stop->set_window_record(&CurrentWindow::of_this_thread());
          with_worker_window ? run_in_worker_window(core, window, copy)
                             : static_cast<void>(run_in_fresh_state(window, copy));
          stop->finish();
        });
  } catch (const std::system_error& error) {
    Utils::tracef_error("script %s: unable to start a thread (%s).", script.get_name(), error.what());
    runs_.pop_back();
    return false;
  }
  return true;
}

void ScriptThreads::join_threads_of(const Window3D& window) {
  stop_if([&](const Run& run) { return run.window == &window; });
}

bool ScriptThreads::cleanup_aux_threads() {
  stop_if([](const Run&) { return true; });
  return true;
}

void ScriptThreads::join_finished() {
  std::list<Run> finished;
  {
    const tvc::ScopedLock lock(lock_);
    for (auto run = runs_.begin(); run != runs_.end();) {
      const auto next = std::next(run);
      if (run->stop->has_ended()) finished.splice(finished.end(), runs_, run);
      run = next;
    }
  }
  for (Run& run : finished) run.thread.join();
}

template <typename Test>
void ScriptThreads::stop_if(Test test) {
  // Without the lock, since a thread that is being waited for may start another before it learns of the stop.
  for (;;) {
    std::list<Run> taken;
    {
      const tvc::ScopedLock lock(lock_);
      for (auto run = runs_.begin(); run != runs_.end();) {
        const auto next = std::next(run);
        if (test(*run) && run->thread.get_id() != std::this_thread::get_id()) taken.splice(taken.end(), runs_, run);
        run = next;
      }
    }
    if (taken.empty()) return;
    stop(taken);
  }
}

void ScriptThreads::stop(std::list<Run>& runs) {
  const auto names_of = [&](auto&& selected) {
    std::string names;
    for (const Run& run : runs) {
      if (selected(run)) names += (names.empty() ? "" : ", ") + run.name;
    }
    return names;
  };
  const auto running = [](const Run& run) { return !run.stop->has_ended(); };

  if (const std::string names = names_of(running); !names.empty()) {
    Utils::tracef("waiting for script threads to end: %s", names.c_str());
  }
  for (Run& run : runs) run.stop->ask();
  const auto wait = [&](std::chrono::milliseconds period) {
    const auto deadline = Stop::Clock::now() + period;
    for (Run& run : runs) run.stop->wait_until(deadline);
  };
  wait(kTimeToReturn);

  if (const std::string names = names_of(running); !names.empty()) {
    Utils::tracef_warning("script threads still running, their Lua code is interrupted: %s", names.c_str());
    for (Run& run : runs) run.stop->interrupt();
    wait(kTimeToUnwind);
  }

  for (Run& run : runs) {
    if (running(run) && run.stop->leave_behind(core_.windows())) {
      Utils::tracef_error("script thread %s is left behind: %s", run.name.c_str(), run.stop->what_holds().c_str());
      run.thread.detach();
      tvc::utils::note_streams_may_stay_held();
    } else {
      run.thread.join();
    }
  }
}

bool ScriptThreads::sleep(std::chrono::nanoseconds time) {
  time = std::min<std::chrono::nanoseconds>(time, kLongestSleep);
  std::this_thread::yield();
  return stop_of_script_thread ? stop_of_script_thread->sleep(time) : ScriptWatch::sleep(time);
}

std::stop_token ScriptThreads::wait_token() {
  return stop_of_script_thread ? stop_of_script_thread->asked_token() : ScriptWatch::interruption();
}

bool ScriptThreads::is_stopping() { return stop_of_script_thread && stop_of_script_thread->is_asked(); }

int ScriptThreads::run_command(const char* command) {
  Stop* const stop = stop_of_script_thread;
  if (!stop) return tvc::utils::run_shell_command(command);
  return tvc::utils::run_shell_command(command, [stop, command, last = 0](int target) mutable {
    if (target != 0) {
      stop->add_command(target, command, true);
    } else {
      stop->remove_command(last);
    }
    last = target;
  });
}

bool ScriptThreads::watch_open_command(int target, const char* command) {
  return stop_of_script_thread && stop_of_script_thread->add_command(target, command, false);
}

void ScriptThreads::forget_open_command(int target) {
  if (stop_of_script_thread) stop_of_script_thread->remove_command(target);
}

void ScriptThreads::stay_if_left_behind() {
  if (stop_of_script_thread && stop_of_script_thread->is_left_behind()) stop_of_script_thread->stay();
}

}  // namespace tve
