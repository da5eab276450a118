#pragma once

// What the calls between a module's functions come to. Reflection libraries and drivers follow a module's code from
// its entry points call by call, or inline it, so that a function takes as much work as the number of ways in which
// the entry points reach it: a chain of functions that each call the next one twice doubles the work with every
// function. The walk here counts how often each function is reached without following any call twice, and holds
// that count to the module's own size before anything else follows the calls.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tvc {

/// What reading a module's calls may find.
struct SpirvCallLimits {
  /// The most functions that one chain of calls passes through, the first caller included.
  std::uint64_t max_depth = 1024;
  /// The instructions that following every call from the entry points may come to: `per_instruction` for each of
  /// the module's own instructions, and `allowance` more, so that a small module may call a helper often.
  std::uint64_t per_instruction = 64;
  std::uint64_t allowance = std::uint64_t{1} << 16;
};

/// Why the functions of the module `words` may not be followed call by call, in one line of text without a closing
/// full stop: a function that calls itself, directly or through others (no shading language lets a function
/// recurse), a chain of calls deeper than `limits` take, or calls that come to more work than they take. Nothing when
/// the calls are within them, or when the module cannot be read, which the validator then names. The work is linear
/// in the module's size.
std::optional<std::string> spirv_call_fault(std::span<const std::uint32_t> words, const SpirvCallLimits& limits = {});

}  // namespace tvc
