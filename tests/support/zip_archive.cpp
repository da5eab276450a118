#include "tests/support/zip_archive.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/paths.h"

namespace test {

std::string write_zip(const std::string& path, const ZipEntries& entries) {
  const TempDir folder;
  for (const auto& [name, contents] : entries) folder.write(name, contents);
  const std::string command = "cd '" + folder.path() + "' && zip -q -r -D -X '" + path + "' .";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return path;
}

}  // namespace test
