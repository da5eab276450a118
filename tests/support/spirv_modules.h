#pragma once

// SPIR-V modules for tests: made word by word, for what their calls and their control flow come to, or assembled from
// their text.

#include <spirv-tools/libspirv.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/runtime/bytes.h"

namespace test {

/// A compute module whose entry point, "main", starts a chain of `depth` functions, itself included, in which each
/// function but the last calls the next one `calls_each` times. Every function is `OpFunction`, `OpLabel`, its calls,
/// `OpReturn` and `OpFunctionEnd`; the module has six instructions before them.
std::vector<std::uint32_t> call_chain(std::uint32_t depth, std::uint32_t calls_each = 1);

/// A compute module whose entry point, "main", nests `depth` selections, each inside the one before, each of whose
/// headers branches into the next one or to its own merge block; `copies` such nests, one after another. `depth` must
/// be at least 1.
std::vector<std::uint32_t> nested_selections(std::uint32_t depth, std::uint32_t copies = 1);

/// A compute module whose entry point, "main", has one switch of `cases` targets, its default among them, each of
/// which branches to the switch's merge block. `cases` must be at least 1.
std::vector<std::uint32_t> switch_of(std::uint32_t cases);

/// The module that `text` assembles to under the rules of `environment`; a text that does not assemble fails the test
/// and gives no words.
std::vector<std::uint32_t> assembled(const std::string& text, spv_target_env environment = SPV_ENV_UNIVERSAL_1_0);

/// The parts of the text of a compute module of one invocation whose entry point, "main", does nothing.
struct ComputeModule {
  std::string capabilities;  ///< Lines of OpCapability and OpExtension after the capability Shader.
  std::string memory_model = "Logical";
  std::string names;         ///< Debug names, before the types.
  std::string declarations;  ///< After %void and %function, the type of "main".
};

/// The module that `parts` assemble to, as `assembled` gives it.
std::vector<std::uint32_t> compute_module(const ComputeModule& parts,
                                          spv_target_env environment = SPV_ENV_UNIVERSAL_1_0);

/// Where the last call of `module` names its callee: a word to change.
std::uint32_t& last_callee(std::vector<std::uint32_t>& module);

/// The words as the bytes of a file.
inline tvc::ByteView bytes_of(const std::vector<std::uint32_t>& words) {
  return {reinterpret_cast<const std::uint8_t*>(words.data()), words.size() * 4};
}

}  // namespace test
