#pragma once

// What a SPIR-V module says of itself, read from its words. Drivers trust a module and a pipeline layout to agree,
// and may crash where they do not, so the plug-in reads what each module uses before it hands either over. The
// modules read here have passed the validator (core/render/spirv_check.h).

#include <vulkan/vulkan_core.h>
#include <spirv/unified1/spirv.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tvc::vulkan::spirv {

/// A descriptor that a module's code reads or writes.
struct Resource {
  uint32_t set = 0;
  uint32_t binding = 0;
  /// The descriptor types that can serve it; none where the module does not tell.
  std::vector<VkDescriptorType> types;
  uint32_t count = 1;  ///< The array's length; 1 for one descriptor or an array without length.
};

/// What a module's code uses of a pipeline's layout. Resources that it declares but never touches are not in it.
struct Interface {
  std::vector<Resource> resources;
  bool push_constants = false;
};

/// The words of a module, which need not be aligned in memory. A partial word at the end is left out.
std::vector<uint32_t> words_of(std::span<const std::byte> code);

/// Calls `visit(instruction)` for each instruction after the header, its first word included. False, having
/// visited those before, if the words are no SPIR-V or an instruction runs past their end.
template <typename Visit>
bool for_each_instruction(std::span<const uint32_t> words, Visit visit) {
  constexpr size_t kHeaderWords = 5;
  if (words.size() < kHeaderWords || words[0] != spv::MagicNumber) return false;
  for (size_t at = kHeaderWords; at < words.size();) {
    const size_t length = words[at] >> 16;
    if (length == 0 || length > words.size() - at) return false;
    visit(words.subspan(at, length));
    at += length;
  }
  return true;
}

/// The opcode of an instruction that `for_each_instruction` gave.
inline uint32_t opcode_of(std::span<const uint32_t> instruction) { return instruction[0] & 0xFFFF; }

/// A literal string that starts at `word` of an instruction; empty past its end.
std::string_view literal_string(std::span<const uint32_t> instruction, size_t word);

/// SPIR-V's execution model for a stage; `kNoExecutionModel` for none.
inline constexpr uint32_t kNoExecutionModel = UINT32_MAX;
uint32_t execution_model(VkShaderStageFlagBits stage);

/// What the code of one entry point uses: its function and those that it calls, however deep. A module can hold
/// the entry points of several stages, whose resources are each their own. Empty where the module has no entry
/// point `name` for `stage`. `words` is well-formed SPIR-V (see `for_each_instruction`).
Interface read_interface(std::span<const uint32_t> words, VkShaderStageFlagBits stage, std::string_view name);

/// A descriptor type as messages name it ("a uniform buffer").
const char* describe(VkDescriptorType type);

}  // namespace tvc::vulkan::spirv
