#include "sdk/runtime/console.h"

#include <cerrno>

#include "core/runtime/log.h"
#include "engine/core/app_engine.h"
#include "sdk/runtime/globals.h"

namespace {

std::string formatted(const char* format, va_list values) {
  constexpr size_t kMaxLength = 8191;
  return format ? tvc::utils::vformat(format, values).substr(0, kMaxLength) : std::string();
}

/// The console gets the text as the log's copies for it come, so that a script thread that is blocked in a write to
/// the standard output, and holds its stream, holds no thread that prints.
int print(const char* text, bool end_line) {
  if (!QZ.enable_traces) return 0;
  qz_trace(text);
  std::string printed = text ? text : "";
  if (end_line || printed.empty()) printed += '\n';
  tvc::LogMgr::get()->write_to_terminal(printed);
  return 1;
}

}  // namespace

int qz_trace(const char* text) {
  if (!QZ.enable_logfile || !TVE || tvc::utils::is_empty(text)) return 0;
  TVE->trace(text);
  return 1;
}

int qz_vtracef(const char* format, va_list values) { return qz_trace(formatted(format, values).c_str()); }

int qz_tracef(const char* format, ...) {
  va_list values;
  va_start(values, format);
  const int result = qz_vtracef(format, values);
  va_end(values);
  return result;
}

int qz_print(const char* text) { return print(text, false); }

int qz_printf(const char* format, ...) {
  va_list values;
  va_start(values, format);
  const int result = qz_print(formatted(format, values).c_str());
  va_end(values);
  return result;
}

int qz_println(const char* text) { return print(text, true); }

int qz_vprintfln(const char* format, va_list values) { return qz_println(formatted(format, values).c_str()); }

int qz_printfln(const char* format, ...) {
  va_list values;
  va_start(values, format);
  const int result = qz_vprintfln(format, values);
  va_end(values);
  return result;
}

int qz_error(const char* text) {
  if (!QZ.enable_traces || tvc::utils::is_empty(text)) return 0;
  qz_trace(text);
  std::string lines;
  for (std::string_view rest = text; !rest.empty();)
    lines.append(program_invocation_short_name).append(": ").append(tvc::utils::take_until(rest, '\n')) += '\n';
  tvc::LogMgr::get()->write_to_terminal(lines, /*errors=*/true);
  return 1;
}

int qz_verrorfln(const char* format, va_list values) { return qz_error(formatted(format, values).c_str()); }

int qz_errorfln(const char* format, ...) {
  va_list values;
  va_start(values, format);
  const int result = qz_verrorfln(format, values);
  va_end(values);
  return result;
}

void qz_report_unwritten(const char* what, const std::string& path, const std::string& why) {
  QZ.file_unwritten = true;
  qz_errorfln("The %s %s cannot be written%s.", what, path.c_str(), why.empty() ? "" : (": " + why).c_str());
}
