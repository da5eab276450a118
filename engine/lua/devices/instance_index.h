#pragma once

#include "engine/lua/binder.h"

namespace tve::lua {

inline int instance_index(lua_State* L, int index) { return lua_isinteger(L, index) ? arg<int>(L, index) : -1; }

/// The kind of parameter that names one instance of a mesh: -1, for none, unless it is a Lua integer.
using InstanceIndex = detail::ReadWith<instance_index>;

}  // namespace tve::lua
