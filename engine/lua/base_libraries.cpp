#include "engine/lua/base_libraries.h"

#include <lua.hpp>

#include "core/runtime/text.h"
#include "engine/core/utils.h"

extern "C" {
int luaopen_lfs(lua_State* L);
int luaopen_socket_core(lua_State* L);
int luaopen_mime_core(lua_State* L);
int luaopen_luasql_sqlite3(lua_State* L);
}

namespace tve {
namespace {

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

void open_base_libraries(lua_State* L) {
  const int top = lua_gettop(L);
  luaL_openlibs(L);
  luaL_requiref(L, "lfs", luaopen_lfs, true);
  luaL_requiref(L, "socket.core", luaopen_socket_core, false);
  luaL_requiref(L, "mime.core", luaopen_mime_core, false);

  luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
  lua_pushcfunction(L, luaopen_luasql_sqlite3);
  lua_setfield(L, -2, "luasql");

  lua_pushglobaltable(L);
  luaL_setfuncs(L, kPrintFunctions, 0);
  lua_settop(L, top);
}

}  // namespace tve
