#include "core/render/shader_check/spirv_ids.h"

#include <spirv-tools/libspirv.h>
#include <spirv/unified1/spirv.hpp>

#include <unordered_map>

namespace tvc::spirv {
namespace {

constexpr std::size_t kHeaderWords = 5, kBoundWord = 3;
/// The validator's own bound on ids: a module past it is refused as it stands.
constexpr std::uint32_t kMostIds = 0x3FFFFF;

bool is_id(spv_operand_type_t type) {
  switch (type) {
    case SPV_OPERAND_TYPE_ID:
    case SPV_OPERAND_TYPE_TYPE_ID:
    case SPV_OPERAND_TYPE_RESULT_ID:
    case SPV_OPERAND_TYPE_MEMORY_SEMANTICS_ID:
    case SPV_OPERAND_TYPE_SCOPE_ID:
    case SPV_OPERAND_TYPE_OPTIONAL_ID:
    case SPV_OPERAND_TYPE_VARIABLE_ID:
      return true;
    default:
      return false;
  }
}

/// Copies each instruction with its ids numbered again.
class Renumbering {
 public:
  explicit Renumbering(std::span<const std::uint32_t> header)
      : words_(header.begin(), header.end()), bound_(header[kBoundWord]) {}

  static spv_result_t take(void* user, const spv_parsed_instruction_t* instruction) {
    auto& renumbering = *static_cast<Renumbering*>(user);
    renumbering.copy(*instruction);
    return renumbering.past_bound_ ? SPV_REQUESTED_TERMINATION : SPV_SUCCESS;
  }

  /// Whether some id is not below the module's bound, which numbering again would hide from the validator.
  bool past_bound() const { return past_bound_; }

  std::vector<std::uint32_t> words() && {
    words_[kBoundWord] = next_;
    return std::move(words_);
  }

 private:
  void copy(const spv_parsed_instruction_t& instruction) {
    const std::size_t at = words_.size();
    words_.insert(words_.end(), instruction.words, instruction.words + instruction.num_words);
    for (std::uint16_t i = 0; i < instruction.num_operands; ++i) {
      const spv_parsed_operand_t& operand = instruction.operands[i];
      if (!is_id(operand.type)) continue;
      std::uint32_t& id = words_[at + operand.offset];
      past_bound_ = past_bound_ || id >= bound_;
      id = ids_.try_emplace(id, next_).first->second;
      if (id == next_) ++next_;
    }
  }

  std::vector<std::uint32_t> words_;
  std::unordered_map<std::uint32_t, std::uint32_t> ids_;
  std::uint32_t next_ = 1;
  std::uint32_t bound_;
  bool past_bound_ = false;
};

}  // namespace

std::optional<std::vector<std::uint32_t>> compacted_ids(std::span<const std::uint32_t> words) {
  if (words.size() <= kHeaderWords || words[0] != spv::MagicNumber || words[kBoundWord] <= words.size() ||
      words[kBoundWord] > kMostIds)
    return std::nullopt;
  Renumbering renumbering(words.first(kHeaderWords));
  spv_context context = spvContextCreate(SPV_ENV_UNIVERSAL_1_6);
  const spv_result_t read =
      spvBinaryParse(context, &renumbering, words.data(), words.size(), nullptr, &Renumbering::take, nullptr);
  spvContextDestroy(context);
  if (read != SPV_SUCCESS || renumbering.past_bound()) return std::nullopt;
  return std::move(renumbering).words();
}

}  // namespace tvc::spirv
