#include "core/render/shader_check/spirv_constants.h"

#include <spirv/unified1/spirv.hpp>

#include <algorithm>
#include <unordered_set>

#include "core/render/shader_check/spirv_ids.h"
#include "core/runtime/saturated.h"
#include "core/runtime/text.h"

namespace tvc::spirv {
namespace {

/// A type that a constant may have, as far as its value is worked out here.
struct Type {
  std::uint32_t width = 0;       ///< Of an integer or of a vector's components; 1 for a boolean; 0 for anything else.
  std::uint32_t components = 1;  ///< Of a vector.
  bool vector = false;
};

std::uint64_t mask(std::uint32_t width) { return width >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1; }

/// `value`, of `width` bits, as a signed number.
std::int64_t signed_of(std::uint64_t value, std::uint32_t width) {
  if (width == 0 || width >= 64) return static_cast<std::int64_t>(value);
  const std::uint64_t sign = std::uint64_t{1} << (width - 1);
  return static_cast<std::int64_t>((value ^ sign) - sign);
}

/// The value of one component of an integer operation of `width` bits; nothing where it has none (a division by 0,
/// a shift past the width).
std::optional<std::uint64_t> integer_operation(spv::Op op, std::uint64_t a, std::uint64_t b, std::uint32_t width) {
  const std::int64_t sa = signed_of(a, width), sb = signed_of(b, width);
  switch (op) {
    case spv::OpIAdd:
      return a + b;
    case spv::OpISub:
      return a - b;
    case spv::OpIMul:
      return a * b;
    case spv::OpUDiv:
      return b != 0 ? std::optional(a / b) : std::nullopt;
    case spv::OpUMod:
      return b != 0 ? std::optional(a % b) : std::nullopt;
    // The least integer divided by -1 has been refused before any operation is worked out.
    case spv::OpSDiv:
      return sb != 0 ? std::optional(static_cast<std::uint64_t>(sa / sb)) : std::nullopt;
    case spv::OpSRem:
      return sb != 0 ? std::optional(static_cast<std::uint64_t>(sa % sb)) : std::nullopt;
    case spv::OpSMod: {
      if (sb == 0) return std::nullopt;
      const std::int64_t remainder = sa % sb;
      return static_cast<std::uint64_t>(remainder != 0 && (remainder < 0) != (sb < 0) ? remainder + sb : remainder);
    }
    case spv::OpShiftLeftLogical:
      return b < width ? std::optional(a << b) : std::nullopt;
    case spv::OpShiftRightLogical:
      return b < width ? std::optional(a >> b) : std::nullopt;
    case spv::OpShiftRightArithmetic:
      return b < width ? std::optional(static_cast<std::uint64_t>(sa >> b)) : std::nullopt;
    case spv::OpBitwiseOr:
    case spv::OpLogicalOr:
      return a | b;
    case spv::OpBitwiseXor:
      return a ^ b;
    case spv::OpBitwiseAnd:
    case spv::OpLogicalAnd:
      return a & b;
    case spv::OpIEqual:
    case spv::OpLogicalEqual:
      return a == b;
    case spv::OpINotEqual:
    case spv::OpLogicalNotEqual:
      return a != b;
    case spv::OpULessThan:
      return a < b;
    case spv::OpSLessThan:
      return sa < sb;
    case spv::OpUGreaterThan:
      return a > b;
    case spv::OpSGreaterThan:
      return sa > sb;
    case spv::OpULessThanEqual:
      return a <= b;
    case spv::OpSLessThanEqual:
      return sa <= sb;
    case spv::OpUGreaterThanEqual:
      return a >= b;
    case spv::OpSGreaterThanEqual:
      return sa >= sb;
    default:
      return std::nullopt;
  }
}

bool is_constant(spv::Op op) {
  switch (op) {
    case spv::OpConstant:
    case spv::OpSpecConstant:
    case spv::OpConstantTrue:
    case spv::OpSpecConstantTrue:
    case spv::OpConstantFalse:
    case spv::OpSpecConstantFalse:
    case spv::OpConstantNull:
    case spv::OpConstantComposite:
    case spv::OpSpecConstantComposite:
    case spv::OpSpecConstantOp:
      return true;
    default:
      return false;
  }
}

bool is_division(spv::Op op) { return op == spv::OpSDiv || op == spv::OpSRem || op == spv::OpSMod; }

/// Reads the module's types and constants in one pass, working out each constant from those before it, which is the
/// order that the rules give them.
class ConstantReader {
 public:
  explicit ConstantReader(const CallLimits* limits) : limits_(limits) {}

  /// Reads the instructions of `words` up to the first function's, after which no type or constant is declared.
  void read(std::span<const std::uint32_t> words) {
    constexpr std::size_t kHeaderWords = 5;
    std::size_t at = kHeaderWords;
    for (; at < words.size() && !fault_; ++at) {
      const std::uint32_t count = words[at] >> 16;
      if (count == 0 || at + count > words.size()) return;  // the validator's to name
      const auto op = static_cast<spv::Op>(words[at] & 0xFFFF);
      if (op == spv::OpFunction) break;
      ++instructions_;
      read(op, words.subspan(at, count));
      at += count - 1;
    }
    // The rest is counted for the size of the module, by which the walk of its lengths is judged.
    for (; at < words.size(); at += std::max(words[at] >> 16, 1u)) ++instructions_;
  }

  std::optional<std::string> fault() && {
    if (fault_ || !limits_) return std::move(fault_);
    const std::uint64_t most =
        saturated_sum(saturated_product(limits_->per_instruction, instructions_), limits_->allowance);
    if (length_steps_ > most) {
      return utils::format(
          "following the specialisation constants that give its arrays' lengths takes %s steps, and %s is the most "
          "taken for a module of its size",
          count_text(length_steps_).c_str(), count_text(most).c_str());
    }
    return std::nullopt;
  }
  ConstantValues values() && { return std::move(values_); }

 private:
  /// What the reading keeps of each constant.
  struct Constant {
    std::uint32_t depth = 0;  ///< Of the operations and composites that it is made through, one inside another.
    std::uint64_t steps = 1;  ///< Of a walk that follows every operand anew.
    /// Whether the reflection library's walk of an array's length, from this constant, meets a vector shuffle.
    bool reaches_shuffle = false;
  };

  /// `w`, the words of an instruction of `op`.
  void read(spv::Op op, std::span<const std::uint32_t> w) {
    // A type names its result first; a constant its type, then its result.
    const bool constant = is_constant(op);
    if (w.size() < (constant ? 3u : 2u)) return;
    const std::uint32_t result = constant ? w[2] : w[1], type_id = constant ? w[1] : 0;
    if (constant) {
      if (const Type* type = type_of(type_id)) widths_[result] = type->width;
    }
    switch (op) {
      case spv::OpTypeInt:
        if (w.size() >= 3) types_[result] = {w[2]};
        break;
      case spv::OpTypeBool:
        types_[result] = {1};
        break;
      case spv::OpTypeVector:
        if (w.size() >= 4) {
          const auto component = types_.find(w[2]);
          if (component != types_.end()) types_[result] = {component->second.width, w[3], true};
        }
        break;
      case spv::OpTypeArray:
        if (w.size() >= 4) array_length(result, w[3]);
        break;
      case spv::OpConstant:
      case spv::OpSpecConstant:
        if (const Type* type = type_of(type_id); type && !type->vector && w.size() >= 4) {
          std::uint64_t value = w[3];
          if (type->width > 32 && w.size() >= 5) value |= std::uint64_t{w[4]} << 32;
          values_[result] = {value & mask(type->width)};
        }
        constants_[result] = {};
        break;
      case spv::OpConstantTrue:
      case spv::OpSpecConstantTrue:
      case spv::OpConstantFalse:
      case spv::OpSpecConstantFalse:
        values_[result] = {op == spv::OpConstantTrue || op == spv::OpSpecConstantTrue ? 1u : 0u};
        constants_[result] = {};
        break;
      case spv::OpConstantNull:
        if (const Type* type = type_of(type_id)) values_[result].assign(type->components, 0);
        constants_[result] = {};
        break;
      case spv::OpConstantComposite:
      case spv::OpSpecConstantComposite:
        composite(result, w.subspan(3));
        break;
      case spv::OpSpecConstantOp:
        if (w.size() >= 4) operation(type_id, result, static_cast<spv::Op>(w[3]), w.subspan(4));
        break;
      default:
        break;
    }
  }

  const Type* type_of(std::uint32_t id) const {
    const auto found = types_.find(id);
    return found != types_.end() && found->second.width != 0 ? &found->second : nullptr;
  }
  const std::vector<std::uint64_t>* value_of(std::uint32_t id) const {
    const auto found = values_.find(id);
    return found != values_.end() ? &found->second : nullptr;
  }

  /// Keeps `constant`, whose operands are `operands`, where it is no deeper than is taken.
  void keep(std::uint32_t id, std::span<const std::uint32_t> operands, bool reaches_shuffle, bool composite) {
    Constant constant{.depth = 1, .reaches_shuffle = reaches_shuffle};
    for (const std::uint32_t operand : operands) {
      const auto found = constants_.find(operand);
      if (found == constants_.end()) continue;
      constant.depth = std::max(constant.depth, found->second.depth + 1);
      constant.steps = saturated_sum(constant.steps, found->second.steps);
    }
    if (constant.depth > kMostConstantDepth && limits_) {
      fault_ = composite ? utils::format(
                               "the constant composite %%%u is made through %u composites and operations, one inside "
                               "another, and %u is the most taken",
                               id, constant.depth, kMostConstantDepth)
                         : utils::format(
                               "the specialisation constant %%%u is worked out through %u operations, one inside "
                               "another, and %u is the most taken",
                               id, constant.depth, kMostConstantDepth);
    }
    constants_[id] = constant;
  }

  void composite(std::uint32_t result, std::span<const std::uint32_t> parts) {
    keep(result, parts, false, true);
    std::vector<std::uint64_t> value;
    for (const std::uint32_t part : parts) {
      const std::vector<std::uint64_t>* known = value_of(part);
      if (!known) return;
      if (known->size() != 1 || nested_.contains(part)) nested_.insert(result);
      value.insert(value.end(), known->begin(), known->end());
    }
    values_[result] = std::move(value);
  }

  /// The operation `op` of specialisation constants, of the type `type_id`, whose operands are `operands`.
  void operation(std::uint32_t type_id, std::uint32_t result, spv::Op op, std::span<const std::uint32_t> operands) {
    // Every operand is an id but those after the vectors of a shuffle, the composite of an extraction, and the object
    // and the composite of an insertion, which are literals.
    const std::size_t id_count = op == spv::OpCompositeExtract                                ? 1
                                 : op == spv::OpVectorShuffle || op == spv::OpCompositeInsert ? 2
                                                                                              : operands.size();
    const std::vector<std::uint32_t> ids(operands.begin(), operands.begin() + std::min(id_count, operands.size()));
    const std::vector<std::uint32_t> literals(operands.begin() + ids.size(), operands.end());
    // The reflection library follows the ids among them, and takes a shuffle's literals for ids too.
    bool reaches_shuffle = op == spv::OpVectorShuffle;
    for (const std::uint32_t id : ids) {
      const auto found = constants_.find(id);
      reaches_shuffle |= found != constants_.end() && found->second.reaches_shuffle;
    }
    keep(result, ids, reaches_shuffle, false);
    if (fault_) return;

    std::vector<const std::vector<std::uint64_t>*> values;
    std::vector<std::uint32_t> widths;
    for (const std::uint32_t id : ids) {
      // A composite of composites keeps no shape here, for its parts to be taken out or put in.
      const bool shaped = !nested_.contains(id) || (op != spv::OpCompositeExtract && op != spv::OpCompositeInsert);
      values.push_back(shaped ? value_of(id) : nullptr);
      const auto width = widths_.find(id);
      widths.push_back(width != widths_.end() ? width->second : 0);
    }
    const bool known = std::ranges::none_of(values, [](const auto* value) { return value == nullptr; });
    if (is_division(op)) {
      if (!known || values.size() != 2 || values[0]->size() != values[1]->size()) {
        fault_ = utils::format("the specialisation constant %%%u divides values that are not worked out here", result);
        return;
      }
      const std::uint32_t width = widths[0];
      for (std::size_t i = 0; i < values[0]->size(); ++i) {
        const std::uint64_t least = std::uint64_t{1} << (std::clamp(width, 1u, 64u) - 1);
        if ((*values[0])[i] == least && (*values[1])[i] == mask(width)) {
          fault_ = utils::format("the specialisation constant %%%u divides %lld by -1, which overflows", result,
                                 static_cast<long long>(signed_of(least, width)));
          return;
        }
      }
    }
    const Type* type = type_of(type_id);
    if (!known || !type) return;
    if (auto value = worked_out(op, values, widths, literals, *type)) values_[result] = std::move(*value);
  }

  /// The components of an operation of specialisation constants whose operands are all worked out.
  static std::optional<std::vector<std::uint64_t>> worked_out(spv::Op op,
                                                              const std::vector<const std::vector<std::uint64_t>*>& in,
                                                              const std::vector<std::uint32_t>& widths,
                                                              const std::vector<std::uint32_t>& literals,
                                                              const Type& type) {
    std::vector<std::uint64_t> out;
    switch (op) {
      case spv::OpVectorShuffle:
        if (in.size() != 2) return std::nullopt;
        for (const std::uint32_t literal : literals) {
          const std::size_t first = in[0]->size();
          if (literal >= first + in[1]->size()) return std::nullopt;  // an undefined component among them
          out.push_back(literal < first ? (*in[0])[literal] : (*in[1])[literal - first]);
        }
        return out;
      case spv::OpCompositeExtract:
        if (in.size() != 1 || literals.size() != 1 || literals[0] >= in[0]->size()) return std::nullopt;
        return std::vector{(*in[0])[literals[0]]};
      case spv::OpCompositeInsert:
        if (in.size() != 2 || literals.size() != 1 || in[0]->size() != 1 || literals[0] >= in[1]->size())
          return std::nullopt;
        out = *in[1];
        out[literals[0]] = (*in[0])[0];
        return out;
      case spv::OpSelect: {
        if (in.size() != 3 || in[1]->size() != in[2]->size()) return std::nullopt;
        const bool scalar_condition = in[0]->size() == 1;
        for (std::size_t i = 0; i < in[1]->size(); ++i)
          out.push_back((*in[0])[scalar_condition ? 0 : i] ? (*in[1])[i] : (*in[2])[i]);
        return out;
      }
      case spv::OpSNegate:
      case spv::OpNot:
      case spv::OpLogicalNot:
      case spv::OpSConvert:
      case spv::OpUConvert:
        if (in.size() != 1) return std::nullopt;
        for (const std::uint64_t a : *in[0]) {
          std::uint64_t value = a;
          if (op == spv::OpSNegate) value = 0 - a;
          if (op == spv::OpNot) value = ~a;
          if (op == spv::OpLogicalNot) value = !a;
          if (op == spv::OpSConvert) value = static_cast<std::uint64_t>(signed_of(a, widths[0]));
          out.push_back(value & mask(type.width));
        }
        return out;
      default:
        if (in.size() != 2 || in[0]->size() != in[1]->size()) return std::nullopt;
        for (std::size_t i = 0; i < in[0]->size(); ++i) {
          const std::optional<std::uint64_t> value = integer_operation(op, (*in[0])[i], (*in[1])[i], widths[0]);
          if (!value) return std::nullopt;
          out.push_back(*value & mask(type.width));
        }
        return out;
    }
  }

  void array_length(std::uint32_t array, std::uint32_t length) {
    const auto found = constants_.find(length);
    if (found == constants_.end() || !limits_) return;
    length_steps_ = saturated_sum(length_steps_, found->second.steps);
    if (found->second.reaches_shuffle) {
      fault_ = utils::format(
          "the length of the array type %%%u is worked out through a vector shuffle of "
          "specialisation constants, which the reflection library cannot follow",
          array);
    }
  }

  const CallLimits* limits_;  ///< Null where only the values are read.
  std::unordered_map<std::uint32_t, Type> types_;
  std::unordered_map<std::uint32_t, Constant> constants_;
  std::unordered_map<std::uint32_t, std::uint32_t> widths_;  ///< Of each value whose type is worked out here.
  std::unordered_set<std::uint32_t> nested_;                 ///< Composites of composites.
  ConstantValues values_;
  std::uint64_t instructions_ = 0, length_steps_ = 0;
  std::optional<std::string> fault_;
};

}  // namespace

ConstantValues constant_values(std::span<const std::uint32_t> words) {
  ConstantReader reader(nullptr);
  std::vector<std::uint32_t> swapped;
  reader.read(in_machine_order(words, swapped));
  return std::move(reader).values();
}

std::optional<std::string> constant_fault(std::span<const std::uint32_t> words, const CallLimits& limits) {
  ConstantReader reader(&limits);
  std::vector<std::uint32_t> swapped;
  reader.read(in_machine_order(words, swapped));
  return std::move(reader).fault();
}

}  // namespace tvc::spirv
