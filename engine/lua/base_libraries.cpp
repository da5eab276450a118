#include "engine/lua/base_libraries.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <lua.hpp>

#include "core/runtime/dynamic_library.h"
#include "core/runtime/process.h"
#include "core/runtime/text.h"
#include "engine/core/script_watch.h"
#include "engine/core/utils.h"
#include "engine/lua/interrupted_waits.h"
#include "engine/lua/interruption.h"

namespace tve {
namespace {

/// The system's Lua modules are loaded by the first state instead of being linked: every library that the program
/// links is searched by each symbol look-up of the libraries loaded after it, the GL driver's thousands among them.
struct Module {
  const char* title;
  const char* file;
  const char* entry;
};

enum ModuleIndex { kFileSystem, kSocket, kMime, kSql, kModuleCount };

constexpr std::array<Module, kModuleCount> kModules = {{
    {"LuaFileSystem", "liblua5.4-filesystem.so.0", "luaopen_lfs"},
    {"LuaSocket core", "liblua5.4-socket.so.2", "luaopen_socket_core"},
    {"Mime core", "liblua5.4-mime.so.2", "luaopen_mime_core"},
    {"LuaSQL SQLite3 driver", "liblua5.4-sql-sqlite3.so.2", "luaopen_luasql_sqlite3"},
}};

struct Opened {
  BaseLibrary status;
  lua_CFunction opener = nullptr;
  tvc::DynamicLibrary library;
};

/// States keep the module's functions, so its library is never closed.
Opened open_module(ModuleIndex index) {
  const Module& module = kModules[index];
  Opened opened{{module.title, {}}, nullptr, tvc::DynamicLibrary(module.file)};
  opened.opener = opened.library.entry<int(lua_State*)>(module.entry);
  if (!opened.library.complete()) opened.status.error = opened.library.error();
  return opened;
}

/// What every state opens is loaded with the first state.
const std::array<Opened, kSql>& opened_with_states() {
  static const auto* const opened =
      new std::array<Opened, kSql>{open_module(kFileSystem), open_module(kSocket), open_module(kMime)};
  return *opened;
}

/// LuaSQL brings SQLite with it and few scripts ask for it, so the first `require "luasql"` loads it.
int open_luasql(lua_State* L) {
  static const Opened* const sql = new Opened(open_module(kSql));
  if (!sql->opener) return luaL_error(L, "%s unavailable: %s", sql->status.title, sql->status.error.c_str());
  return sql->opener(L);
}

constexpr size_t kMaxWidePrintLength = 4095;

void trace_wide(const char* text) {
  Utils::trace_w(tvc::utils::utf8_to_wide(text).substr(0, kMaxWidePrintLength).c_str());
}

/// One line for each string or number; other values are skipped.
template <void (*Trace)(const char*)>
int print(lua_State* L) {
  for (int i = 1; i <= lua_gettop(L); ++i) {
    if (const char* text = lua_tostring(L, i)) Trace(text);
  }
  return 0;
}

constexpr luaL_Reg kPrintFunctions[] = {
    {"print", print<Utils::trace>},
    {"wprint", print<trace_wide>},
    {"print2", print<Utils::trace_v2>},
    {},
};

/// Lua's `os.execute`, with the same results, run so that a signal that stops the program during the command is not
/// lost.
int execute(lua_State* L) {
  const char* command = luaL_optstring(L, 1, nullptr);
  const int status = ScriptWatch::Command().run(command);
  if (!command) {
    lua_pushboolean(L, status);
    return 1;
  }
  // Lua takes errno for the cause of a failure, which only -1 is: an interrupted wait that went on is none.
  if (status != -1) errno = 0;
  return luaL_execresult(L, status);
}

/// Lua's `os.exit`, with the same statuses, ending the process as its end does. The exit that Lua calls would run the
/// process's exit work on this thread, a window's or a script's, and tear down what the others still use.
[[noreturn]] int exit_at_once(lua_State* L) {
  const int status = lua_isboolean(L, 1) ? (lua_toboolean(L, 1) ? EXIT_SUCCESS : EXIT_FAILURE)
                                         : static_cast<int>(luaL_optinteger(L, 1, EXIT_SUCCESS));
  if (lua_toboolean(L, 2)) {
    // Its finalisers would wait for the commands that its scripts left open.
    tvc::utils::end_all_commands();
    lua_close(L);
  }
  tvc::utils::end_process_at_once(status);
}

}  // namespace

std::span<const BaseLibrary> base_libraries() {
  static const auto* const libraries = [] {
    auto* all = new std::array<BaseLibrary, kModuleCount>;
    for (int i = 0; i < kSql; ++i) (*all)[i] = opened_with_states()[i].status;
    (*all)[kSql] = {kModules[kSql].title, {}};
    return all;
  }();
  return *libraries;
}

void open_base_libraries(lua_State* L) {
  const auto& opened = opened_with_states();
  const int top = lua_gettop(L);
  luaL_openlibs(L);
  Interruption::watch(L);
  if (opened[kFileSystem].opener) luaL_requiref(L, "lfs", opened[kFileSystem].opener, true);
  if (opened[kSocket].opener) {
    luaL_requiref(L, "socket.core", opened[kSocket].opener, false);
    reach_socket_waits(L, -1);
  }
  if (opened[kMime].opener) luaL_requiref(L, "mime.core", opened[kMime].opener, false);

  luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
  lua_pushcfunction(L, open_luasql);
  lua_setfield(L, -2, "luasql");

  lua_pushglobaltable(L);
  luaL_setfuncs(L, kPrintFunctions, 0);
  if (lua_getfield(L, -1, "os") == LUA_TTABLE) {
    lua_pushcfunction(L, execute);
    lua_setfield(L, -2, "execute");
    lua_pushcfunction(L, exit_at_once);
    lua_setfield(L, -2, "exit");
  }
  if (lua_getfield(L, -2, "io") == LUA_TTABLE) reach_command_waits(L, lua_absindex(L, -1));
  lua_settop(L, top);
}

}  // namespace tve
