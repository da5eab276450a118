#include "engine/lua/binder.h"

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

void report(lua_State* L, const std::exception& failure) {
  lua_Debug call{};
  if (lua_getstack(L, 0, &call)) lua_getinfo(L, "n", &call);
  tvc::tracef_error("*** script function %s failed: %s", call.name ? call.name : "?", failure.what());
}

}  // namespace detail
}  // namespace tve::lua
