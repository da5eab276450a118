#pragma once

// The capabilities and extensions that a SPIR-V module declares. A driver takes a module that declares one it does
// not have, and may crash on what follows, so each renderer holds the declarations to what its device offers.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tvc::spirv {

struct Declarations {
  std::vector<std::uint32_t> capabilities;
  std::vector<std::string> extensions;
};

/// What a module that the validator has passed declares: its first instructions.
Declarations declarations_of(std::span<const std::uint32_t> words);

/// Why a driver that takes only the SPIR-V extensions `offered`, which its API lists under `list`, must not take a
/// module that declares `declared`, in one line without a closing full stop; nothing when it offers them all.
std::optional<std::string> unoffered_extension(std::span<const std::string> declared,
                                               std::span<const std::string> offered, const char* list);

}  // namespace tvc::spirv
