#pragma once

#include <memory>

#include "core/runtime/text.h"

namespace tve {

/// The engine's log lines and a few small helpers. Any thread may call them.
///
/// A null text or format writes nothing. Formatted text is cut to 15,999 characters (4,095 wide ones), and a
/// format that is itself longer than that is dropped.
class Utils {
 public:
  using TraceCallback = void (*)(const char* line, void* user);
  using WideTraceCallback = void (*)(const wchar_t* line, void* user);

  /// An info line, with one space before the message.
  static void tracef(const char* format, ...) TVC_PRINTF(1, 2);
  static void tracef_debug(const char* format, ...) TVC_PRINTF(1, 2);
  static void tracef_warning(const char* format, ...) TVC_PRINTF(1, 2);
  static void tracef_error(const char* format, ...) TVC_PRINTF(1, 2);
  /// A line without a header.
  static void trace_simplef(const char* format, ...) TVC_PRINTF(1, 2);
  /// As `trace`.
  static void tracef_scripting(const char* format, ...) TVC_PRINTF(1, 2);
  /// An info line that stays out of the captured text.
  static void tracef_v2(const char* format, ...) TVC_PRINTF(1, 2);

  static void tracef_w(const wchar_t* format, ...);
  static void tracef_debug_w(const wchar_t* format, ...);
  static void tracef_warning_w(const wchar_t* format, ...);
  static void tracef_error_w(const wchar_t* format, ...);
  static void trace_simplef_w(const wchar_t* format, ...);
  static void tracef_scripting_w(const wchar_t* format, ...);
  static void tracef_v2_w(const wchar_t* format, ...);

  /// What a script prints: an info line, an entry of the scripting traces, and a line of the scripting log.
  static void trace(const char* text);
  static void trace_w(const wchar_t* text);
  /// As `trace`, but stays out of the captured text.
  static void trace_v2(const char* text);
  static void trace_v2_w(const wchar_t* text);
  static void trace_simple(const char* text);
  static void trace_simple_w(const wchar_t* text);
  /// An info line written straight to the default log.
  static void trace_mt(const char* text);

  /// Hands every line of the default log to `callback`. A null callback captures the lines instead, starting
  /// from an empty text.
  static void trace_install_callback(TraceCallback callback, void* user);
  static void trace_install_callback_w(WideTraceCallback callback, void* user);
  static void trace_uninstall_callback();
  /// The captured text; valid until the calling thread asks again.
  static const char* get_traces();
  static int clear_traces();

  /// A new process-wide id.
  static int gen_id();
  /// The value of a hexadecimal digit. Letters after F go on counting; nothing is checked.
  static int to_hex(char digit);
  /// A whole file followed by a zero byte; null when it cannot be read.
  static std::unique_ptr<char[]> read_file_content(const char* path);
  /// The sum of the bytes.
  static unsigned get_buffer_checksum(const unsigned char* data, unsigned length);
  /// The Fletcher-16 checksum.
  static unsigned get_buffer_checksum_v2(const unsigned char* data, unsigned length);
  /// The sum of a file's bytes; 0 when it cannot be read.
  static unsigned get_file_checksum(const char* path);

  /// Runs a shell command and returns its status; -1 for a null or empty command.
  static int system_exe(const char* command);
  /// Ways to start a program that exist on other platforms only: they answer 0.
  static int sys_exec(const char*, const char*, const char*) { return 0; }
  static int sys_exec_w(const wchar_t*, const wchar_t*, const wchar_t*) { return 0; }
  static int shellexe(const char*, const char*, const char*, int, int, bool) { return 0; }
  static int shellexe_w(const wchar_t*, const wchar_t*, const wchar_t*, int, int, bool) { return 0; }
  static void open_url(const char* url);
  static void open_url_w(const wchar_t* url);
};

}  // namespace tve
