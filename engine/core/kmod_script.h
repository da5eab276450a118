#pragma once

#include <cstddef>
#include <memory>

#include "core/runtime/plugin.h"
#include "engine/core/types.h"

namespace tve {

class Script;

/// A script-language module: it compiles and runs the scripts of one language. Lua's is built in; Python's are
/// plug-in files, so the order of the virtual operations is part of the plug-in ABI.
///
/// `start` creates a main interpreter state and one for syntax checks, and `stop` destroys every state that the
/// module made. A `state` is such an interpreter state, used by one thread at a time. With `lock` the module holds
/// its own lock around the call. Results are 1 for success and 0 for failure; the module logs what went wrong.
class KmodScript : public tvc::Plugin {
 public:
  /// Registers the engine's script libraries in the main and syntax-check states.
  virtual int init_libs() = 0;
  virtual SCRIPT_LANGUAGE get_language() = 0;
  /// What the names of the script libraries start with.
  virtual int set_lib_prefix(const char* prefix) = 0;
  virtual int share_scripts_states(bool share) = 0;

  /// Compiles and runs a text in the main state.
  virtual int execute_string(const char* text, bool lock) = 0;
  /// The same in `state`. A `length` of 0 means up to the terminator.
  virtual int execute_string_v2(void* state, const char* text, size_t length, bool lock) = 0;
  /// Runs a script, compiling it first if need be.
  virtual int execute_script(Script* script, bool lock) = 0;
  /// Compiles a text without running it. `chunk_name`, which may be null, names it in the log.
  virtual int check_script_validity(const char* text, const char* chunk_name, bool lock) = 0;
  /// Compiles a script into its state. A failure sets the script's errors state.
  virtual int compile_script(Script* script, bool lock) = 0;
  /// Forgets what the module keeps for a script.
  virtual int cleanup_script(Script* script) = 0;
  /// The interpreter's last error, or null. Valid until the calling thread asks again.
  virtual const char* get_error_message() = 0;

  /// A new state with the engine's script libraries, owned by the module.
  virtual void* create_new_script_state() = 0;
  /// 0 when the state is not one of this module's.
  virtual int kill_script_state(void* state) = 0;

  virtual int python_set_home_dir(const char* dir) = 0;
  virtual int python_set_path(const char* path) = 0;
  /// Writes the names of the script libraries' functions to the log, in the form that `mode` selects.
  virtual int dump_all_funcs(int mode) = 0;
  /// Calls a global function without arguments, or with `presence_only` just tests that the global exists.
  virtual int call_script_func(void* state, const char* name, bool presence_only) = 0;
  virtual void set_param_1i(const char* name, int value) = 0;
  /// How often a Python interpreter has been initialised.
  virtual int py_init_get_counter() = 0;
};

/// A Lua module, neither initialised nor started. Supplied by engine/lua.
std::unique_ptr<KmodScript> new_lua_module();

/// Makes the Lua code that runs in `state`, and in the coroutines that it resumes, raise kDemoIsStopping from its next
/// instruction on, at every instruction, so that no pcall keeps it going. From any thread, while the state is open.
/// Supplied by engine/lua.
void interrupt_lua_state(void* state);

/// Undoes `interrupt_lua_state`, on the thread that runs the state, once its code has returned. Supplied by
/// engine/lua.
void resume_lua_state(void* state);

/// Takes `state` from the Lua module that made it, which will then never close it: for a thread that is left behind
/// in it. Supplied by engine/lua.
void give_up_lua_state(KmodScript& module, void* state);

}  // namespace tve
