#pragma once

// The two files beside the program: init0.xml, which users edit, and conf.xml, in which the program remembers things
// from run to run. A file that cannot be read or parsed is reported and changes nothing.

#include <string>

#include "host/settings.h"

namespace host {

/// Reads conf.xml and then init0.xml. The directory needs its closing slash.
void host_load_config_files(const std::string& directory, HostSettings& settings);

/// These tell whether the text was accepted. The first reports to the log, the second on standard output.
bool host_parse_conf_xml(const std::string& text, HostSettings& settings);
bool host_parse_init0_xml(const std::string& text, HostSettings& settings);

/// Leaves the old file as it was when the new one cannot be written whole, and says so on standard error.
bool host_write_conf_xml(const std::string& directory, const HostSettings& settings);

/// Pulls a time stamp that lies in the future back to the present.
void host_clamp_lts(HostSettings& settings);

}  // namespace host
