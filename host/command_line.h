#pragma once

// The command line is one text, in which each switch is searched for by its name. So "/benchmark" is also found in
// "/benchmark_log_score", and of two switches for one setting the one that is tested later wins. Malformed values are
// passed over in silence; the words that are no switch are named by host_unknown_switches().

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/settings.h"

namespace host {

/// Each argument followed by a blank.
std::string host_join_command_line(std::span<const char* const> arguments);

/// These take the joined arguments without the program's name. The first reads the switches that are needed before
/// the configuration files, the second all others.
void host_parse_early_options(std::string_view line, HostSettings& settings);
void host_parse_options(std::string_view line, HostSettings& settings);
/// The words of the joined arguments, each with its value, that are not written as any switch is: "--help",
/// "/benchmark_max_frame=3", "/demofile=x" without its quotes.
std::vector<std::string> host_unknown_switches(std::string_view line);

void host_print_usage();

}  // namespace host
