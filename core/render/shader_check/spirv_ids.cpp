#include "core/render/shader_check/spirv_ids.h"

#include <spirv-tools/libspirv.h>
#include <spirv/unified1/spirv.hpp>

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "core/runtime/text.h"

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

/// The types that a type of `op`, declared by `w`, is made of.
std::span<const std::uint32_t> parts_of_type(spv::Op op, std::span<const std::uint32_t> w) {
  switch (op) {
    case spv::OpTypeVector:
    case spv::OpTypeMatrix:
    case spv::OpTypeImage:
    case spv::OpTypeSampledImage:
    case spv::OpTypeArray:
    case spv::OpTypeRuntimeArray:
      return w.subspan(std::min<std::size_t>(2, w.size()), w.size() > 2 ? 1 : 0);
    case spv::OpTypePointer:
      return w.subspan(std::min<std::size_t>(3, w.size()), w.size() > 3 ? 1 : 0);
    case spv::OpTypeStruct:
    case spv::OpTypeFunction:
      return w.subspan(std::min<std::size_t>(2, w.size()));
    default:
      return {};
  }
}

}  // namespace

std::span<const std::uint32_t> in_machine_order(std::span<const std::uint32_t> words,
                                                std::vector<std::uint32_t>& swapped) {
  if (words.empty() || words[0] != __builtin_bswap32(spv::MagicNumber)) return words;
  swapped.reserve(words.size());
  for (const std::uint32_t word : words) swapped.push_back(__builtin_bswap32(word));
  return swapped;
}

std::optional<std::string> type_depth_fault(std::span<const std::uint32_t> module) {
  std::vector<std::uint32_t> swapped;
  const std::span<const std::uint32_t> words = in_machine_order(module, swapped);
  // Each type's depth: 1 for one made of no other, and one more than the deepest of those it is made of.
  std::unordered_map<std::uint32_t, std::uint64_t> depth_of;
  for (std::size_t at = kHeaderWords; at < words.size();) {
    const std::uint32_t count = words[at] >> 16;
    if (count == 0 || at + count > words.size()) return std::nullopt;  // the validator's to name
    const auto op = static_cast<spv::Op>(words[at] & 0xFFFF);
    if (op == spv::OpFunction) break;  // no type follows
    const std::span<const std::uint32_t> w = words.subspan(at, count);
    at += count;
    if (op < spv::OpTypeVoid || op >= spv::OpTypeForwardPointer || count < 2) continue;
    std::uint64_t depth = 1;
    for (const std::uint32_t part : parts_of_type(op, w)) {
      if (const auto found = depth_of.find(part); found != depth_of.end()) depth = std::max(depth, found->second + 1);
    }
    if (depth > kMostTypeDepth) {
      return utils::format("its types nest %llu deep, and %llu is the most taken",
                           static_cast<unsigned long long>(depth), static_cast<unsigned long long>(kMostTypeDepth));
    }
    depth_of.try_emplace(w[1], depth);
  }
  return std::nullopt;
}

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
