#include "core/render/shader_check/spirv_declarations.h"

#include <spirv/unified1/spirv.hpp>

#include <algorithm>
#include <cstring>

namespace tvc::spirv {

Declarations declarations_of(std::span<const std::uint32_t> words) {
  Declarations declared;
  constexpr std::size_t kHeaderWords = 5;
  // The validator holds them to come first, each instruction whole.
  for (std::size_t at = kHeaderWords; at < words.size();) {
    const std::uint32_t count = words[at] >> 16, op = words[at] & 0xFFFF;
    if (count < 2 || at + count > words.size()) break;
    if (op == spv::OpCapability) {
      declared.capabilities.push_back(words[at + 1]);
    } else if (op == spv::OpExtension) {
      const auto* text = reinterpret_cast<const char*>(&words[at + 1]);
      declared.extensions.emplace_back(text, strnlen(text, (count - 1) * sizeof(std::uint32_t)));
    } else {
      break;
    }
    at += count;
  }
  return declared;
}

std::optional<std::string> unoffered_extension(std::span<const std::string> declared,
                                               std::span<const std::string> offered, const char* list) {
  for (const std::string& name : declared) {
    if (std::ranges::find(offered, name) == offered.end())
      return "the SPIR-V extension " + name + " is not among the driver's " + list;
  }
  return std::nullopt;
}

}  // namespace tvc::spirv
