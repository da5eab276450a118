// The log lines of tve::Utils.

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>

#include "core/runtime/log.h"
#include "engine/core/globals.h"
#include "engine/core/utils.h"

namespace tve {
namespace {

using tvc::LogLevel;

constexpr size_t kMaxLength = 15999;
constexpr size_t kMaxWideLength = 4095;

// The log calls back on the thread that writes, so each thread can keep its own lines out.
thread_local bool t_capturing = true;

class CapturePause {
 public:
  ~CapturePause() { t_capturing = was_capturing_; }

 private:
  bool was_capturing_ = std::exchange(t_capturing, false);
};

void traces_callback(const char* line, void*) {
  if (t_capturing) G.add_trace(line, false);
}

void traces_callback_w(const wchar_t* line, void*) {
  if (t_capturing) G.add_trace_w(line, false);
}

tvc::Log& default_log() { return *tvc::LogMgr::get()->get_default_log(); }

template <LogLevel Level>
void write(const char* text) {
  default_log().trace(Level, text);
}

template <LogLevel Level>
void write_w(const wchar_t* text) {
  default_log().trace_w(Level, text);
}

void write_indented(const char* text) { default_log().trace(LogLevel::kInfo, ' ' + std::string(text)); }
void write_indented_w(const wchar_t* text) { default_log().trace_w(LogLevel::kInfo, L' ' + std::wstring(text)); }

void write_uncaptured(const char* text) {
  const CapturePause pause;
  write<LogLevel::kInfo>(text);
}

void write_uncaptured_w(const wchar_t* text) {
  const CapturePause pause;
  write_w<LogLevel::kInfo>(text);
}

void write_formatted(void (*output)(const char*), const char* format, va_list values) {
  if (!format || std::strlen(format) > kMaxLength) return;
  char text[kMaxLength + 1];
  if (std::vsnprintf(text, std::size(text), format, values) >= 0) output(text);
}

void write_formatted(void (*output)(const wchar_t*), const wchar_t* format, va_list values) {
  if (!format || std::wcslen(format) > kMaxWideLength) return;
  // Text that does not fit counts as an error and is left unterminated, so the last zero is kept out of reach.
  wchar_t text[kMaxWideLength + 2] = {};
  std::vswprintf(text, kMaxWideLength + 1, format, values);
  output(text);
}

}  // namespace

void Utils::tracef(const char* format, ...) {
  va_list values;
  va_start(values, format);
  write_formatted(write_indented, format, values);
  va_end(values);
}

void Utils::tracef_debug(const char* format, ...) {
  va_list values;
  va_start(values, format);
  write_formatted(write<LogLevel::kDebug>, format, values);
  va_end(values);
}

void Utils::tracef_warning(const char* format, ...) {
  va_list values;
  va_start(values, format);
  write_formatted(write<LogLevel::kWarning>, format, values);
  va_end(values);
}

void Utils::tracef_error(const char* format, ...) {
  va_list values;
  va_start(values, format);
  write_formatted(write<LogLevel::kError>, format, values);
  va_end(values);
}

void Utils::trace_simplef(const char* format, ...) {
  va_list values;
  va_start(values, format);
  write_formatted(trace_simple, format, values);
  va_end(values);
}

void Utils::tracef_scripting(const char* format, ...) {
  va_list values;
  va_start(values, format);
  write_formatted(trace, format, values);
  va_end(values);
}

void Utils::tracef_v2(const char* format, ...) {
  va_list values;
  va_start(values, format);
  write_formatted(write_uncaptured, format, values);
  va_end(values);
}

void Utils::tracef_w(const wchar_t* format, ...) {
  va_list values;
  va_start(values, format);
  write_formatted(write_indented_w, format, values);
  va_end(values);
}

void Utils::tracef_debug_w(const wchar_t* format, ...) {
  va_list values;
  va_start(values, format);
  write_formatted(write_w<LogLevel::kDebug>, format, values);
  va_end(values);
}

void Utils::tracef_warning_w(const wchar_t* format, ...) {
  va_list values;
  va_start(values, format);
  write_formatted(write_w<LogLevel::kWarning>, format, values);
  va_end(values);
}

void Utils::tracef_error_w(const wchar_t* format, ...) {
  va_list values;
  va_start(values, format);
  write_formatted(write_w<LogLevel::kError>, format, values);
  va_end(values);
}

void Utils::trace_simplef_w(const wchar_t* format, ...) {
  va_list values;
  va_start(values, format);
  write_formatted(trace_simple_w, format, values);
  va_end(values);
}

void Utils::tracef_scripting_w(const wchar_t* format, ...) {
  va_list values;
  va_start(values, format);
  write_formatted(trace_w, format, values);
  va_end(values);
}

void Utils::tracef_v2_w(const wchar_t* format, ...) {
  va_list values;
  va_start(values, format);
  write_formatted(write_uncaptured_w, format, values);
  va_end(values);
}

void Utils::trace(const char* text) {
  if (!text) return;
  write<LogLevel::kInfo>(text);
  G.add_scripting_trace(text, true);
  if (tvc::Log* log = G.scripting_log) log->trace(LogLevel::kInfo, text);
}

void Utils::trace_w(const wchar_t* text) {
  if (!text) return;
  write_w<LogLevel::kInfo>(text);
  G.add_scripting_trace_w(text, true);
  if (tvc::Log* log = G.scripting_log) log->trace_w(LogLevel::kInfo, text);
}

void Utils::trace_v2(const char* text) {
  const CapturePause pause;
  trace(text);
}

void Utils::trace_v2_w(const wchar_t* text) {
  const CapturePause pause;
  trace_w(text);
}

void Utils::trace_simple(const char* text) {
  if (text) default_log().simple_trace(text);
}

void Utils::trace_simple_w(const wchar_t* text) {
  if (text) default_log().simple_trace_w(text);
}

void Utils::trace_mt(const char* text) {
  if (text) write<LogLevel::kInfo>(text);
}

void Utils::trace_install_callback(TraceCallback callback, void* user) {
  if (!callback) clear_traces();
  default_log().set_trace_callback(callback ? callback : traces_callback, user);
}

void Utils::trace_install_callback_w(WideTraceCallback callback, void* user) {
  if (!callback) clear_traces();
  default_log().set_trace_callback_w(callback ? callback : traces_callback_w, user);
}

void Utils::trace_uninstall_callback() {
  default_log().set_trace_callback(nullptr, nullptr);
  default_log().set_trace_callback_w(nullptr, nullptr);
}

const char* Utils::get_traces() { return G.get_traces(); }

int Utils::clear_traces() { return G.clear_traces(); }

}  // namespace tve
