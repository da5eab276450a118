#include "engine/host_api/console.h"

#include <cstdio>

#include "core/runtime/desktop.h"
#include "core/runtime/log.h"
#include "core/runtime/text.h"
#include "engine/core/utils.h"

void tve_utils_trace(const char* text) {
  if (text) tvc::LogMgr::get()->trace(text);
}

// For callers on other threads: the line is written under the log's lock, which is switched on if it was off and
// stays on, since lines of other threads may now be written at the same time.
void tve_utils_trace_mt(const char* text) {
  tvc::LogMgr::get()->get_default_log()->use_thread_lock(true);
  tve_utils_trace(text);
}

int tve_utils_print_to_console(const char* text) {
  return text && std::fputs(text, stdout) != EOF && std::fflush(stdout) == 0;
}

// The wide output functions write nothing once a stream has carried narrow text.
int tve_utils_print_to_console_w(const wchar_t* text) {
  return text && tve_utils_print_to_console(tvc::utils::wide_to_utf8(text).c_str());
}

int tve_utils_sanitize_string(const char* source, char* destination, size_t size, int mode) {
  if (!source || !destination || size == 0) return 0;
  tvc::utils::copy_text(destination, size, tvc::utils::sanitize_string(source, size - 1, mode));
  return 1;
}

int tve_utils_system_exe(const char* command) { return tve::Utils::system_exe(command); }

int tve_utils_open_url(const char* url) { return tvc::utils::open_url(url); }
