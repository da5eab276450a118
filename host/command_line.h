#pragma once

// The command line is one text, in which each switch is searched for by its name. So "/benchmark" is also found in
// "/benchmark_log_score", and of two switches for one setting the one that is tested later wins. Unknown switches
// and malformed values are passed over in silence.

#include <span>
#include <string>
#include <string_view>

#include "host/settings.h"

namespace host {

/// Each argument followed by a blank.
std::string host_join_command_line(std::span<const char* const> arguments);

/// These take the joined arguments without the program's name. The first reads the switches that are needed before
/// the configuration files, the second all others.
void host_parse_early_options(std::string_view line, HostSettings& settings);
void host_parse_options(std::string_view line, HostSettings& settings);

void host_print_usage();

}  // namespace host
