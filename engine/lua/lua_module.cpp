#include "engine/lua/lua_module.h"

#include <algorithm>
#include <climits>
#include <lua.hpp>
#include <utility>

#include "core/runtime/log.h"
#include "engine/core/core3d.h"
#include "engine/core/demo_files.h"
#include "engine/core/kernel.h"
#include "engine/core/script.h"
#include "engine/core/script_threads.h"
#include "engine/core/script_watch.h"
#include "engine/lua/base_libraries.h"
#include "engine/lua/interrupted_waits.h"
#include "engine/lua/interruption.h"
#include "engine/lua/libraries.h"
#include "engine/lua/state_memory.h"

namespace tve {
namespace {

/// Makes room on a state's stack, and cuts the stack back to its old height in the end.
class StackFrame {
 public:
  explicit StackFrame(lua_State* L) : L_(L), top_(lua_gettop(L)) { lua_checkstack(L, LUA_MINSTACK); }
  ~StackFrame() { lua_settop(L_, top_); }
  StackFrame(const StackFrame&) = delete;
  StackFrame& operator=(const StackFrame&) = delete;

 private:
  lua_State* L_;
  int top_;
};

// Each of the next three leaves the error value on the stack when it answers false.

bool load(lua_State* L, std::string_view text, const char* chunk_name) {
  return luaL_loadbufferx(L, text.data(), text.size(), chunk_name, nullptr) == LUA_OK;
}

/// What errors call the script: its file as the demo names it, within the demo's folder, whether the file was read
/// from there or from the demo's archive; else the script's name. Lua keeps no more than 60 characters of it.
std::string chunk_name_of(const Script& script) {
  std::string_view name = tvc::utils::view(script.get_filename() ? script.get_filename() : script.get_name());
  const Core3D* core = Kernel::get()->get_core3d();
  const std::string_view folder = core ? core->demo_files().get_demo_dir() : "";
  if (!folder.empty() && name.starts_with(folder)) {
    name.remove_prefix(folder.size());
    if (!folder.ends_with('/') && name.starts_with('/')) name.remove_prefix(1);
  }
  return std::string(name);
}

bool load(lua_State* L, const Script& script) { return load(L, script.get_own_text(), chunk_name_of(script).c_str()); }

/// Where the innermost Lua function of the state stands, as Lua's own messages tell it: "main.lua:12: ".
std::string place_in(void* state) {
  auto* L = static_cast<lua_State*>(state);
  lua_Debug frame{};
  for (int level = 0; lua_getstack(L, level, &frame); ++level) {
    if (lua_getinfo(L, "Sl", &frame) && frame.currentline > 0) {
      return tvc::utils::format("%s:%d: ", frame.short_src, frame.currentline);
    }
  }
  return {};
}

/// Runs the function on top of the stack. What fails in the calls that it makes is logged with the line that made it.
bool call(lua_State* L) {
  const tvc::ErrorPlace place(place_in, L);
  return lua_pcall(L, 0, 0, 0) == LUA_OK;
}

/// Calls the function below its `arguments` with the small pieces that it makes laid out in bulk: for the
/// libraries, which stay as long as the state.
bool call_in_bulk(lua_State* L, int arguments) {
  const StateMemory::Bulk bulk(L);
  return lua_pcall(L, arguments, 0, 0) == LUA_OK;
}

// Globals are reached raw: a metamethod that a script put on them could raise an error with nobody to catch it.

/// False when the value is nil.
bool push_global(lua_State* L, const char* name) {
  lua_pushglobaltable(L);
  lua_pushstring(L, name);
  return lua_rawget(L, -2) != LUA_TNIL;
}

void copy_to_global(lua_State* L, const char* name) {
  lua_pushglobaltable(L);
  lua_pushstring(L, name);
  lua_pushvalue(L, -3);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

/// The `tostring` text of the value on top of the stack.
std::string error_text(lua_State* L) {
  lua_pushcfunction(L, [](lua_State* state) {
    luaL_tolstring(state, 1, nullptr);
    return 1;
  });
  lua_pushvalue(L, -2);
  const bool converted = lua_pcall(L, 1, 1, 0) == LUA_OK;
  std::string text = converted ? lua_tostring(L, -1) : std::string("(a ") + luaL_typename(L, -2) + " value)";
  lua_pop(L, 1);
  return text;
}

/// Counts a failed run.
void count_failure(Script& script) {
  const int before = script.get_consecutive_errors();
  if (before < INT_MAX) script.set_consecutive_errors(before + 1);
}

/// Raises the error of a stopping demo at every instruction, named after the code that it stops; but a thread that is
/// left behind stays where it is.
void stop_hook(lua_State* L, lua_Debug*) {
  ScriptThreads::stay_if_left_behind();
  luaL_where(L, 0);
  lua_pushstring(L, kDemoIsStopping);
  lua_concat(L, 2);
  lua_error(L);
}

}  // namespace

std::unique_ptr<KmodScript> new_lua_module() { return std::make_unique<Kmod_Lua>(); }

// Lua lets a signal handler set a hook on a state that is running; another thread does it the same way.
void interrupt_lua_state(void* state) { Interruption::interrupt(static_cast<lua_State*>(state), stop_hook); }

void resume_lua_state(void* state) { Interruption::resume(static_cast<lua_State*>(state)); }

void give_up_lua_state(KmodScript& module, void* state) {
  if (auto* lua = dynamic_cast<Kmod_Lua*>(&module)) lua->give_up_state(state);
}

Kmod_Lua::Kmod_Lua() {
  set_identity(tvc::PLUGIN_TYPE_SCRIPT_MODULE, "Lua", "Lua host api core plugin for tve engine.", {0, 1, 0});
}

Kmod_Lua::~Kmod_Lua() { stop(); }

int Kmod_Lua::initialize() {
  if (!std::exchange(initialized_, true)) tvc::tracef_debug("plugin %s (id=%d) - initialize()", get_name(), getid());
  return 1;
}

int Kmod_Lua::terminate() {
  if (std::exchange(initialized_, false)) tvc::tracef_debug("plugin %s (id=%d) - terminate()", get_name(), getid());
  return 1;
}

int Kmod_Lua::start() {
  if (started_) return 1;
  tracef("Lua version: %s", LUA_RELEASE);
  // Many runs never use the main state, so even the standard libraries wait until code first runs there.
  main_state_ = create_lua_state(false);
  {
    const std::lock_guard lock(data_mutex_);
    main_state_lacks_base_ = true;
  }
  // Nothing ever runs in the state that only checks syntax, so it needs no library.
  check_state_ = create_lua_state(false);
  if (!main_state_ || !check_state_) {
    stop();
    return 0;
  }
  for (const BaseLibrary& library : base_libraries()) {
    if (library.error.empty()) {
      tracef("%s initialized ok.", library.title);
    } else {
      tracef_error("%s unavailable: %s", library.title, library.error.c_str());
    }
  }
  tracef("initialization ok.");
  started_ = true;
  return 1;
}

int Kmod_Lua::stop() {
  std::vector<lua_State*> states;
  {
    const std::lock_guard lock(data_mutex_);
    states.swap(states_);
  }
  main_state_ = check_state_ = nullptr;
  {
    const std::lock_guard lock(data_mutex_);
    main_state_lacks_base_ = false;
    main_state_prefixes_.clear();
  }
  // Closing runs finalisers, which may call back into the module. The commands that scripts left open share one wait.
  end_open_commands(states);
  for (lua_State* L : states) StateMemory::close(L);
  started_ = false;
  return 1;
}

// --- States

lua_State* Kmod_Lua::create_lua_state(bool with_libraries) {
  lua_State* L = StateMemory::new_state();
  if (!L) return nullptr;
  if (with_libraries && !open_base(L)) {
    StateMemory::close(L);
    return nullptr;
  }
  const std::lock_guard lock(data_mutex_);
  return states_.emplace_back(L);
}

bool Kmod_Lua::open_base(lua_State* L) {
  const StackFrame frame(L);
  lua_pushcfunction(L, [](lua_State* state) {
    open_base_libraries(state);
    return 0;
  });
  if (call_in_bulk(L, 0)) return true;
  report(ErrorKind::kRuntime, nullptr, read_error(L));
  return false;
}

bool Kmod_Lua::init_tve_libs(lua_State* L, const char* prefix) {
  if (!L) return false;
  const StackFrame frame(L);
  lua_pushcfunction(L, [](lua_State* state) {
    register_script_libraries(state, lua_tostring(state, 1));
    return 0;
  });
  lua_pushstring(L, prefix);
  // Every entry stays reachable, so a collection while thousands are stored would only walk them again and again.
  const bool collecting = lua_gc(L, LUA_GCISRUNNING);
  lua_gc(L, LUA_GCSTOP);
  const bool registered = call_in_bulk(L, 1);
  if (collecting) lua_gc(L, LUA_GCRESTART);
  if (registered) return true;
  report(ErrorKind::kRuntime, nullptr, read_error(L));
  return false;
}

int Kmod_Lua::init_libs() {
  if (!main_state_) return 0;
  // Many runs never use the main state, so its libraries wait until code first runs there.
  const std::lock_guard lock(data_mutex_);
  // A prefix registered again gives the same tables, so each waits once.
  if (std::ranges::find(main_state_prefixes_, lib_prefix_) == main_state_prefixes_.end()) {
    main_state_prefixes_.push_back(lib_prefix_);
  }
  return 1;
}

lua_State* Kmod_Lua::main_state() {
  std::vector<std::string> prefixes;
  bool lacks_base = false;
  {
    const std::lock_guard lock(data_mutex_);
    prefixes.swap(main_state_prefixes_);
    lacks_base = std::exchange(main_state_lacks_base_, false);
  }
  if (lacks_base && main_state_) open_base(main_state_);
  for (const std::string& prefix : prefixes) init_tve_libs(main_state_, prefix.c_str());
  return main_state_;
}

lua_State* Kmod_Lua::ready(void* state) {
  auto* L = static_cast<lua_State*>(state);
  return L && L == main_state_ ? main_state() : L;
}

void* Kmod_Lua::create_new_script_state() {
  lua_State* L = create_lua_state(true);
  if (init_tve_libs(L, lib_prefix().c_str())) return L;
  kill_script_state(L);
  return nullptr;
}

int Kmod_Lua::kill_script_state(void* state) {
  auto* L = static_cast<lua_State*>(state);
  {
    const std::lock_guard lock(data_mutex_);
    if (std::erase(states_, L) == 0) return 0;
  }
  if (L == main_state_) main_state_ = nullptr;
  end_open_commands({&L, 1});
  StateMemory::close(L);
  return 1;
}

void Kmod_Lua::give_up_state(void* state) {
  const std::lock_guard lock(data_mutex_);
  std::erase(states_, static_cast<lua_State*>(state));
}

int Kmod_Lua::set_lib_prefix(const char* prefix) {
  if (!prefix) return 0;
  const std::lock_guard lock(data_mutex_);
  lib_prefix_ = prefix;
  return 1;
}

std::string Kmod_Lua::lib_prefix() {
  const std::lock_guard lock(data_mutex_);
  return lib_prefix_;
}

int Kmod_Lua::dump_all_funcs(int mode) { return static_cast<int>(dump_script_libraries(lib_prefix().c_str(), mode)); }

std::unique_lock<std::recursive_mutex> Kmod_Lua::lock_if(bool lock) {
  return lock ? std::unique_lock(interpreter_mutex_) : std::unique_lock<std::recursive_mutex>();
}

// --- Texts and functions

int Kmod_Lua::execute_string(const char* text, bool lock) {
  const auto guard = lock_if(lock);
  return text && load_and_run(main_state(), text, "_exelua1_");
}

int Kmod_Lua::execute_string_v2(void* state, const char* text, size_t length, bool lock) {
  const std::string_view source = text && length > 0 ? std::string_view(text, length) : tvc::utils::view(text);
  const auto guard = lock_if(lock);
  return !source.empty() && load_and_run(ready(state), source, "_exelua2_");
}

int Kmod_Lua::load_and_run(lua_State* L, std::string_view text, const char* chunk_name) {
  if (!L) return 0;
  const StackFrame frame(L);
  if (load(L, text, chunk_name) && call(L)) return 1;
  report(ErrorKind::kRuntime, nullptr, read_error(L));
  return 0;
}

int Kmod_Lua::check_script_validity(const char* text, const char* chunk_name, bool) {
  if (!text || !check_state_) return 0;
  if (!chunk_name) chunk_name = "tve_lua_noname";
  const std::lock_guard lock(check_mutex_);
  const StackFrame frame(check_state_);
  if (load(check_state_, text, chunk_name)) return 1;
  report(ErrorKind::kSyntax, chunk_name, read_error(check_state_));
  return 0;
}

int Kmod_Lua::call_script_func(void* state, const char* name, bool presence_only) {
  lua_State* L = ready(state);
  if (!L || !name) return 0;
  const StackFrame frame(L);
  if (!push_global(L, name)) {
    if (!presence_only) tracef_error("error: function %s is unknown.", name);
    return 0;
  }
  if (presence_only || call(L)) return 1;
  tracef_error("error running function %s: %s", name, read_error(L).c_str());
  return 0;
}

// --- Scripts

int Kmod_Lua::compile_script(Script* script, bool lock) {
  if (!script) return 0;
  const auto guard = lock_if(lock);
  if (!script->get_script_state()) {
    script->set_script_state(script->get_create_new_state() ? create_new_script_state() : main_state());
  }
  lua_State* L = ready(script->get_script_state());
  if (!L || !script->get_name()) return 0;

  const StackFrame frame(L);
  const bool compiled = load(L, *script);
  script->set_compiled(compiled);
  script->set_errors_state(!compiled);
  script->set_edit_rejected(false);
  if (!compiled) {
    report(ErrorKind::kSyntax, script->get_name(), read_error(L));
    return 0;
  }
  copy_to_global(L, script->get_name());
  // Live coding keeps the chunk where scripts cannot overwrite it.
  lua_rawsetp(L, LUA_REGISTRYINDEX, script);
  return 1;
}

int Kmod_Lua::execute_script(Script* script, bool) {
  if (!script || (!script->is_compiled() && !compile_script(script, false))) return 0;
  lua_State* L = ready(script->get_script_state());
  if (!L) return 0;
  const StackFrame frame(L);
  const int ran =
      script->get_livecoding_state() && script->get_filename() ? run_live(L, *script) : run_compiled(L, *script);
  if (script->get_run_mode() == SCRIPT_RUN_MODE_TERMINATE) flush_script_files(L);
  return ran;
}

int Kmod_Lua::run_compiled(lua_State* L, Script& script) {
  if (!push_global(L, script.get_name())) return 0;
  if (call(L)) return 1;
  const std::string message = read_error(L);
  count_failure(script);
  report_runtime(script, message);
  return 0;
}

int Kmod_Lua::run_live(lua_State* L, Script& script) {
  const bool edited = script.get_frame_update_state() && take_edit(L, script);
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &script) == LUA_TNIL) return run_compiled(L, script);
  if (!call(L)) {
    const std::string message = read_error(L);
    count_failure(script);
    report_runtime(script, message, edited);
    if (!script.is_edit_rejected()) script.set_error_msg(message.c_str());
    return 0;
  }
  if (script.get_consecutive_errors() > 0 && !script.is_edit_rejected()) {
    tracef("OK");
    script.set_consecutive_errors(0);
    script.set_error_msg(nullptr);
    script.forget_told_errors();
  }
  return 1;
}

/// Reloads the script's file, and tells whether that brought a new text that compiled.
bool Kmod_Lua::take_edit(lua_State* L, Script& script) {
  const unsigned revision = script.get_source_revision();
  if (!script.update_from_file() || script.get_source_revision() == revision) return false;
  const bool compiled = load(L, script);
  script.set_edit_rejected(!compiled);
  if (compiled) {
    lua_rawsetp(L, LUA_REGISTRYINDEX, &script);
  } else {
    count_failure(script);
    const std::string message = read_error(L);
    script.set_error_msg(message.c_str());
    report(ErrorKind::kSyntax, script.get_name(), message, /*again=*/true);
  }
  return compiled;
}

// --- Errors

std::string Kmod_Lua::read_error(lua_State* L) {
  std::string message = error_text(L);
  const std::lock_guard lock(data_mutex_);
  error_message_ = message;
  return message;
}

void Kmod_Lua::report(ErrorKind kind, const char* script_name, const std::string& message, bool again) const {
  const bool runtime = kind == ErrorKind::kRuntime;
  // The end that a thread is told of, not a fault.
  if (runtime && (ScriptThreads::is_stopping() || ScriptWatch::is_interrupted()) &&
      message.ends_with(kDemoIsStopping)) {
    tracef("script %s ends: %s", script_name ? script_name : "", message.c_str());
    return;
  }
  {
    const tvc::ConsoleQuiet quiet;
    if (script_name) {
      tracef_error(runtime ? "*** RUNTIME ERROR in script: \"%s\"" : "*** SYNTAX ERROR  in script: \"%s\"",
                   script_name);
    } else {
      tracef_error(runtime ? "*** RUNTIME ERROR" : "*** SYNTAX ERROR");
    }
    tracef_error("*** ERROR message -> %s", message.c_str());
  }
  // While the engine quits at the first error, the failure ends the step, and the host names it with the step.
  const Core3D* core = Kernel::get()->get_core3d();
  if (core && core->get_state_quit_demo_at_first_error()) return;
  tvc::LogMgr::get()->get_default_log()->tell_console(
      tvc::utils::format("script %s: %s", script_name ? script_name : "", message.c_str()), again);
}

void Kmod_Lua::report_runtime(Script& script, const std::string& message, bool anyway) const {
  const size_t told = script.told_error_count();
  if (!script.is_untold_error(message) && !anyway) return;
  report(ErrorKind::kRuntime, script.get_name(), message, anyway);
  if (told == script.told_error_count() || script.told_error_count() < Script::kMostToldErrors) return;
  const std::string notice =
      tvc::utils::format("script %s: further errors of this script are not shown", script.get_name());
  {
    const tvc::ConsoleQuiet quiet;
    tracef_error("*** %s", notice.c_str());
  }
  const Core3D* core = Kernel::get()->get_core3d();
  if (!core || !core->get_state_quit_demo_at_first_error()) tvc::LogMgr::get()->get_default_log()->tell_console(notice);
}

const char* Kmod_Lua::get_error_message() {
  thread_local std::string copy;
  const std::lock_guard lock(data_mutex_);
  copy = error_message_;
  return copy.empty() ? nullptr : copy.c_str();
}

}  // namespace tve
