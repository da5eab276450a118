#include <gmock/gmock.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/lua/libraries.h"
#include "engine/lua/library.h"
#include "tests/support/paths.h"

namespace tve {
namespace {

/// The documented list of a library's entries: one name a line, in the order of its table.
std::vector<std::string> listed(const std::string& file) {
  std::ifstream in(test::source_path("tests/engine/lua/graphics/entries/" + file));
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) names.push_back(line);
  }
  return names;
}

struct Listed {
  const ScriptLibrary* library;
  const char* file;
};

class EntryNamesTest : public testing::TestWithParam<Listed> {};

// The order is that of the dump, and of the later of two entries with one name, so it is part of the interface.
TEST_P(EntryNamesTest, AreThoseListedInTheirOrder) {
  const std::vector<std::string> expected = listed(GetParam().file);
  ASSERT_FALSE(expected.empty()) << GetParam().file;
  const std::vector<std::string_view> names = GetParam().library->names();
  EXPECT_THAT(std::vector<std::string>(names.begin(), names.end()), testing::ElementsAreArray(expected));
}

INSTANTIATE_TEST_SUITE_P(Graphics, EntryNamesTest,
                         testing::Values(Listed{&LuaLibTveRenderer, "renderer.txt"},
                                         Listed{&LuaLibTveRenderTarget, "render_target.txt"},
                                         Listed{&LuaLibTveGpuBuffer, "gpu_buffer.txt"},
                                         Listed{&LuaLibTveGpuProgram, "gpu_program.txt"}),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           name.resize(name.find('.'));
                           std::erase(name, '_');
                           return name;
                         });

}  // namespace
}  // namespace tve
