#include "engine/core/script_threads.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/core3d.h"
#include "engine/core/kmod_script.h"
#include "engine/core/run_points.h"
#include "engine/core/scene_data.h"
#include "engine/core/utils.h"
#include "engine/core/window3d.h"
#include "engine/core/window_registry.h"

namespace tve {
namespace {

/// On a script thread, the window that it was started for.
thread_local Window3D* window_of_script_thread = nullptr;
/// The fresh Lua state in which the thread is running a script, if any.
thread_local void* fresh_state = nullptr;

/// The script without anything that running it changes, so that several runs of one script share nothing.
Script private_copy(const Script& script) {
  Script copy;
  copy.set_name(script.get_name());
  copy.set_filename(script.get_filename());
  copy.set_language(script.get_language());
  copy.update(&script);
  return copy;
}

void run_in_fresh_state(Window3D& window, Script script) {
  KmodScript* module = window.get_module(script.get_language());
  if (!module) return;
  const CurrentWindow current(&window);
  void* state = script.get_language() == SCRIPT_LANGUAGE_LUA ? module->create_new_script_state() : nullptr;
  script.set_create_new_state(true);
  script.set_script_state(state);
  void* const outer_state = std::exchange(fresh_state, state);
  module->execute_script(&script, false);
  fresh_state = outer_state;
  if (state) module->kill_script_state(state);
}

void run_in_worker_window(Core3D& core, Window3D& parent, Script script) {
  Window3D* worker = core.create_worker_window3d(&parent, tvc::Thread());
  if (!worker) {
    Utils::tracef_error("script %s: unable to create a worker window.", script.get_name());
    return;
  }
  worker->apply_ctx(true);
  core.update_window3d_scene_data(worker);
  run_in_fresh_state(*worker, std::move(script));
  core.kill_window3d(worker);
}

}  // namespace

struct ScriptThreads::Run {
  const Window3D* window = nullptr;
  std::atomic<bool> finished = false;
  std::thread thread;
};

ScriptThreads::ScriptThreads(Core3D& core) : core_(core) {}

ScriptThreads::~ScriptThreads() { cleanup_aux_threads(); }

bool ScriptThreads::execute_script(const char* name, Window3D* window, bool on_new_thread, bool with_worker_window) {
  const SceneData* scene = core_.get_scene_data();
  SceneNodeScript* node = scene && name ? scene->find<SceneNodeScript>(name) : nullptr;
  if (!node) return false;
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
  if (state_is_elsewhere || script.get_create_new_state()) return run_in_fresh_state(*caller, private_copy(script));

  // The scene's own record, which keeps the script compiled, belongs to the window on the script's layer.
  const bool owns_record = window == caller && node.get_layer_id() == caller->get_layer_id();
  Script copy = owns_record ? Script() : private_copy(script);
  Script& record = owns_record ? script : copy;
  if (record.get_language() == SCRIPT_LANGUAGE_LUA) record.set_script_state(window->get_lua_master_state());
  module->execute_script(&record, false);
  if (!owns_record) module->cleanup_script(&copy);
}

bool ScriptThreads::start_thread(const Script& script, Window3D& window, bool with_worker_window) {
  join_if([](const Run& run) { return run.finished.load(); });

  const tvc::ScopedLock lock(lock_);
  Run& run = runs_.emplace_back();
  run.window = &window;
  try {
    run.thread = std::thread([&run, &window, &core = core_, with_worker_window, copy = private_copy(script)] {
      window_of_script_thread = &window;
      with_worker_window ? run_in_worker_window(core, window, copy) : run_in_fresh_state(window, copy);
      run.finished = true;
    });
  } catch (const std::system_error& error) {
    Utils::tracef_error("script %s: unable to start a thread (%s).", script.get_name(), error.what());
    runs_.pop_back();
    return false;
  }
  return true;
}

void ScriptThreads::join_threads_of(const Window3D& window) {
  join_if([&](const Run& run) { return run.window == &window; });
}

bool ScriptThreads::cleanup_aux_threads() {
  join_if([](const Run&) { return true; });
  return true;
}

template <typename Test>
void ScriptThreads::join_if(Test test) {
  // One at a time and without the lock, since a thread that is being waited for may start another.
  for (;;) {
    std::list<Run> taken;
    {
      const tvc::ScopedLock lock(lock_);
      const auto found = std::ranges::find_if(
          runs_, [&](const Run& run) { return test(run) && run.thread.get_id() != std::this_thread::get_id(); });
      if (found == runs_.end()) return;
      taken.splice(taken.end(), runs_, found);
    }
    taken.front().thread.join();
  }
}

}  // namespace tve
