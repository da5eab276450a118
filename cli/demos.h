#pragma once

#include <string_view>

namespace cli {

/// Registers the four fur demos. An index that names no image stands for the first.
void cli_register_demos(int background_index, int fur_index);

/// Names an image index that the demo of this code has no image for, and which therefore stands for its first.
void cli_name_missing_images(std::string_view code, int background_index, int fur_index);

/// Switches off the plug-ins that one of these demos has no use for. Any other code changes nothing.
void cli_limit_plugins_to(std::string_view code);

}  // namespace cli
