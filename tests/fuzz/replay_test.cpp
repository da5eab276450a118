#include <gtest/gtest.h>

#include <cstdio>

#include "core/runtime/files.h"
#include "tests/fuzz/targets.h"

namespace {

// A fault ends the process, after the name of its input. Most show only under the sanitizers.
TEST(HostileInputs, EveryReaderSurvivesItsOwnAndThoseOfTheOthers) {
  for (const fuzz::Target& owner : fuzz::targets()) {
    for (const std::string& path : owner.inputs()) {
      const std::optional<tvc::Bytes> input = tvc::utils::file_content_read(path);
      ASSERT_TRUE(input) << path;
      std::fprintf(stderr, "%s\n", path.c_str());
      for (const fuzz::Target& target : fuzz::targets()) target.read(*input);
    }
  }
}

}  // namespace
