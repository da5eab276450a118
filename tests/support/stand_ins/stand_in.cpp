// One source for the stand-ins of all outside plug-ins. Each operation calls the Lua function `rig.on_plugin_call`
// with the plug-in's name, the operation's position and its arguments, and returns what that returns.

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include STAND_IN_HEADER
#include "core/drawables/font.h"
#include "core/drawables/vertex_pool.h"
#include "core/math/mat4.h"
#include "core/mesh/mesh.h"
#include "core/render/gpu_program.h"
#include "core/render/render_target.h"
#include "core/render/texture.h"
#include "core/scene/camera.h"
#include "engine/lua/stack.h"

namespace {

using namespace tvc;
using namespace tve;
using tve::lua::arg;
using tve::lua::push;

/// How string.pack spells what a `T*` points at; null for a record, whose layout the test gives.
template <typename T>
const char* pack_format() {
  if constexpr (std::is_same_v<T, char>) {
    return "z";
  } else if constexpr (std::is_same_v<T, double>) {
    return "d";
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, vec3> || std::is_same_v<T, vec4> ||
                       std::is_same_v<T, quat> || std::is_same_v<T, mat4>) {
    return "f";
  } else if constexpr (std::is_integral_v<T>) {
    return sizeof(T) == 1 ? "B" : sizeof(T) == 8 ? "i8" : std::is_signed_v<T> ? "i4" : "I4";
  } else if constexpr (std::is_pointer_v<T>) {
    return "node";
  } else {
    return nullptr;
  }
}

template <typename T>
void push_argument(lua_State* L, T& argument) {
  using Value = std::remove_const_t<T>;
  using Target = std::remove_const_t<std::remove_pointer_t<Value>>;
  if constexpr (std::is_same_v<Value, bool>) {
    lua_pushboolean(L, argument);
  } else if constexpr (std::is_arithmetic_v<Value> || std::is_enum_v<Value> || std::is_same_v<Value, const char*>) {
    push(L, argument);
  } else if constexpr (!std::is_pointer_v<Value>) {
    T* address = &argument;
    push_argument(L, address);
  } else if (!argument) {
    lua_pushnil(L);
  } else if constexpr (std::is_same_v<Target, Renderer>) {
    push(L, "renderer");
  } else if constexpr (std::is_function_v<Target>) {
    push(L, "callback");
  } else if constexpr (std::is_convertible_v<Value, const Node*> || std::is_same_v<Target, GpuRenderTarget>) {
    push(L, argument->getid());
  } else {
    lua_newtable(L);
    push(L, static_cast<const void*>(argument));
    lua_setfield(L, -2, "address");
    push(L, pack_format<Target>());
    lua_setfield(L, -2, "format");
  }
}

/// A text or a record comes from Lua as a string, of which a copy lasts until the next one.
template <typename Result>
Result read_result(lua_State* L) {
  if constexpr (std::is_pointer_v<Result>) {
    static std::string kept;
    if (lua_type(L, -1) != LUA_TSTRING) return arg<Result>(L, -1);
    return reinterpret_cast<Result>((kept = arg<std::string_view>(L, -1)).data());
  } else {
    return arg<Result>(L, -1);
  }
}

template <typename Result, typename... Arguments>
Result forward(int position, Arguments&... arguments) {
  // Null once the test has ended, and in a program that is not the script rig.
  const auto get_state = reinterpret_cast<lua_State* (*)()>(dlsym(RTLD_DEFAULT, "rig_callback_state"));
  lua_State* L = get_state ? get_state() : nullptr;
  if (!L) return Result();

  lua_settop(L, 0);
  lua_checkstack(L, LUA_MINSTACK + sizeof...(arguments));
  lua_getglobal(L, "rig");
  lua_getfield(L, -1, "on_plugin_call");
  push(L, STAND_IN_NAME, position);
  (push_argument(L, arguments), ...);
  if (lua_pcall(L, 2 + sizeof...(arguments), 1, 0) != LUA_OK) {
    std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
    std::abort();
  }
  if constexpr (!std::is_void_v<Result>) return read_result<Result>(L);
}

class StandIn : public STAND_IN_CLASS {
 public:
  StandIn() { set_identity(STAND_IN_TYPE, STAND_IN_NAME, "Stand-in for tests", {1, 0, 0}); }

  int start() override {
    tracef("started");
    return Plugin::start();
  }

#include "operations.inc"
};

}  // namespace

tvc::Plugin* tvc_plugin_create() { return new StandIn; }
void tvc_plugin_destroy(tvc::Plugin* plugin) { delete plugin; }
