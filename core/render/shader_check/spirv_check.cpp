#include "core/render/shader_check/spirv_check.h"

#include <spirv-tools/libspirv.hpp>
#include <spirv-tools/optimizer.hpp>
#include <spirv/unified1/spirv.hpp>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <string_view>
#include <vector>

#include "core/render/shader_check/shader_rules.h"
#include "core/render/shader_check/spirv_calls.h"
#include "core/render/shader_check/spirv_constants.h"
#include "core/render/shader_check/spirv_ids.h"
#include "core/render/shader_check/spirv_reflection.h"
#include "core/runtime/saturated.h"
#include "core/runtime/text.h"

namespace tvc {
namespace {

/// The bytes that a null constant may take: those that any one value may, by the rules of each stage.
constexpr std::uint64_t kMostNullBytes = spirv::Limits::kMostPrivateBytes;

/// `version` is the module's own, from its header.
spv_target_env environment(SpirvTarget target, std::uint32_t version) {
  if (target.opengl) {
    constexpr spv_target_env kNewer[] = {SPV_ENV_UNIVERSAL_1_1, SPV_ENV_UNIVERSAL_1_2, SPV_ENV_UNIVERSAL_1_3,
                                         SPV_ENV_UNIVERSAL_1_4, SPV_ENV_UNIVERSAL_1_5, SPV_ENV_UNIVERSAL_1_6};
    const std::uint32_t major = version >> 16 & 0xFF, minor = version >> 8 & 0xFF;
    // SPIR-V 1.0 is held to OpenGL's rules, and so is a version that is not known, which they refuse.
    return major == 1 && minor >= 1 && minor <= std::size(kNewer) ? kNewer[minor - 1] : SPV_ENV_OPENGL_4_5;
  }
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

/// The validator's first complaint about `words`, or nothing: under the rules of `env`, with the block layouts that
/// `target` enables.
std::optional<std::string> validation_fault(const std::vector<std::uint32_t>& words, spv_target_env env,
                                            const SpirvTarget& target) {
  spvtools::SpirvTools tools(env);
  std::string first;
  tools.SetMessageConsumer([&](spv_message_level_t level, const char*, const spv_position_t&, const char* message) {
    if (first.empty() && level <= SPV_MSG_ERROR && message) first = message;
  });
  // Its messages can name ids by their debug names and by what they declare, but giving each id a name of its own
  // takes it time that grows with the square of the ids that would share one: every call's argument is named "param",
  // and 10,000 ids of one name take it seconds. A module is validated without them, and a small one that is refused
  // again with them, for a line that names what it refers to.
  const auto options_of = [&](bool friendly_names) {
    spvtools::ValidatorOptions options;
    options.SetFriendlyNames(friendly_names);
    options.SetScalarBlockLayout(target.scalar_block_layout);
    options.SetUniformBufferStandardLayout(target.uniform_buffer_standard_layout);
    return options;
  };
  if (tools.Validate(words.data(), words.size(), options_of(false))) return std::nullopt;
  constexpr std::size_t kMostNamedWords = 4096;
  if (words.size() <= kMostNamedWords) {
    first.clear();
    tools.Validate(words.data(), words.size(), options_of(true));
  }
  return first.empty() ? "the validator refuses it" : one_line(first);
}

/// Why `code` must not be loaded under `target`, and what of the module is refused where that is not the rules.
struct Fault {
  std::string text;
  const char* refused_for = nullptr;  ///< "calls", "size": what a valid module is refused for
};

/// Reads a valid module's constant operands for what the rules let through and drivers cannot take: an access
/// chain's index past the end of the vector, matrix or array that it selects from, whose memory lies outside the
/// value, which drivers and the validation layer read as they find it; and a scope of CrossDevice, which OpenGL's
/// rules take and no driver here has.
class ConstantOperands {
 public:
  /// Why a constant operand of `words` is one that no driver takes, or nothing.
  static std::optional<Fault> fault_of(const std::vector<std::uint32_t>& words, spv_target_env env) {
    ConstantOperands reader;
    spv_context context = spvContextCreate(env);
    spvBinaryParse(context, &reader, words.data(), words.size(), nullptr, &ConstantOperands::take, nullptr);
    spvContextDestroy(context);
    return reader.fault_;
  }

  /// Whether bounding the indices of `words`, a valid module, would change what it does: whether it has an index
  /// worked out at run time, one into an array whose length is not fixed, or addressing that only the rewriting judges.
  static bool bounding_changes(const std::vector<std::uint32_t>& words, spv_target_env env) {
    ConstantOperands reader;
    reader.until_unbounded_ = true;
    spv_context context = spvContextCreate(env);
    spvBinaryParse(context, &reader, words.data(), words.size(), nullptr, &ConstantOperands::take, nullptr);
    spvContextDestroy(context);
    return reader.fault_ || reader.unbounded_;
  }

 private:
  struct Type {
    spv::Op op;
    std::uint32_t element = 0;           ///< The type of its elements or columns, or that a pointer points to.
    std::uint64_t length = 0;            ///< 0 for no bound.
    std::vector<std::uint32_t> members;  ///< Of a struct.
    bool specialised = false;            ///< Whether `length` is a specialisation constant's default.
  };

  static spv_result_t take(void* user, const spv_parsed_instruction_t* instruction) {
    auto& reader = *static_cast<ConstantOperands*>(user);
    reader.read(*instruction);
    return reader.fault_ || (reader.until_unbounded_ && reader.unbounded_) ? SPV_REQUESTED_TERMINATION : SPV_SUCCESS;
  }

  void read(const spv_parsed_instruction_t& instruction) {
    const std::span<const std::uint32_t> w(instruction.words, instruction.num_words);
    const auto op = static_cast<spv::Op>(instruction.opcode);
    const std::uint32_t result = instruction.result_id;
    if (instruction.type_id != 0 && result != 0) value_types_[result] = instruction.type_id;
    for (std::uint16_t i = 0; i < instruction.num_operands; ++i) {
      const spv_parsed_operand_t& operand = instruction.operands[i];
      if (operand.type != SPV_OPERAND_TYPE_SCOPE_ID) continue;
      const auto scope = constants_.find(w[operand.offset]);
      if (scope != constants_.end() && scope->second == spv::ScopeCrossDevice) {
        fault_ = Fault{utils::format("an instruction (opcode %u) has the scope CrossDevice, which no device here takes",
                                     unsigned(op))};
        return;
      }
    }
    switch (op) {
      case spv::OpCapability:
        if (w.size() >= 2 &&
            (w[1] == spv::CapabilityVariablePointers || w[1] == spv::CapabilityVariablePointersStorageBuffer))
          unbounded_ = true;
        break;
      case spv::OpMemoryModel:
        if (w.size() >= 2 && w[1] != spv::AddressingModelLogical) unbounded_ = true;
        break;
      case spv::OpImageTexelPointer:
      case spv::OpVectorExtractDynamic:
      case spv::OpVectorInsertDynamic:
        unbounded_ = true;
        break;
      case spv::OpConstant:
      case spv::OpSpecConstant:
        // Only a plain constant selects an element; either kind gives an array's length.
        if (w.size() >= 4) {
          const std::uint64_t value = w[3] | (w.size() >= 5 ? std::uint64_t(w[4]) << 32 : 0);
          (op == spv::OpConstant ? constants_ : spec_constants_)[result] = value;
        }
        break;
      case spv::OpTypeVector:
      case spv::OpTypeMatrix:
        if (w.size() >= 4) types_[result] = {op, w[2], w[3]};
        break;
      case spv::OpTypeInt:
      case spv::OpTypeFloat:
        if (w.size() >= 3) types_[result] = {op, 0, w[2] / 8};  // its bytes
        break;
      case spv::OpTypeBool:
        types_[result] = {op, 0, 4};
        break;
      case spv::OpConstantNull:
        // The reflection library sets out each element of a null array one by one.
        if (const std::uint64_t bytes = bytes_of(instruction.type_id, 0); bytes > kMostNullBytes) {
          fault_ =
              Fault{utils::format("its null constant %%%u takes %s bytes, and %llu is the most taken", result,
                                  spirv::count_text(bytes).c_str(), static_cast<unsigned long long>(kMostNullBytes)),
                    "values"};
        }
        break;
      case spv::OpTypeArray:
        if (w.size() >= 4) types_[result] = {op, w[2], length_of(w[3]), {}, !constants_.contains(w[3])};
        break;
      case spv::OpTypeRuntimeArray:
        if (w.size() >= 3) types_[result] = {op, w[2]};
        break;
      case spv::OpTypePointer:
        if (w.size() >= 4) types_[result] = {op, w[3]};
        break;
      case spv::OpTypeStruct:
        types_[result] = {op, 0, 0, {w.begin() + std::min<size_t>(2, w.size()), w.end()}};
        break;
      case spv::OpAccessChain:
      case spv::OpInBoundsAccessChain:
        if (w.size() >= 4) walk(w[3], w.subspan(4));
        break;
      case spv::OpPtrAccessChain:
      case spv::OpInBoundsPtrAccessChain:
        // The first index steps over whole values of the base's type, whose number the module does not tell.
        unbounded_ = true;
        if (w.size() >= 5) walk(w[3], w.subspan(5));
        break;
      default:
        break;
    }
  }

  std::uint64_t length_of(std::uint32_t id) const {
    if (const auto found = constants_.find(id); found != constants_.end()) return found->second;
    const auto found = spec_constants_.find(id);
    return found != spec_constants_.end() ? found->second : 0;
  }

  /// The bytes of a value of the type `id`, packed without padding.
  std::uint64_t bytes_of(std::uint32_t id, int depth) const {
    constexpr int kDeepest = 64;
    const Type* at = depth <= kDeepest ? type(id) : nullptr;
    if (!at) return depth <= kDeepest ? 0 : kSaturated;
    switch (at->op) {
      case spv::OpTypeInt:
      case spv::OpTypeFloat:
      case spv::OpTypeBool:
        return at->length;
      case spv::OpTypeVector:
      case spv::OpTypeMatrix:
      case spv::OpTypeArray:
        return saturated_product(bytes_of(at->element, depth + 1), at->length);
      case spv::OpTypeStruct: {
        std::uint64_t bytes = 0;
        for (const std::uint32_t member : at->members) bytes = saturated_sum(bytes, bytes_of(member, depth + 1));
        return bytes;
      }
      default:
        return 0;
    }
  }

  const Type* type(std::uint32_t id) const {
    const auto found = types_.find(id);
    return found != types_.end() ? &found->second : nullptr;
  }

  void walk(std::uint32_t base, std::span<const std::uint32_t> indices) {
    const auto base_type = value_types_.find(base);
    const Type* pointer = base_type != value_types_.end() ? type(base_type->second) : nullptr;
    const Type* at = pointer && pointer->op == spv::OpTypePointer ? type(pointer->element) : nullptr;
    for (const std::uint32_t index : indices) {
      if (!at) {
        unbounded_ = true;
        return;
      }
      if (at->op == spv::OpTypeStruct) {
        // The validator holds a struct's index to its members.
        const auto member = constants_.find(index);
        if (member == constants_.end() || member->second >= at->members.size()) return;
        at = type(at->members[member->second]);
        continue;
      }
      const auto constant = constants_.find(index);
      if (constant == constants_.end() || at->length == 0 || at->specialised || constant->second >= at->length)
        unbounded_ = true;
      if (constant != constants_.end() && at->length != 0 && constant->second >= at->length) {
        const char* kind = at->op == spv::OpTypeVector   ? "a vector"
                           : at->op == spv::OpTypeMatrix ? "a matrix"
                                                         : "an array";
        fault_ = Fault{utils::format("an access chain selects element %llu of %s of %llu",
                                     static_cast<unsigned long long>(constant->second), kind,
                                     static_cast<unsigned long long>(at->length))};
        return;
      }
      at = type(at->element);
    }
  }

  std::map<std::uint32_t, Type> types_;
  std::map<std::uint32_t, std::uint64_t> constants_, spec_constants_;
  std::map<std::uint32_t, std::uint32_t> value_types_;  ///< Of each result: its type.
  std::optional<Fault> fault_;
  bool unbounded_ = false;  ///< Whether bounding the module's indices would change it.
  bool until_unbounded_ = false;
};

/// Why `words`, valid as they stand, are not once their specialisation constants take their default values, as a
/// driver gives them when nothing specialises the module; nothing when they are. The validator takes an array whose
/// length is an operation of such constants without working it out, and the operation may come to 0.
std::optional<std::string> specialised_fault(const std::vector<std::uint32_t>& words, spv_target_env env,
                                             const SpirvTarget& target) {
  const auto specialised = [](std::uint32_t op) {
    return op == spv::OpSpecConstantTrue || op == spv::OpSpecConstantFalse || op == spv::OpSpecConstant ||
           op == spv::OpSpecConstantComposite || op == spv::OpSpecConstantOp;
  };
  bool any = false;
  constexpr std::size_t kHeaderWords = 5;
  for (std::size_t at = kHeaderWords; at < words.size() && !any; at += std::max(words[at] >> 16, 1u))
    any = specialised(words[at] & 0xFFFF);
  if (!any) return std::nullopt;

  spvtools::Optimizer optimizer(env);
  optimizer.SetMessageConsumer([](spv_message_level_t, const char*, const spv_position_t&, const char*) {});
  // Folded constants of one value are made one again, which the validator would otherwise name one by one.
  optimizer.RegisterPass(spvtools::CreateFreezeSpecConstantValuePass())
      .RegisterPass(spvtools::CreateFoldSpecConstantOpAndCompositePass())
      .RegisterPass(spvtools::CreateUnifyConstantPass());
  spvtools::OptimizerOptions options;
  options.set_run_validator(false);  // it has been
  std::vector<std::uint32_t> frozen;
  if (!optimizer.Run(words.data(), words.size(), &frozen, options)) return std::nullopt;

  if (auto fault = validation_fault(frozen, env, target))
    return "with its specialisation constants at their defaults, " + *fault;
  return std::nullopt;
}

/// Why the memory that `words`, a valid module, reaches cannot be held to its buffers: it reaches them by their device
/// addresses, which the code works out at run time and no rewriting here can bound.
std::optional<std::string> addressing_fault(std::span<const std::uint32_t> words) {
  constexpr std::size_t kHeaderWords = 5;
  for (std::size_t at = kHeaderWords; at < words.size(); at += std::max(words[at] >> 16, 1u)) {
    if ((words[at] & 0xFFFF) != spv::OpMemoryModel || at + 1 >= words.size()) continue;
    if (words[at + 1] == spv::AddressingModelLogical) return std::nullopt;
    return words[at + 1] == spv::AddressingModelPhysicalStorageBuffer64
               ? "it reaches buffers by their device addresses (the addressing model PhysicalStorageBuffer64), and the "
                 "engine takes only modules whose memory it can hold inside their buffers"
               : utils::format("its addressing model is %u, and the engine takes only logical addressing",
                               words[at + 1]);
  }
  return std::nullopt;
}

std::optional<Fault> fault_of(ByteView code, SpirvTarget target) {
  if (code.empty() || code.size() % sizeof(std::uint32_t) != 0) return Fault{"its size is not a whole number of words"};
  if (code.size() > kMostModuleBytes) {
    return Fault{utils::format("it has %zu bytes, and %zu is the most taken", code.size(), kMostModuleBytes), "size"};
  }
  const std::vector<std::uint32_t> words = spirv::words_of(std::as_bytes(code));

  constexpr std::size_t kVersionWord = 1, kSchemaWord = 4;
  // The validator passes any value in the header's last word, which is reserved and must be 0; drivers refuse others.
  if (words.size() > kSchemaWord && words[kSchemaWord] != 0) return Fault{"the reserved word of its header is not 0"};
  const spv_target_env env = environment(target, words.size() > kVersionWord ? words[kVersionWord] : 0);
  // The validator, as the reflection library after it, follows calls; some of its work grows with the square of a
  // chain's length, and with the cube of the nesting of a function's control flow.
  if (const std::optional<spirv::CallGraph> graph = spirv::read_calls(words)) {
    if (auto fault = spirv::nesting_fault(*graph)) return Fault{std::move(*fault), "control flow"};
    if (auto fault = spirv::call_fault(*graph)) return Fault{std::move(*fault), "calls"};
  }
  if (auto fault = spirv::type_depth_fault(words)) return Fault{std::move(*fault), "types"};
  // The validator does not work out specialisation constants; the optimiser and the reflection library after it do.
  if (auto fault = spirv::constant_fault(words)) return Fault{std::move(*fault), "constants"};
  auto fault = validation_fault(words, env, target);
  if (!fault) fault = specialised_fault(words, env, target);
  if (fault) return Fault{std::move(*fault)};
  if (auto addressing = addressing_fault(words)) return Fault{std::move(*addressing), "memory access"};
  return ConstantOperands::fault_of(words, env);
}

}  // namespace

BoundedIndices with_bounded_indices(ByteView code, SpirvTarget target) {
  constexpr std::size_t kVersionWord = 1;
  const std::vector<std::uint32_t> words = spirv::words_of(std::as_bytes(code));
  if (words.size() <= kVersionWord) return {.refusal = "the module is not valid SPIR-V: it has no header"};
  const spv_target_env env = environment(target, words[kVersionWord]);
  // Most modules index only with constants, which the check has held inside their values: rewriting such a module,
  // and validating it again, would take as long as the check and give the same module back.
  if (!ConstantOperands::bounding_changes(words, env)) return {.words = words};
  spvtools::Optimizer optimizer(env);
  std::string first;
  optimizer.SetMessageConsumer([&](spv_message_level_t level, const char*, const spv_position_t&, const char* message) {
    if (first.empty() && level <= SPV_MSG_ERROR && message) first = message;
  });
  optimizer.RegisterPass(spvtools::CreateGraphicsRobustAccessPass());
  spvtools::OptimizerOptions options;
  options.set_run_validator(false);  // it has been
  std::vector<std::uint32_t> bounded;
  // The rewriting knows only logical addressing, without variable pointers or arrays of descriptors whose length
  // the code works out; a module it cannot rewrite could reach any memory, and is not taken as it stands.
  if (!optimizer.Run(words.data(), words.size(), &bounded, options)) {
    return {.refusal = "the module is refused for its memory access: its indices cannot be held inside their values" +
                       (first.empty() ? std::string() : " (" + one_line(first) + ")")};
  }
  // The rewritten module is what the driver is given, and is held to the same rules as the one it came from.
  if (auto fault = validation_fault(bounded, env, target)) {
    return {.refusal = "the module is refused for its memory access: with its indices bounded, " + *fault};
  }
  return {.words = std::move(bounded)};
}

std::optional<std::string> spirv_module_fault(ByteView code, SpirvTarget target) {
  auto fault = fault_of(code, target);
  return fault ? std::optional<std::string>(std::move(fault->text)) : std::nullopt;
}

std::optional<std::string> spirv_refusal(ByteView code, SpirvTarget target) {
  const auto fault = fault_of(code, target);
  if (!fault) return std::nullopt;
  if (!fault->refused_for) return "the module is not valid SPIR-V: " + fault->text;
  return utils::format("the module is refused for its %s: %s", fault->refused_for, fault->text.c_str());
}

}  // namespace tvc
