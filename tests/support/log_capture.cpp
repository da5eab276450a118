#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "core/runtime/text.h"

namespace test {
namespace {

tvc::Log& default_log() { return *tvc::LogMgr::get()->get_default_log(); }

}  // namespace

std::string captured_stdout() {
  tvc::LogMgr::get()->flush_terminal();
  return testing::internal::GetCapturedStdout();
}

std::string captured_stderr_lines() {
  tvc::LogMgr::get()->flush_terminal();
  const std::string told = testing::internal::GetCapturedStderr();
  const std::string prefix = std::string(program_invocation_short_name) + ": ";
  std::string lines;
  for (std::string_view rest = told; !rest.empty();) {
    std::string_view line = tvc::utils::take_until(rest, '\n');
    if (line.starts_with(prefix)) line.remove_prefix(prefix.size());
    lines.append(line) += '\n';
  }
  return lines;
}

LogCapture::LogCapture(tvc::LogLevel threshold) : previous_threshold_(default_log().get_trace_level_threshold()) {
  default_log().set_trace_level_threshold(threshold);
  default_log().set_trace_callback(collect, this);
}

LogCapture::~LogCapture() {
  default_log().set_trace_callback(nullptr, nullptr);
  default_log().set_trace_level_threshold(previous_threshold_);
}

std::string LogCapture::text() const {
  const tvc::ScopedLock lock(lock_);
  return text_;
}

int LogCapture::count(std::string_view part) const {
  const tvc::ScopedLock lock(lock_);
  int lines = 0;
  for (std::string_view rest = text_; !rest.empty();)
    lines += tvc::utils::contains(tvc::utils::take_until(rest, '\n'), part);
  return lines;
}

void LogCapture::clear() {
  const tvc::ScopedLock lock(lock_);
  text_.clear();
}

void LogCapture::collect(const char* line, void* self) {
  auto& capture = *static_cast<LogCapture*>(self);
  const tvc::ScopedLock lock(capture.lock_);
  capture.text_.append(line) += '\n';
}

}  // namespace test
