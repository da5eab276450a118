#include "engine/lua/base_libraries.h"

#include <array>
#include <lua.hpp>

#include "core/runtime/dynamic_library.h"
#include "core/runtime/text.h"
#include "engine/core/utils.h"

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

struct LoadedModules {
  std::array<BaseLibrary, kModuleCount> status;
  std::array<lua_CFunction, kModuleCount> openers{};
};

/// States keep the modules' functions, so the libraries are never closed.
const LoadedModules& loaded_modules() {
  static const LoadedModules* const loaded = [] {
    auto* modules = new LoadedModules;
    for (int i = 0; i < kModuleCount; ++i) {
      auto* library = new tvc::DynamicLibrary(kModules[i].file);
      modules->status[i].title = kModules[i].title;
      if (!*library) {
        modules->status[i].error = library->error();
      } else if (!library->resolve(kModules[i].entry, modules->openers[i])) {
        modules->status[i].error = tvc::utils::format("%s has no %s", kModules[i].file, kModules[i].entry);
      }
    }
    return modules;
  }();
  return *loaded;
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

}  // namespace

std::span<const BaseLibrary> base_libraries() { return loaded_modules().status; }

void open_base_libraries(lua_State* L) {
  const auto& opener = loaded_modules().openers;
  const int top = lua_gettop(L);
  luaL_openlibs(L);
  if (opener[kFileSystem]) luaL_requiref(L, "lfs", opener[kFileSystem], true);
  if (opener[kSocket]) luaL_requiref(L, "socket.core", opener[kSocket], false);
  if (opener[kMime]) luaL_requiref(L, "mime.core", opener[kMime], false);

  luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
  if (opener[kSql]) {
    lua_pushcfunction(L, opener[kSql]);
    lua_setfield(L, -2, "luasql");
  }

  lua_pushglobaltable(L);
  luaL_setfuncs(L, kPrintFunctions, 0);
  lua_settop(L, top);
}

}  // namespace tve
