#pragma once

#include <cstdio>

#include "engine/lua/binder.h"

namespace tve::lua {

/// What stands for a value that is neither a string nor a number.
struct Substitutes {
  const char* nil;
  const char* boolean;
  const char* other;
  const char* absent = nil;

  const char* of_type(int type) const {
    return type == LUA_TNONE ? absent : type == LUA_TNIL ? nil : type == LUA_TBOOLEAN ? boolean : other;
  }
};

/// A kind of parameter: any Lua value as text.
template <const Substitutes& Names>
struct Printed {
  template <typename>
  struct Slot {
    explicit Slot(Arguments& in) {
      const int index = in.next++, type = lua_type(in.L, index);
      if (type == LUA_TSTRING) {
        text = lua_tostring(in.L, index);
      } else if (type == LUA_TNUMBER) {
        std::snprintf(digits, sizeof digits, "%f", arg<float>(in.L, index));
      } else {
        text = Names.of_type(type);
      }
    }
    const char* get() const { return text ? text : digits; }
    static int push(lua_State*) { return 0; }

    const char* text = nullptr;
    char digits[32] = {};
  };
};

}  // namespace tve::lua
