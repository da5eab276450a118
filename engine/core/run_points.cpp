#include "engine/core/run_points.h"

#include <map>

#include "engine/core/core3d.h"
#include "engine/core/dropped_files.h"
#include "engine/core/kmod_script.h"
#include "engine/core/log_messages.h"
#include "engine/core/scene_data.h"
#include "engine/core/script_watch.h"
#include "engine/core/window3d.h"
#include "engine/core/window_registry.h"

namespace tve {
namespace {

enum class OnFailure { kRunAgain, kTurnOff, kIgnore };

struct RunPoint {
  SCRIPT_RUN_MODE mode;
  OnFailure on_failure;
  bool skips_broken = false;  ///< Scripts that did not compile are left out.
  bool tells_time = false;    ///< Which lets live-coded scripts look at their files.
  bool lua_only = false;
};

constexpr RunPoint kPreframe{SCRIPT_RUN_MODE_PREFRAME, OnFailure::kRunAgain, true, true, true};
constexpr RunPoint kFrame{SCRIPT_RUN_MODE_FRAME, OnFailure::kRunAgain, true, true};
constexpr RunPoint kFrame2{SCRIPT_RUN_MODE_FRAME2, OnFailure::kTurnOff};
constexpr RunPoint kSize{SCRIPT_RUN_MODE_SIZE, OnFailure::kTurnOff};
constexpr RunPoint kTimer{SCRIPT_RUN_MODE_TIMER, OnFailure::kTurnOff};
constexpr RunPoint kDragAndDrop{SCRIPT_RUN_MODE_DRAG_N_DROP, OnFailure::kTurnOff};
constexpr RunPoint kTerminate{SCRIPT_RUN_MODE_TERMINATE, OnFailure::kIgnore, true};

/// Calls `run(node, module)` for the scripts of a run mode that the window may run, until that answers false.
template <typename Run>
bool for_each_runnable(Window3D* window, SCRIPT_RUN_MODE mode, Run run) {
  if (!window || !window->get_scene_data()) return false;
  const auto lock = lock_scripts_of(*window);
  const CurrentWindow current(window);
  return window->get_scene_data()->for_each<SceneNodeScript>([&](SceneNodeScript& node) {
    // The layer comes first: the rest of another window's script belongs to that window's thread.
    if (node.get_layer_id() != window->get_layer_id()) return true;
    if (node.get_run_mode() != mode || !node.get_active_state()) return true;
    KmodScript* module = window->get_module(node.get_language());
    if (!module) return true;
    void* const lua_state =
        node.get_language() == SCRIPT_LANGUAGE_LUA ? node.get_script()->get_script_state() : nullptr;
    const ScriptWatch::Run watched(window->script_watch, node.get_name(), lua_state, mode == SCRIPT_RUN_MODE_TERMINATE);
    return run(node, *module);
  });
}

/// A script interrupted because the demo is stopping has not failed; the scripts after it wait for the next run.
bool run_scripts(Core3D& core, Window3D* window, const RunPoint& point) {
  bool stopping = false;
  const bool all_ran = for_each_runnable(window, point.mode, [&](SceneNodeScript& node, KmodScript& module) {
    if (point.lua_only && node.get_language() != SCRIPT_LANGUAGE_LUA) return true;
    if (point.skips_broken && node.get_errors_state()) return true;
    if (point.tells_time) node.update_time(static_cast<float>(window->get_elapsed_time()));
    if (module.execute_script(node.get_script(), false) || point.on_failure == OnFailure::kIgnore) return true;
    stopping = ScriptWatch::is_interrupted();
    if (stopping) return false;
    if (point.on_failure == OnFailure::kTurnOff) node.set_active_state(false);
    if (!core.get_state_quit_demo_at_first_error()) return true;
    // The run fails with this error, which the host names on the console as the cause of the failed step.
    core.log_messages().add_script_error(node.get_language(), node.get_name(), module.get_error_message());
    return false;
  });
  return all_ran || stopping;
}

/// All versions of Python 3 count as one language.
SCRIPT_LANGUAGE family_of(SCRIPT_LANGUAGE language) {
  const bool is_python3 = language >= SCRIPT_LANGUAGE_PYTHON_3_7 && language <= SCRIPT_LANGUAGE_PYTHON_3_14;
  return is_python3 ? SCRIPT_LANGUAGE_PYTHON_3 : language;
}

void turn_off_family(const SceneData& scene, SCRIPT_LANGUAGE language) {
  for (const auto& node : scene.nodes<SceneNodeScript>()) {
    if (family_of(node->get_language()) == family_of(language)) node->set_active_state(false);
  }
}

}  // namespace

std::unique_lock<std::recursive_mutex> lock_scripts_of(const Window3D& window) {
  static std::mutex table_mutex;
  // Never destroyed: TERMINATE scripts may run while the process ends.
  static auto* const by_layer = new std::map<int, std::recursive_mutex>;
  std::unique_lock table_lock(table_mutex);
  std::recursive_mutex& mutex = (*by_layer)[window.get_layer_id()];
  table_lock.unlock();
  return std::unique_lock(mutex);
}

bool run_scripts_init(Core3D& core, Window3D* window) {
  bool carry_on = false;
  const bool all_ran = for_each_runnable(window, SCRIPT_RUN_MODE_INIT, [&](SceneNodeScript& node, KmodScript& module) {
    if (module.execute_script(node.get_script(), false)) return true;
    carry_on = ScriptWatch::is_interrupted();  // as in run_scripts
    if (carry_on) return false;
    core.log_messages().add_script_error(node.get_language(), node.get_name(), module.get_error_message());
    carry_on = !core.get_state_quit_demo_at_first_error();
    if (carry_on && core.get_scene_data()) turn_off_family(*core.get_scene_data(), node.get_language());
    return false;
  });
  return all_ran || carry_on;
}

bool run_scripts_preframe_lua_only(Core3D& core, Window3D* window) { return run_scripts(core, window, kPreframe); }
bool run_scripts_frame(Core3D& core, Window3D* window) { return run_scripts(core, window, kFrame); }
bool run_scripts_frame2(Core3D& core, Window3D* window) { return run_scripts(core, window, kFrame2); }
bool run_scripts_size(Core3D& core, Window3D* window) { return run_scripts(core, window, kSize); }
bool run_scripts_timer(Core3D& core, Window3D* window) { return run_scripts(core, window, kTimer); }
bool run_scripts_terminate(Core3D& core, Window3D* window) { return run_scripts(core, window, kTerminate); }

bool run_scripts_drag_n_drop(Core3D& core, Window3D* window) {
  if (!window || !window->get_scene_data()) return false;
  const bool has_none = window->get_scene_data()->for_each_script(kDragAndDrop.mode, [](auto&) { return false; });
  if (has_none) return true;
  const bool succeeded = run_scripts(core, window, kDragAndDrop);
  core.dropped_files().drop_files_cleanup();
  return succeeded;
}

bool drops_are_for_another_window(const Window3D& window) {
  if (!window.get_scene_data()) return false;
  bool any = false;
  const bool none_here = window.get_scene_data()->for_each_script(kDragAndDrop.mode, [&](SceneNodeScript& node) {
    any = true;
    return node.get_layer_id() != window.get_layer_id();
  });
  return any && none_here;
}

bool lua_scripts_init_master_state(Window3D* window) {
  if (!window || !window->get_lua_module() || !window->get_scene_data()) return false;
  if (window->get_lua_master_state()) return true;
  void* state = window->get_lua_module()->create_new_script_state();
  window->set_lua_master_state(state);
  for (const auto& node : window->get_scene_data()->nodes<SceneNodeScript>()) {
    const bool is_own = node->get_layer_id() == window->get_layer_id() && node->get_language() == SCRIPT_LANGUAGE_LUA;
    if (is_own) node->get_script()->set_script_state(state);
  }
  return true;
}

bool lua_call_func(Window3D* window, const char* name, bool check_only) {
  if (!window || !window->get_lua_module()) return false;
  const auto lock = lock_scripts_of(*window);
  const CurrentWindow current(window);
  return window->get_lua_module()->call_script_func(window->get_lua_master_state(), name, check_only);
}

}  // namespace tve
