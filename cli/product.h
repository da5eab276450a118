#pragma once

#include <string>

// Who the program is.
namespace cli {

inline constexpr const char* kProgramName = "pyrotex";

/// The address of a page of the score server; empty when the build has no such server.
std::string scores_url();
std::string scores_submit_url();

/// Gives the SDK the program's identity and look, and the settings that hold unless an option changes them.
void cli_set_defaults();

void cli_print_banner();
void cli_print_version();

/// Asks the update server and prints the outcome; a newer version also opens the download page. False when the
/// server gave no answer.
bool cli_check_for_update(const char* host, unsigned short port = 80);

}  // namespace cli
