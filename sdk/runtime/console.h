#pragma once

#include "core/runtime/text.h"

// The SDK's output, from any thread. Formatted texts are cut at 8191 characters.

/// A line to the log, when `enable_logfile` is on and the engine runs. Nothing for a null or empty text.
int qz_trace(const char* text);
int qz_tracef(const char* format, ...) TVC_PRINTF(1, 2);
int qz_vtracef(const char* format, va_list values) TVC_PRINTF(1, 0);

/// To the log and the console, when `enable_traces` is on. A null or empty text prints a line end.
int qz_print(const char* text);
int qz_printf(const char* format, ...) TVC_PRINTF(1, 2);
/// The same with a line end.
int qz_println(const char* text);
int qz_printfln(const char* format, ...) TVC_PRINTF(1, 2);
int qz_vprintfln(const char* format, va_list values) TVC_PRINTF(1, 0);

/// What went wrong, or what the user has to mend in a demo or a command line: to the log, and to the standard error
/// after the program's name, each of its lines, when `enable_traces` is on. The console's other lines, such as the
/// statistics, go to the standard output.
int qz_error(const char* text);
int qz_errorfln(const char* format, ...) TVC_PRINTF(1, 2);
int qz_verrorfln(const char* format, va_list values) TVC_PRINTF(1, 0);

/// Says that a file that the run was asked to write cannot be written, which makes qz::terminate() answer 0. `what`
/// names the kind of file, and `why`, when given, what is wrong with it.
void qz_report_unwritten(const char* what, const std::string& path, const std::string& why = {});
