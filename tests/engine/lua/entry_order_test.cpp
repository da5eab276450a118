// Scripts in the field call the libraries' entries by these names, and the documentation's function lists show them
// in this order, so both are part of the interface. The lists stand in entries/tv_NAME.txt, one name a line, with the
// marker "_stop_dump_" where it stands; a name listed twice is registered once, and the later entry is the one kept.

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <lua.hpp>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/lua/libraries.h"
#include "engine/lua/library.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"

namespace tve {
namespace {

std::string table_of(const ScriptLibrary& library) { return std::string("tv_") + library.name(); }

std::vector<std::string> listed(const ScriptLibrary& library) {
  std::ifstream in(test::source_path("tests/engine/lua/entries/" + table_of(library) + ".txt"));
  std::vector<std::string> names;
  for (std::string name; in >> name;) names.push_back(name);
  return names;
}

/// The names in the order in which registration first sets them, read through a table that records each new key.
std::vector<std::string> registered(const ScriptLibrary& library) {
  const std::unique_ptr<lua_State, decltype(&lua_close)> owned(luaL_newstate(), lua_close);
  lua_State* L = owned.get();
  luaL_openlibs(L);
  const std::string record =
      "order = {} " + table_of(library) +
      " = setmetatable({}, {__newindex = function(t, k, v) order[#order + 1] = k rawset(t, k, v) end})";
  EXPECT_EQ(luaL_dostring(L, record.c_str()), LUA_OK);
  library.register_in(L, "tv_");

  std::vector<std::string> names;
  lua_getglobal(L, "order");
  for (lua_Integer i = 1; lua_geti(L, -1, i) == LUA_TSTRING; ++i) {
    names.emplace_back(lua_tostring(L, -1));
    lua_pop(L, 1);
  }
  return names;
}

class EntryOrder : public testing::TestWithParam<const ScriptLibrary*> {
 protected:
  const ScriptLibrary& library() const { return *GetParam(); }
};

TEST_P(EntryOrder, TheTableHoldsEveryListedEntryInOrder) {
  const std::vector<std::string> expected = listed(library());
  ASSERT_FALSE(expected.empty()) << "no list for " << table_of(library());
  const std::vector<std::string_view> names = library().names();
  EXPECT_THAT(std::vector<std::string>(names.begin(), names.end()), testing::ElementsAreArray(expected));
}

TEST_P(EntryOrder, ScriptsGetEachNameOnceInTheListedOrder) {
  std::vector<std::string> expected;
  for (const std::string& name : listed(library())) {
    if (std::ranges::find(expected, name) == expected.end()) expected.push_back(name);
  }
  EXPECT_EQ(registered(library()), expected);
}

TEST_P(EntryOrder, TheDumpListsTheEntriesBeforeTheMarker) {
  const std::string table = table_of(library());
  std::vector<std::string> expected;
  for (const std::string& name : listed(library())) {
    if (name == "_stop_dump_") break;
    expected.push_back(table + "." + name);
  }
  const test::LogCapture log;
  library().dump_functions("tv_", 0);
  std::vector<std::string> dumped;
  std::istringstream lines(log.text());
  for (std::string word; lines >> word;) {
    if (word.starts_with(table + ".")) dumped.push_back(word);
  }
  EXPECT_EQ(dumped, expected);
}

INSTANTIATE_TEST_SUITE_P(Libraries, EntryOrder,
                         testing::Values(&LuaLibTveCamera, &LuaLibTveGpuBuffer, &LuaLibTveGpuProgram, &LuaLibTveLight,
                                         &LuaLibTveMaterial, &LuaLibTveMesh, &LuaLibTveModel, &LuaLibTveNode,
                                         &LuaLibTveObject, &LuaLibTveParticleSystem, &LuaLibTvePolyline,
                                         &LuaLibTveRenderTarget, &LuaLibTveRenderer, &LuaLibTveSkybox,
                                         // Physics, compute, media and devices.
                                         &LuaLibTvePhysX3, &LuaLibTvePhysX4, &LuaLibTvePhysX5, &LuaLibTveBullet3,
                                         &LuaLibTveBox2D, &LuaLibTveFleX, &LuaLibTveRivaTunerMonitoring,
                                         &LuaLibTveOpenCL, &LuaLibTveCUDA, &LuaLibTveImageMagick, &LuaLibTveAudio,
                                         &LuaLibTveAV, &LuaLibTveRPi, &LuaLibTveDemoLib, &LuaLibTveOpenVR,
                                         &LuaLibTveLeapMotion, &LuaLibTveLogitechLedSdk, &LuaLibTveDravikHalor),
                         [](const auto& info) {
                           std::string name = info.param->name();
                           std::erase(name, '_');
                           return name;
                         });

}  // namespace
}  // namespace tve
