#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/kmod_script.h"

struct lua_State;

namespace tve {

/// The built-in script module, for Lua. Every operation leaves a state's stack as it found it, and no Lua error
/// escapes from it.
///
/// A compiled script is stored as the global of its name. A live-coded script follows its file: it is compiled again
/// when the text has changed, and while an edit does not compile the last good version keeps running.
class Kmod_Lua final : public KmodScript {
 public:
  Kmod_Lua();
  ~Kmod_Lua() override;

  int initialize() override;
  int terminate() override;
  int start() override;
  int stop() override;

  int init_libs() override;
  SCRIPT_LANGUAGE get_language() override { return SCRIPT_LANGUAGE_LUA; }
  int set_lib_prefix(const char* prefix) override;
  /// Which scripts share a state is decided by whoever hands out the states, so this has no effect.
  int share_scripts_states(bool) override { return 1; }

  int execute_string(const char* text, bool lock) override;
  int execute_string_v2(void* state, const char* text, size_t length, bool lock) override;
  /// A script that keeps failing is reported the first time only. Takes no lock.
  int execute_script(Script* script, bool lock) override;
  int check_script_validity(const char* text, const char* chunk_name, bool lock) override;
  int compile_script(Script* script, bool lock) override;
  /// What there is of a script goes with its state.
  int cleanup_script(Script* script) override { return script != nullptr; }
  const char* get_error_message() override;

  void* create_new_script_state() override;
  int kill_script_state(void* state) override;
  /// Forgets a state without closing it.
  void give_up_state(void* state);

  int dump_all_funcs(int mode) override;
  int call_script_func(void* state, const char* name, bool presence_only) override;

  // These mean nothing to Lua.
  int python_set_home_dir(const char*) override { return 0; }
  int python_set_path(const char*) override { return 0; }
  void set_param_1i(const char*, int) override {}
  int py_init_get_counter() override { return 0; }

 private:
  enum class ErrorKind { kSyntax, kRuntime };

  /// With the standard and the bundled libraries, or bare.
  lua_State* create_lua_state(bool with_libraries);
  /// Opens the standard and the bundled libraries; false, after the error is reported, when that fails.
  bool open_base(lua_State* L);
  bool init_tve_libs(lua_State* L, const char* prefix);
  /// The main state, with the libraries that init_libs asked for.
  lua_State* main_state();
  /// Returns `state`; when that is the main state, it first takes the libraries that wait for it.
  lua_State* ready(void* state);
  std::string lib_prefix();
  std::unique_lock<std::recursive_mutex> lock_if(bool lock);

  int load_and_run(lua_State* L, std::string_view text, const char* chunk_name);
  int run_compiled(lua_State* L, Script& script);
  int run_live(lua_State* L, Script& script);
  bool take_edit(lua_State* L, Script& script);

  /// Stores the text of the error on top of the stack as the module's message, and returns it.
  std::string read_error(lua_State* L);
  /// With `again`, the console is told even a text that it has had: an edit that leaves the same error is news.
  void report(ErrorKind kind, const char* script_name, const std::string& message, bool again = false) const;
  /// Reports a runtime error of a script if it is one not told yet, or if `anyway` (after an edit), to the console
  /// too; says so once when the script has had as many told as it can.
  void report_runtime(Script& script, const std::string& message, bool anyway = false) const;

  lua_State* main_state_ = nullptr;
  lua_State* check_state_ = nullptr;
  std::recursive_mutex interpreter_mutex_;  // what the `lock` arguments ask for
  std::mutex check_mutex_;                  // scripts on any thread may ask for a syntax check

  std::mutex data_mutex_;  // guards the rest
  std::string lib_prefix_ = "tv_";
  std::string error_message_;
  std::vector<lua_State*> states_;
  bool main_state_lacks_base_ = false;            // the main state has yet to open the standard libraries
  std::vector<std::string> main_state_prefixes_;  // each an init_libs that the main state has yet to see
};

}  // namespace tve
