#pragma once

// Reads what the entry point of a SPIR-V module declares and uses, through a reflection library, into the description
// that the rules of shader_rules.h judge. Both renderers read each module here, once, after the validator
// (spirv_check.h) has passed it and before their driver sees it. What no device can take of what the
// module declares (a built-in that its stage has not, an input without a location) is refused as soon as it is read,
// by the rules' `declaration_fault`.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/render/shader_check/shader_description.h"

namespace tvc::spirv {

/// The entry point `name` of the stage in a module that the validator has passed, or why it cannot be read: in one
/// line of text without a closing full stop, as "the module has no such entry point for this stage".
struct Reading {
  std::optional<EntryPoint> entry_point;
  std::string fault;
};
Reading read_entry_point(std::span<const std::uint32_t> words, GPU_SHADER_TYPE stage, std::string_view name);

/// The names of the module's entry points for `stage`; empty when the module cannot be read.
std::vector<std::string> entry_points_of(std::span<const std::uint32_t> words, GPU_SHADER_TYPE stage);

/// The words of a module, which need not be aligned in memory. A partial word at the end is left out.
std::vector<std::uint32_t> words_of(std::span<const std::byte> code);

}  // namespace tvc::spirv
