#pragma once

#include <string>
#include <string_view>

#include "core/runtime/log.h"
#include "core/runtime/thread.h"

namespace test {

/// Ends a capture of the standard output begun with `testing::internal::CaptureStdout`, once the console lines that a
/// thread of the log writes for the program have been written, and gives what was written meanwhile.
std::string captured_stdout();
/// The same for the standard error, begun with `testing::internal::CaptureStderr`: its lines without the program's
/// name and colon, which each of them has.
std::string captured_stderr_lines();

/// Collects the lines of the default log while it lives. There can be one at a time.
class LogCapture {
 public:
  explicit LogCapture(tvc::LogLevel threshold = tvc::LogLevel::kInfo);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  /// All lines so far, each with its line break.
  std::string text() const;
  /// How many lines hold `part`.
  int count(std::string_view part) const;
  bool contains(std::string_view part) const { return count(part) > 0; }
  void clear();

 private:
  static void collect(const char* line, void* self);

  const tvc::LogLevel previous_threshold_;
  mutable tvc::ThreadLock lock_;
  std::string text_;
};

}  // namespace test
