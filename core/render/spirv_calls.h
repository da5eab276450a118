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
#include <vector>

namespace tvc {

/// The functions of a shader and the calls between them, whatever language it is written in, as its reader counts
/// them: a SPIR-V module by its instructions, a GLSL text by the operations of its syntax tree.
struct CallGraph {
  struct Function {
    std::string name;                    ///< As messages name it.
    std::uint64_t instructions = 0;      ///< Its own work.
    std::uint64_t entry_points = 0;      ///< How many entry points start with it.
    std::vector<std::uint32_t> callees;  ///< Indices of the functions that it calls, once for each call.
  };
  std::vector<Function> functions;
  /// The shader's work, inside its functions and out.
  std::uint64_t instructions = 0;
  /// How messages name the work and the whole: "instructions" of a "module".
  const char* unit = "instructions";
  const char* whole = "module";
};

/// What reading a module's calls may find.
struct SpirvCallLimits {
  /// The most functions that one chain of calls passes through, the first caller included.
  std::uint64_t max_depth = 1024;
  /// The instructions that following every call from the entry points may come to: `per_instruction` for each of
  /// the module's own instructions, and `allowance` more, so that a small module may call a helper often. A ray
  /// marcher whose distance function is called from its normal, shadow, occlusion and shading helpers comes to some
  /// 150 for each of its instructions.
  std::uint64_t per_instruction = 256;
  std::uint64_t allowance = std::uint64_t{1} << 16;
};

/// Why the functions of the module `words` may not be followed call by call, in one line of text without a closing
/// full stop: a function that calls itself, directly or through others (no shading language lets a function
/// recurse), a chain of calls deeper than `limits` take, or calls that come to more work than they take. Nothing when
/// the calls are within them, or when the module cannot be read, which the validator then names. The work is linear
/// in the module's size.
std::optional<std::string> spirv_call_fault(std::span<const std::uint32_t> words, const SpirvCallLimits& limits = {});

/// Why the functions of `graph` may not be followed call by call, as `spirv_call_fault` tells it; nothing when they
/// may. The work is linear in the graph's size.
std::optional<std::string> call_fault(const CallGraph& graph, const SpirvCallLimits& limits = {});

}  // namespace tvc
