#include "tests/support/paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace test {

namespace fs = std::filesystem;

std::string source_path(std::string_view relative) { return fs::path(TARVON_SOURCE_DIR) / relative; }

std::string build_path(std::string_view relative) { return fs::path(TARVON_BUILD_DIR) / relative; }

TempDir::TempDir() : path_(fs::temp_directory_path() / "tarvon-test-XXXXXX") {
  if (!mkdtemp(path_.data())) {
    std::perror(path_.c_str());
    std::abort();
  }
}

TempDir::~TempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string TempDir::path(std::string_view name) const { return fs::path(path_) / name; }

std::string TempDir::write(std::string_view name, std::string_view contents) const {
  const fs::path file = path(name);
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << contents;
  return file;
}

KeptVariable::KeptVariable(const char* name) : name_(name) {
  if (const char* value = std::getenv(name)) value_ = value;
}

KeptVariable::~KeptVariable() {
  if (value_) {
    setenv(name_, value_->c_str(), 1);
  } else {
    unsetenv(name_);
  }
}

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

void with_unwritable_file(const std::string& path,
                          const std::function<void(const char* obstacle, const char* reason)>& check) {
  std::filesystem::create_directory(path);
  check("a folder in its place", std::strerror(EISDIR));
  std::filesystem::remove(path);
  // Whatever is written to it would be lost.
  std::filesystem::create_symlink("/dev/null", path);
  check("a link to /dev/null", "a device, not a file");
  std::filesystem::remove(path);
  // Opening it to write would wait for ever.
  if (mkfifo(path.c_str(), 0600) == 0) check("a FIFO in its place", "a FIFO, not a file");
  std::filesystem::remove(path);
}

}  // namespace test
