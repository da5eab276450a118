#include "engine/lua/binder.h"

#include <cinttypes>
#include <string>

#include "core/runtime/log.h"
#include "core/runtime/text.h"

namespace tve::lua {

WideText::WideText(Arguments& in) {
  const std::string_view text = in.take<std::string_view>();
  is_text_ = text.data() != nullptr;
  text_[tvc::utils::utf8_to_wide(text).copy(text_, std::size(text_) - 1)] = 0;
}

namespace detail {

const char* string_only(lua_State* L, int index) {
  return lua_type(L, index) == LUA_TSTRING ? lua_tostring(L, index) : nullptr;
}

int push_wide(lua_State* L, const wchar_t* text) { return push(L, tvc::utils::wide_to_utf8(text)); }

namespace {

/// The name by which scripts call the running entry, such as "tv_gpu_buffer.create": the first library in which it
/// is found under the name that the call used, or else under any name. Only the name of the call when it is in none.
std::string entry_name(lua_State* L) {
  lua_Debug call{};
  if (!lua_getstack(L, 0, &call) || !lua_getinfo(L, "nf", &call)) return "?";
  const std::string_view used = tvc::utils::view(call.name);
  std::string found;
  const int top = lua_gettop(L);
  luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
  for (lua_pushnil(L); lua_next(L, -2); lua_pop(L, 1)) {
    if (lua_type(L, -2) != LUA_TSTRING || !lua_istable(L, -1)) continue;
    for (lua_pushnil(L); lua_next(L, -2); lua_pop(L, 1)) {
      if (lua_type(L, -2) != LUA_TSTRING || !lua_rawequal(L, -1, top)) continue;
      const std::string_view name = lua_tostring(L, -2);
      if (!found.empty() && name != used) continue;
      found = tvc::utils::format("%s.%s", lua_tostring(L, -4), lua_tostring(L, -2));
      if (name == used) break;
    }
    if (lua_gettop(L) > top + 3) break;  // The inner walk stopped at the name that the call used.
  }
  lua_settop(L, top - 1);
  return found.empty() ? std::string(used.empty() ? "?" : used) : found;
}

}  // namespace

void report(lua_State* L, const std::exception& failure) {
  tvc::tracef_error("*** script function %s failed: %s", entry_name(L).c_str(), failure.what());
}

void refuse_out_of_range(lua_State* L, int index, std::int64_t number, std::int64_t lowest, std::uint64_t highest) {
  tvc::tracef_warning("%s refused: argument %d, %" PRId64 ", lies outside %" PRId64 " to %" PRIu64,
                      entry_name(L).c_str(), index, number, lowest, highest);
}

}  // namespace detail

void refuse(lua_State* L, const std::string& why) {
  tvc::tracef_error("%s refused: %s", detail::entry_name(L).c_str(), why.c_str());
}
}  // namespace tve::lua
