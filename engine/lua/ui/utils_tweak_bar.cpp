// The entries of tv_utils that tie a tweak bar's variables to Lua globals.

#include "core/interfaces/tweak_bar.h"
#include "engine/host_api/tweak_bar.h"
#include "engine/lua/ui/utils_entries.h"

namespace tve::lua::utils {
namespace {

using Type = tvc::TweakBarPlugin::VariableType;

constexpr const char* kVectorFields[] = {"x", "y", "z", "w"};
constexpr const char* kColorFields[] = {"r", "g", "b", "a"};

/// The arguments of an entry that adds a variable. Leaves the global's value, or nil, on top of the stack.
struct Variable {
  explicit Variable(lua_State* L)
      : bar(arg<int>(L, 1)), name(detail::string_only(L, 2)), definition(detail::string_only(L, 3)) {
    if (name) {
      lua_getglobal(L, name);
    } else {
      lua_pushnil(L);
    }
  }

  int bar;
  const char* name;
  const char* definition;
};

template <typename T>
int add_number(lua_State* L, int (*add)(int, const char*, T, const char*)) {
  const Variable variable(L);
  if (lua_isnumber(L, -1)) add(variable.bar, variable.name, arg<T>(L, -1), variable.definition);
  return 0;
}

std::array<float, 4> read_fields(lua_State* L, std::span<const char* const> fields) {
  std::array<float, 4> values{};
  for (size_t i = 0; i < fields.size(); ++i) values[i] = tve_lua_utils_gettablefield_real(L, fields[i]);
  return values;
}

void write_fields(lua_State* L, const char* global, std::span<const char* const> fields, const float* values) {
  lua_getglobal(L, global);
  for (const char* field : fields) {
    push(L, *values++);
    lua_setfield(L, -2, field);
  }
}

void write_number(lua_State* L, const char* global, lua_Number value) {
  push(L, value);
  lua_setglobal(L, global);
}

// The plug-in reports colours and quaternions as one type, so the registry remembers which variables are quaternions.

void push_quaternion_key(lua_State* L, int bar, const char* name) { lua_pushfstring(L, "tve.twbar.%d.%s", bar, name); }

bool is_quaternion(lua_State* L, int bar, const char* name) {
  push_quaternion_key(L, bar, name);
  lua_rawget(L, LUA_REGISTRYINDEX);
  return lua_toboolean(L, -1);
}

int add_four_floats(lua_State* L, bool quaternion) {
  const Variable variable(L);
  if (!lua_istable(L, -1)) return 0;
  const auto [a, b, c, d] = read_fields(L, quaternion ? kVectorFields : kColorFields);
  const auto add = quaternion ? tve_twbar_add_var_quat4f : tve_twbar_add_var_rgba;
  add(variable.bar, variable.name, a, b, c, d, variable.definition);
  push_quaternion_key(L, variable.bar, variable.name);
  lua_pushboolean(L, quaternion);
  lua_rawset(L, LUA_REGISTRYINDEX);
  return 0;
}

template <typename T>
T value_of(int (*get)(int, size_t, T*), int bar, size_t variable) {
  T value{};
  get(bar, variable, &value);
  return value;
}

void write_back(lua_State* L, int bar, size_t variable) {
  const char* name = value_of(tve_twbar_get_var_name, bar, variable);
  if (!name) return;
  float values[4] = {};
  switch (value_of(tve_twbar_get_var_type, bar, variable)) {
    case Type::kInteger:
      return write_number(L, name, value_of(tve_twbar_get_var_integer, bar, variable));
    case Type::kFloat:
      return write_number(L, name, value_of(tve_twbar_get_var_float, bar, variable));
    case Type::kBoolean:
      return write_number(L, name, value_of(tve_twbar_get_var_boolean, bar, variable));
    case Type::kThreeFloats:
      tve_twbar_get_var_xyz(bar, variable, values);
      return write_fields(L, name, std::span(kVectorFields).first(3), values);
    case Type::kFourFloats:
      tve_twbar_get_var_xyzw(bar, variable, values);
      return write_fields(L, name, is_quaternion(L, bar, name) ? kVectorFields : kColorFields, values);
  }
}

}  // namespace

int twbar_add_var_float(lua_State* L) { return add_number(L, tve_twbar_add_var_float); }
int twbar_add_var_integer(lua_State* L) { return add_number(L, tve_twbar_add_var_integer); }
int twbar_add_var_boolean(lua_State* L) { return add_number(L, tve_twbar_add_var_boolean); }
int twbar_add_var_rgba(lua_State* L) { return add_four_floats(L, false); }
int twbar_add_var_quat4f(lua_State* L) { return add_four_floats(L, true); }

int twbar_add_var_dir3f(lua_State* L) {
  const Variable variable(L);
  if (!lua_istable(L, -1)) return 0;
  const auto values = read_fields(L, std::span(kVectorFields).first(3));
  tve_twbar_add_var_dir3f(variable.bar, variable.name, values[0], values[1], values[2], variable.definition);
  return 0;
}

int twbar_update(lua_State* L) {
  for (size_t index = 0, num_bars = tve_twbar_get_num_bars(); index < num_bars; ++index) {
    const int bar = tve_twbar_get_bar_id(index);
    size_t num_variables = 0;
    tve_twbar_get_num_vars(bar, &num_variables);
    for (size_t variable = 0; variable < num_variables; ++variable) {
      lua_settop(L, 0);
      write_back(L, bar, variable);
    }
  }
  return 0;
}

}  // namespace tve::lua::utils
