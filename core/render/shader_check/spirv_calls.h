#pragma once

// What the calls between a module's functions come to. Reflection libraries and drivers follow a module's code from
// its entry points call by call, or inline it, so that a function takes as much work as the number of ways in which
// the entry points reach it: a chain of functions that each call the next one twice doubles the work with every
// function. The module's call graph is read here in one pass, with the nesting of each function's control flow, for
// `call_fault` and `nesting_fault` (shader_rules.h) to judge before anything else follows the calls.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/render/shader_check/shader_rules.h"

namespace tvc::spirv {

/// The functions of the module `words` and the calls between them, counted in instructions; nothing when the module
/// cannot be read, which the validator then names. A call of an id that is no function is left out.
std::optional<CallGraph> read_calls(std::span<const std::uint32_t> words);

}  // namespace tvc::spirv
