#include "engine/lua/stack.h"

#include <cmath>
#include <limits>

namespace tve::lua {

std::int64_t truncated(lua_State* L, int index) {
  int is_integer = 0;
  const lua_Integer integer = lua_tointegerx(L, index, &is_integer);
  if (is_integer) return integer;

  const double number = lua_tonumberx(L, index, nullptr);
  if (std::isnan(number)) return 0;
  if (number >= 0x1p63) return std::numeric_limits<std::int64_t>::max();
  if (number <= -0x1p63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(number);
}

bool flag(lua_State* L, int index) { return lua_isboolean(L, index) ? lua_toboolean(L, index) : arg<bool>(L, index); }

bool scratch_fits(std::int64_t count, std::size_t item_size) {
  constexpr std::size_t kMaxBytes = std::size_t{1} << 29;
  return count > 0 && static_cast<std::size_t>(count) <= kMaxBytes / item_size;
}

void* scratch_memory(lua_State* L, std::int64_t count, std::size_t item_size) {
  return scratch_fits(count, item_size) ? lua_newuserdatauv(L, count * item_size, 0) : nullptr;
}

float tve_lua_utils_gettablefield_real(lua_State* L, const char* name) {
  lua_getfield(L, -1, name);
  const float value = arg<float>(L, -1);
  lua_pop(L, 1);
  return value;
}

}  // namespace tve::lua
