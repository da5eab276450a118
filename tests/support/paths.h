#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace test {

/// The absolute path of a file given from the repository's root.
std::string source_path(std::string_view relative);

/// The absolute path of a file given from the build folder, such as "bin/dylibs/".
std::string build_path(std::string_view relative);

/// A fresh folder that is removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  /// The absolute path of an entry; without a name, of the folder itself with a closing slash.
  std::string path(std::string_view name = {}) const;

  /// Writes a file, making its folders first, and returns its path.
  std::string write(std::string_view name, std::string_view contents) const;

 private:
  std::string path_;
};

/// Gives an environment variable back the value (or the absence) that it had, so that the tests after one that
/// changes it still find the programs and the display.
class KeptVariable {
 public:
  explicit KeptVariable(const char* name);
  ~KeptVariable();
  KeptVariable(const KeptVariable&) = delete;
  KeptVariable& operator=(const KeptVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> value_;
};

/// The bytes of a file; empty when it cannot be read.
std::string read_file(const std::string& path);

/// Runs `check` with a folder in place of the file at `path`, again with a link to /dev/null, and again with a FIFO
/// that nobody reads in its place, and takes each away afterwards. `check` is told which one it faces, and
/// the reason that a program which names it gives.
void with_unwritable_file(const std::string& path,
                          const std::function<void(const char* obstacle, const char* reason)>& check);

}  // namespace test
