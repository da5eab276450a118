#pragma once

#include <cstddef>

// Lines for the log, text for the terminal, and handing things to other programs.

/// Writes a line to the log, from any thread.
void tve_utils_trace(const char* text);
void tve_utils_trace_mt(const char* text);

/// Writes a text to the standard output as it is, without a line break. Wide text is written as UTF-8.
int tve_utils_print_to_console(const char* text);
int tve_utils_print_to_console_w(const wchar_t* text);

/// Copies those characters that `mode` lets through into a buffer of `size` bytes. Mode 0 keeps printable ASCII;
/// bit 1 keeps only letters, digits, '_' and '-'; bit 8 keeps all and doubles each '%'; bit 2 drops the control
/// characters and bit 4 those from 127 on.
int tve_utils_sanitize_string(const char* source, char* destination, size_t size, int mode);

/// Runs a command through the shell, waits for it and returns its status; -1 for an empty command. Never build the
/// command from text that you do not trust.
int tve_utils_system_exe(const char* command);

/// Opens an address or a file with the desktop's default program.
int tve_utils_open_url(const char* url);
