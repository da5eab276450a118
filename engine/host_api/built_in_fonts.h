#pragma once

#include <string_view>

#include "core/runtime/bytes.h"

namespace tve {

/// The TrueType file that is built into the engine under this name; empty when there is none.
tvc::ByteView built_in_font(std::string_view name);

}  // namespace tve
