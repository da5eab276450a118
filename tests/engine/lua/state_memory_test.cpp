#include "engine/lua/state_memory.h"

#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>

namespace tve {
namespace {

/// Runs `chunk` and answers its one result, or the error.
std::string run(lua_State* L, const char* chunk) {
  const bool ran = luaL_dostring(L, chunk) == LUA_OK;
  std::string result = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no text)";
  lua_settop(L, 0);
  return ran ? result : "error: " + result;
}

// Much more than one block, in pieces small and large: names, tables, and tables too big for a block.
constexpr const char* kFill = R"(
  library = {}
  for i = 1, 4000 do library['entry_' .. i] = {i} end
  big = {} for i = 1, 3000 do big['key_' .. i] = i end
  list = {1, 2, 3}
  return 'filled')";

TEST(StateMemoryTest, WhatIsMadeInBulkLastsThroughGrowthAndCollections) {
  lua_State* L = StateMemory::new_state();
  ASSERT_NE(L, nullptr);
  luaL_openlibs(L);
  {
    const StateMemory::Bulk bulk(L);
    ASSERT_EQ(run(L, kFill), "filled");
  }
  // Growing moves a table's parts out of the blocks, dropping some gives theirs up, and new pieces come from the C
  // library; none of it may disturb what stays.
  const char* churn = R"(
    for i = 4001, 20000 do library['entry_' .. i] = {i} end
    for i = 1, 4000, 2 do library['entry_' .. i] = nil end
    for round = 1, 3 do
      local garbage = {} for i = 1, 5000 do garbage[i] = 'g' .. i .. round end
      collectgarbage('collect')
    end
    for i = 2, 20000, 2 do
      local entry = library['entry_' .. i]
      if not entry or entry[1] ~= i then return 'lost entry ' .. i end
    end
    for i = 4, 10000 do list[i] = i end
    for i = 1, 3000 do if big['key_' .. i] ~= i then return 'lost key ' .. i end end
    for i = 1, 10000 do if list[i] ~= i then return 'lost item ' .. i end end
    return 'kept')";
  EXPECT_EQ(run(L, churn), "kept");
  StateMemory::close(L);
}

}  // namespace
}  // namespace tve
