#pragma once

// What a module's constants come to, with its specialisation constants at their defaults, as a driver gives them when
// nothing specialises the module. An operation of specialisation constants is worked out by every library that reads
// the module and by the driver: the optimiser folds it, the reflection library follows it where it gives an array's
// length, one operand after another and each time anew, and the driver folds it when it builds the pipeline. The
// module is read here in one pass first, so that none of them is given what would end the process: a division of the
// least integer by -1, which traps, a chain of operations deeper than their walks' stacks, or a chain whose operands
// each name the one before twice, whose walk doubles with each link.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/render/shader_check/shader_rules.h"

namespace tvc::spirv {

/// The most operations that one constant may be worked out through, one inside another. Hand-written modules have a
/// few; a chain of 400,000 overflowed the reflection library's stack.
inline constexpr std::uint32_t kMostConstantDepth = 1024;

/// Of each constant whose integers or booleans are worked out here, its components in order: one for a scalar, one
/// for each of a vector's, and each of its constituents' for a composite. Each component is the value's bits at its
/// type's width, a boolean's 0 or 1. A constant that is not worked out here (a float, an operation that has no value,
/// such as a division by 0) is not among them.
using ConstantValues = std::unordered_map<std::uint32_t, std::vector<std::uint64_t>>;

/// The values of the constants of `words`, a module that `constant_fault` passes.
ConstantValues constant_values(std::span<const std::uint32_t> words);

/// Why the constants of `words` must not be worked out: an operation that divides the least integer by -1, or whose
/// operands to a division are not worked out here; a constant worked out through more than kMostConstantDepth
/// operations; arrays whose lengths take more steps to follow, operand by operand, than `limits` let calls come to
/// for a module of its size; or an array's length worked out through a vector shuffle, whose literal operands the
/// reflection library takes for ids. One line without a closing full stop; nothing when they may be worked out.
/// A module that cannot be read is left to the validator.
std::optional<std::string> constant_fault(std::span<const std::uint32_t> words, const CallLimits& limits = {});

}  // namespace tvc::spirv
