#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tve {

/// Major, minor, patch and build.
using ProgramVersion = std::array<int, 4>;

/// The first such as "[1.2.3.4]" in what an update server has sent.
std::optional<ProgramVersion> find_version_in_reply(std::string_view reply);

}  // namespace tve
