#pragma once

// The command line is one text of words, and a word is taken only when it is written as a switch: its name, with "="
// and a value where it takes one. A switch is also implied by the longer switches that begin with its name, so
// "/benchmark_log_score" implies "/benchmark". Of two switches for one setting the one that is tested later wins. A
// word that is no switch, and a switch with a value that it cannot use, are passed over; host_switch_mistakes() names
// them.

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
/// A line for each word of the joined arguments that is not written as any switch is ("--help",
/// "/benchmark_max_frame=3"), and for each switch whose value cannot be used ("/width=wide", "/demofile=x" without
/// its quotes, "/fullscreen=0", which takes no value): the word, and what is wrong with it.
std::vector<std::string> host_switch_mistakes(std::string_view line);

/// The name of every switch, without the '=' and the quote that may follow it: "/width", "/demofile". The folders of
/// each Python 3 make three more, which are not among them.
std::vector<std::string_view> host_switch_names();

void host_print_usage();

}  // namespace host
