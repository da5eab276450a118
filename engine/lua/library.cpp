#include "engine/lua/library.h"

#include <cstring>
#include <string_view>

#include "core/runtime/log.h"
#include "core/runtime/text.h"

namespace tve {
namespace {

/// Replaces the table on top of the stack by the one that a dotted path names in it, making the missing levels; the
/// last one is made with room for `size` fields. Returns false when a level holds something else.
bool find_table(lua_State* L, std::string_view path, int size) {
  while (!path.empty()) {
    const std::string_view key = tvc::utils::take_until(path, '.');
    lua_pushlstring(L, key.data(), key.size());
    if (lua_rawget(L, -2) == LUA_TNIL) {
      lua_pop(L, 1);
      lua_createtable(L, 0, path.empty() ? size : 1);
      lua_pushlstring(L, key.data(), key.size());
      lua_pushvalue(L, -2);
      lua_rawset(L, -4);
    }
    lua_remove(L, -2);
    if (!lua_istable(L, -1)) return false;
  }
  return true;
}

/// Pushes the table of a module, which is both a global and a loaded module.
void push_module(lua_State* L, const char* name, int size) {
  luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
  if (lua_getfield(L, -1, name) != LUA_TTABLE) {
    lua_pop(L, 1);
    lua_pushglobaltable(L);
    if (!find_table(L, name, size)) luaL_error(L, "name conflict for module '%s'", name);
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, name);
  }
  lua_remove(L, -2);
}

void dump_entry(const char* prefix, const char* library, const char* name, int kind) {
  switch (kind) {
    case 0:
      return tvc::simple_tracef("%s%s.%s", prefix, library, name);
    case 1:
      return tvc::simple_tracef("%s%s.%s()", prefix, library, name);
    case 2:
      return tvc::simple_tracef("<li>%s%s.%s()</li>", prefix, library, name);
    case 3:
      return tvc::simple_tracef("<li><a href=\"scripting_%s.php#%s\">%s%s.%s()</a></li>", library, name, prefix,
                                library, name);
  }
}

}  // namespace

int _stop_dump_(lua_State*) { return 0; }

void ScriptLibrary::register_in(lua_State* L, const char* prefix) const {
  std::size_t size = 0;
  for (const Entries entries : runs_) size += entries.size();
  push_module(L, lua_pushfstring(L, "%s%s", prefix ? prefix : "tve_", name_), static_cast<int>(size));
  // Every state takes thousands of entries. Without a metatable a raw store means the same as an assignment,
  // and it skips the cache of C strings, which would miss for each new name anyway.
  const bool plain = !lua_getmetatable(L, -1);
  if (!plain) lua_pop(L, 1);
  for (const Entries entries : runs_) {
    for (const auto& [name, function] : entries) {
      if (plain) {
        lua_pushlstring(L, name, std::strlen(name));
        lua_pushcfunction(L, function);
        lua_rawset(L, -3);
      } else {
        lua_pushcfunction(L, function);
        lua_setfield(L, -2, name);
      }
    }
  }
  lua_pop(L, 2);
}

std::size_t ScriptLibrary::dump_functions(const char* prefix, int kind) const {
  std::size_t slots = 1;
  for (const Entries entries : runs_) {
    for (const luaL_Reg& entry : entries) {
      if (std::string_view(entry.name).starts_with("_stop")) return 0;
      dump_entry(prefix ? prefix : "", name_, entry.name, kind);
      ++slots;
    }
  }
  return slots;
}

std::vector<std::string_view> ScriptLibrary::names() const {
  std::vector<std::string_view> names;
  for (const Entries entries : runs_) {
    for (const luaL_Reg& entry : entries) names.emplace_back(entry.name);
  }
  return names;
}

}  // namespace tve
