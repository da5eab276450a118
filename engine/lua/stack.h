#pragma once

// How library entries read their arguments and push their results. Reading is lenient: whatever does not convert,
// an absent argument included, is 0, 0.0 or null, and no error is raised. So `true` is 0 as an integer, and 2.5 is 2.

#include <cstdint>
#include <lua.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// Every entry calls these for each argument and result. Declared again so that the calls go straight through the
// GOT: a PLT stub would add a jump, and a cache line of its own, to each of them. Compilers without the attribute call
// them as usual.
#if __has_cpp_attribute(gnu::noplt)
extern "C" {
[[gnu::noplt]] lua_Integer lua_tointegerx(lua_State* L, int index, int* is_number);
[[gnu::noplt]] lua_Number lua_tonumberx(lua_State* L, int index, int* is_number);
[[gnu::noplt]] const char* lua_tolstring(lua_State* L, int index, size_t* length);
[[gnu::noplt]] void* lua_touserdata(lua_State* L, int index);
[[gnu::noplt]] int lua_type(lua_State* L, int index);
[[gnu::noplt]] int lua_toboolean(lua_State* L, int index);
[[gnu::noplt]] void lua_pushinteger(lua_State* L, lua_Integer value);
[[gnu::noplt]] void lua_pushnumber(lua_State* L, lua_Number value);
[[gnu::noplt]] const char* lua_pushstring(lua_State* L, const char* text);
[[gnu::noplt]] const char* lua_pushlstring(lua_State* L, const char* text, size_t length);
[[gnu::noplt]] void lua_pushlightuserdata(lua_State* L, void* pointer);
}
#endif

namespace tve::lua {

/// A number cut toward zero: the one rule by which every integer argument is read. NaN gives 0, and what lies outside
/// the 64-bit range gives the nearest end of it.
std::int64_t truncated(lua_State* L, int index);

/// A Lua boolean as it is; anything else as an integer tested against 0.
bool flag(lua_State* L, int index);

/// The argument at `index`, by the rule of its type:
/// - integers of every type and width, enumerations, `bool` and bytes take any number, or a text that holds one, cut
///   toward zero: 2.5 is 2 and -2.5 is -2. That is cut to the type's low bits, so that -1 is the largest value of an
///   unsigned type;
/// - `const char*` and `std::string_view` take strings and numbers, and last until the entry returns;
/// - other pointers take the address of a userdata.
template <typename T>
T arg(lua_State* L, int index) {
  if constexpr (std::is_same_v<T, bool>) {
    return arg<int>(L, index) != 0;
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(lua_tonumberx(L, index, nullptr));
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    return static_cast<T>(truncated(L, index));
  } else if constexpr (std::is_same_v<T, const char*>) {
    return lua_tolstring(L, index, nullptr);
  } else if constexpr (std::is_same_v<T, std::string_view>) {
    std::size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return {text, length};
  } else {
    static_assert(std::is_pointer_v<T>, "no rule reads this type from Lua");
    return static_cast<T>(lua_touserdata(L, index));
  }
}

/// The same, but `fallback` for nil or no argument.
template <typename T>
T arg_or(lua_State* L, int index, T fallback) {
  return lua_isnoneornil(L, index) ? fallback : arg<T>(L, index);
}

/// Pushes values and returns how many. A `bool` becomes 1 or 0, a null text nil, a pointer a light userdata.
template <typename T, typename... More>
int push(lua_State* L, const T& value, const More&... more) {
  if constexpr (std::is_floating_point_v<T>) {
    lua_pushnumber(L, value);
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    lua_pushinteger(L, static_cast<lua_Integer>(value));
  } else if constexpr (std::is_convertible_v<T, const char*>) {
    lua_pushstring(L, value);
  } else if constexpr (std::is_convertible_v<T, std::string_view>) {
    lua_pushlstring(L, value.data(), value.size());
  } else {
    static_assert(std::is_pointer_v<T>, "no rule pushes this type to Lua");
    lua_pushlightuserdata(L, const_cast<void*>(static_cast<const void*>(value)));
  }
  if constexpr (sizeof...(more) > 0) push(L, more...);
  return 1 + sizeof...(more);
}

/// Whether `scratch_memory` gives memory for this count: it is at least 1 and not too large to be meant.
bool scratch_fits(std::int64_t count, std::size_t item_size);

/// Memory for `count` items that Lua owns, so that no error can leak it. It is pushed on the stack and lasts
/// until the entry returns. Null where `scratch_fits` is false.
void* scratch_memory(lua_State* L, std::int64_t count, std::size_t item_size);

/// The same as items that hold their default value; empty where that gives null.
template <typename T>
std::span<T> scratch(lua_State* L, std::int64_t count) {
  static_assert(std::is_trivially_destructible_v<T>);
  T* items = static_cast<T*>(scratch_memory(L, count, sizeof(T)));
  if (!items) return {};
  std::uninitialized_value_construct_n(items, count);
  return {items, static_cast<std::size_t>(count)};
}

/// The named field of the table on top of the stack; 0 unless it is a number or a numeric text.
float tve_lua_utils_gettablefield_real(lua_State* L, const char* name);

/// The first `count` values of the table at `index`, in scratch memory; missing ones keep their default. Items
/// with an `x` member are vectors, read from tables with the fields x, y, z and w; other values are then skipped.
/// Empty, without a look at the table, where `scratch` is. Otherwise it RAISES A LUA ERROR when there is no table.
/// Read the entry's other arguments first: the scratch memory takes the place of the first absent one.
template <typename T>
std::span<T> list(lua_State* L, int index, std::int64_t count) {
  if (!scratch_fits(count, sizeof(T))) return {};
  luaL_checktype(L, index, LUA_TTABLE);
  const std::span<T> items = scratch<T>(L, count);
  const int top = lua_gettop(L);
  lua_pushnil(L);
  for (auto item = items.begin(); item != items.end() && lua_next(L, index); lua_pop(L, 1)) {
    if constexpr (requires { item->x; }) {
      if (!lua_istable(L, -1)) continue;
      item->x = tve_lua_utils_gettablefield_real(L, "x");
      item->y = tve_lua_utils_gettablefield_real(L, "y");
      if constexpr (requires { item->z; }) item->z = tve_lua_utils_gettablefield_real(L, "z");
      if constexpr (requires { item->w; }) item->w = tve_lua_utils_gettablefield_real(L, "w");
    } else {
      *item = arg<T>(L, -1);
    }
    ++item;
  }
  lua_settop(L, top);
  return items;
}

}  // namespace tve::lua
