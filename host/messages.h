#pragma once

// Telling the user. Every text is shown as it is, never used as a format.

#include <string>
#include <string_view>
#include <vector>

#include "host/about.h"
#include "host/settings.h"

namespace host {

/// The lines of a message box: CR LF, LF CR and a lone LF each end one. Never empty.
std::vector<std::string> message_lines(std::string_view text);

/// Shows a text and waits until a key is pressed in the box or it is closed. Does nothing without a display.
void host_message_box(const HostSettings& settings, std::string_view text, const char* title = about::kName);

/// One line on standard error, which also goes to the log.
void host_report_failure(std::string_view text);
/// The line of the latest host_report_failure, for the error screen; empty before the first.
std::string host_last_failure();

/// Why no X display could be opened: `name` is what the settings name, and empty for $DISPLAY's.
std::string unreachable_display(const std::string& name);

/// " (see LOG)", to end a line that the log tells more about; empty when the log file is not written or has lost lines.
std::string host_log_pointer(const std::string& log_file_path);

/// To the log and a message box.
void host_show_message(const HostSettings& settings, const std::string& text);

/// To the log, standard error and, unless the run is unattended, a message box.
void host_show_error(const HostSettings& settings, const std::string& text, const char* title = about::kName);

}  // namespace host
