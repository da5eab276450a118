#include "core/render/shader_check/spirv_ids.h"

#include <spirv-tools/libspirv.h>
#include <spirv/unified1/spirv.hpp>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>

#include "core/render/shader_check/shader_rules.h"
#include "core/runtime/saturated.h"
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

/// Whether the validator names the results of `op` by what they declare: types and constants.
bool named_by_declaration(spv::Op op) {
  switch (op) {
    case spv::OpTypeVoid:
    case spv::OpTypeBool:
    case spv::OpTypeInt:
    case spv::OpTypeFloat:
    case spv::OpTypeVector:
    case spv::OpTypeMatrix:
    case spv::OpTypeImage:
    case spv::OpTypeSampler:
    case spv::OpTypeSampledImage:
    case spv::OpTypeArray:
    case spv::OpTypeRuntimeArray:
    case spv::OpTypePointer:
    case spv::OpTypeFunction:
    case spv::OpConstant:
    case spv::OpConstantTrue:
    case spv::OpConstantFalse:
    case spv::OpConstantNull:
    case spv::OpConstantComposite:
      return true;
    default:
      return false;
  }
}

/// The bytes of the part of a name that the validator makes of an instruction itself, "_arr_" and the like: at most.
constexpr std::uint64_t kMadeNameBytes = 16;
/// The most bytes that the names it makes may come to.
constexpr std::uint64_t kMostNameBytes = std::uint64_t{1} << 24;

/// The ids of the types and constants whose names the name of the result of `w`, an instruction of `op`, holds.
std::span<const std::uint32_t> parts_named(spv::Op op, std::span<const std::uint32_t> w) {
  switch (op) {
    case spv::OpTypeVector:
    case spv::OpTypeMatrix:
    case spv::OpTypeImage:
    case spv::OpTypeSampledImage:
    case spv::OpTypeRuntimeArray:
      return w.subspan(std::min<std::size_t>(2, w.size()), w.size() > 2 ? 1 : 0);
    case spv::OpTypeArray:
      return w.subspan(std::min<std::size_t>(2, w.size()), w.size() > 3 ? 2 : 0);
    case spv::OpTypePointer:
      return w.subspan(std::min<std::size_t>(3, w.size()), w.size() > 3 ? 1 : 0);
    case spv::OpTypeFunction:
      return w.subspan(std::min<std::size_t>(2, w.size()));
    default:  // a constant, after its type
      return w.subspan(1, w.size() > 1 ? 1 : 0);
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

std::optional<std::string> naming_fault(std::span<const std::uint32_t> module) {
  std::vector<std::uint32_t> swapped;
  const std::span<const std::uint32_t> words = in_machine_order(module, swapped);
  // Of each name that ids would share, how many share it. A debug name is kept as the validator makes it, with each
  // character that a name cannot hold as '_'; a type's or a constant's, which it makes of what the instruction
  // declares, as those words, apart from any debug name.
  std::unordered_map<std::string, std::uint64_t> sharing;
  std::uint64_t steps = 0, most = 0;
  const std::string* most_shared = nullptr;
  // The bytes of the name of each id that has one. A type's name holds those of the types and constants that it is
  // made of: an array's holds its element's and its length's, so that arrays of arrays nested 100,000 deep would
  // take gigabytes.
  std::unordered_map<std::uint32_t, std::uint64_t> name_bytes;
  std::uint64_t all_name_bytes = 0;
  for (std::size_t at = kHeaderWords; at < words.size();) {
    const std::uint32_t count = words[at] >> 16;
    if (count == 0 || at + count > words.size()) return std::nullopt;  // the validator's to name
    const auto op = static_cast<spv::Op>(words[at] & 0xFFFF);
    if (op == spv::OpFunction) break;  // no type, constant or debug name follows
    const std::span<const std::uint32_t> w = words.subspan(at, count);
    std::string name;
    if (op == spv::OpName && count >= 3) {
      const std::string_view text(reinterpret_cast<const char*>(w.data() + 2), (count - 2) * sizeof(std::uint32_t));
      name = text.substr(0, text.find('\0'));
      for (char& c : name) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) c = '_';
      }
      if (name.empty()) name = "_";
      name_bytes[w[1]] = name.size();
      all_name_bytes = saturated_sum(all_name_bytes, name.size());
    } else if (named_by_declaration(op)) {
      const std::uint32_t result =
          (op >= spv::OpConstantTrue && op <= spv::OpConstantNull) ? (count >= 3 ? w[2] : 0) : w[1];
      if (const auto [named, added] = name_bytes.try_emplace(result, kMadeNameBytes); added) {
        for (const std::uint32_t part : parts_named(op, w)) {
          if (const auto found = name_bytes.find(part); found != name_bytes.end())
            named->second = saturated_sum(named->second, found->second);
        }
        all_name_bytes = saturated_sum(all_name_bytes, named->second);
        if (all_name_bytes > kMostNameBytes) {
          return utils::format(
              "the names that the validator would make for its types and constants come to %s bytes, and %s is the "
              "most taken",
              count_text(all_name_bytes).c_str(), count_text(kMostNameBytes).c_str());
        }
      }
      // The result's id, second or first, is left out: what the instruction declares names it.
      const bool typed = op >= spv::OpConstantTrue && op <= spv::OpConstantNull;
      name.push_back('\1');
      name.append(reinterpret_cast<const char*>(&w[0]), sizeof(std::uint32_t));
      if (typed) name.append(reinterpret_cast<const char*>(&w[1]), sizeof(std::uint32_t));
      const std::size_t first = typed ? 3 : 2;
      if (count > first) name.append(reinterpret_cast<const char*>(&w[first]), (count - first) * sizeof(std::uint32_t));
    }
    at += count;
    if (name.empty()) continue;
    const auto [shared, added] = sharing.try_emplace(std::move(name), 0);
    // The next id of a name tries each suffix that those before it took.
    steps = saturated_sum(steps, shared->second++);
    if (shared->second > most) most = shared->second, most_shared = &shared->first;
    if (steps > kMostNamingSteps) {
      const bool debug = most_shared->front() != '\1';
      return utils::format(
          "the validator would take %s steps to give its ids names of their own, and %s is the most taken: at "
          "least %s of them %s",
          count_text(steps).c_str(), count_text(kMostNamingSteps).c_str(), count_text(most).c_str(),
          debug ? utils::format("have the debug name \"%s\"", most_shared->c_str()).c_str()
                : "are types or constants declared alike");
    }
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
