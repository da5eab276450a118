#pragma once

#include <string_view>

namespace cli {

/// Registers the four fur demos. An index that names no image stands for the first.
void cli_register_demos(int background_index, int fur_index);

/// Switches off the plug-ins that one of these demos has no use for. Any other code changes nothing.
void cli_limit_plugins_to(std::string_view code);

}  // namespace cli
