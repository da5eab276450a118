#pragma once

#include <mutex>

namespace tve {

class Core3D;
class Window3D;

/// Windows on one layer run the same scripts in one Lua state, and may have a thread each. Whoever runs or changes
/// those scripts holds this lock meanwhile; the functions below take it by themselves.
[[nodiscard]] std::unique_lock<std::recursive_mutex> lock_scripts_of(const Window3D& window);

// Each run point runs, in scene order, the active scripts of its run mode on the window's layer. A script whose
// language has no module in the window is passed over. The answer is false for no window, and when a script fails
// while the engine quits at the first error; the scripts after it then do not run.

/// A failure is added to the log messages and always ends the run. When the engine does not quit at the first error,
/// it also turns off every script of the same language.
bool run_scripts_init(Core3D& core, Window3D* window);

/// These two skip scripts that did not compile, and run a failing script again at the next call.
bool run_scripts_preframe_lua_only(Core3D& core, Window3D* window);
bool run_scripts_frame(Core3D& core, Window3D* window);

/// These turn a failing script off.
bool run_scripts_frame2(Core3D& core, Window3D* window);
bool run_scripts_size(Core3D& core, Window3D* window);
bool run_scripts_timer(Core3D& core, Window3D* window);

/// Turns a failing script off, and forgets the dropped files unless the scene has no such scripts.
bool run_scripts_drag_n_drop(Core3D& core, Window3D* window);

/// Whether the scene has DRAG_N_DROP scripts, but none on this window's layer.
bool drops_are_for_another_window(const Window3D& window);

/// Runs all scripts that compiled, whatever their results.
bool run_scripts_terminate(Core3D& core, Window3D* window);

/// Makes the Lua state that the window's scripts share, unless it exists. False without a Lua module.
bool lua_scripts_init_master_state(Window3D* window);

/// Calls a global function of the window's master state without arguments, or only tests that the global exists.
bool lua_call_func(Window3D* window, const char* name, bool check_only);

}  // namespace tve
