#include "core/render/spirv_check.h"

#include <spirv-tools/libspirv.hpp>

#include <cstring>
#include <string_view>
#include <vector>

namespace tvc {
namespace {

spv_target_env environment(SpirvTarget target) {
  switch (target.vulkan_minor) {
    case 0:
      return SPV_ENV_VULKAN_1_0;
    case 1:
      return target.spirv_1_4 ? SPV_ENV_VULKAN_1_1_SPIRV_1_4 : SPV_ENV_VULKAN_1_1;
    case 2:
      return SPV_ENV_VULKAN_1_2;
    default:
      return SPV_ENV_VULKAN_1_3;
  }
}

/// The validator's message as one line of text, without its closing full stop. Some messages end with the instruction
/// at fault, disassembled on a line of its own, and some quote the module's own bytes.
std::string one_line(std::string_view text) {
  std::string line;
  for (const char c : text) {
    if (c == '\n') {
      if (!line.empty() && !line.ends_with(':')) line += line.ends_with('.') ? " " : ": ";
    } else if (c != ' ' || !(line.empty() || line.ends_with(' '))) {
      line += c >= ' ' && c < 0x7F ? c : '?';
    }
  }
  while (!line.empty() && (line.back() == ' ' || line.back() == '.' || line.back() == ':')) line.pop_back();
  return line;
}

}  // namespace

std::optional<std::string> spirv_module_fault(ByteView code, SpirvTarget target) {
  if (code.empty() || code.size() % sizeof(std::uint32_t) != 0) return "its size is not a whole number of words";
  // The bytes need not be aligned for words.
  std::vector<std::uint32_t> words(code.size() / sizeof(std::uint32_t));
  std::memcpy(words.data(), code.data(), code.size());

  spvtools::SpirvTools tools(environment(target));
  std::string first;
  tools.SetMessageConsumer([&](spv_message_level_t level, const char*, const spv_position_t&, const char* message) {
    if (first.empty() && level <= SPV_MSG_ERROR && message) first = message;
  });
  if (tools.Validate(words.data(), words.size(), spvtools::ValidatorOptions())) return std::nullopt;
  return first.empty() ? "the validator refuses it" : one_line(first);
}

}  // namespace tvc
