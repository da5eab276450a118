#include "core/render/spirv_calls.h"

#include <spirv-tools/libspirv.h>
#include <spirv/unified1/spirv.hpp>

#include <limits>
#include <unordered_map>
#include <vector>

#include "core/runtime/text.h"

namespace tvc {
namespace spirv {
namespace {

/// Reads a module's functions and calls in one pass over its instructions.
class CallReader {
 public:
  static spv_result_t take(void* user, const spv_parsed_instruction_t* instruction) {
    static_cast<CallReader*>(user)->read(*instruction);
    return SPV_SUCCESS;
  }

  /// The graph, its calls resolved to functions.
  CallGraph graph() && {
    const auto index = [&](std::uint32_t id) {
      const auto found = index_of_.find(id);
      return found != index_of_.end() ? found->second : std::numeric_limits<std::uint32_t>::max();
    };
    for (std::size_t f = 0; f < graph_.functions.size(); ++f) {
      CallGraph::Function& function = graph_.functions[f];
      // A call of an id that is no function is the validator's to name.
      for (const std::uint32_t id : called_[f]) {
        if (const std::uint32_t callee = index(id); callee < graph_.functions.size())
          function.callees.push_back(callee);
      }
      const std::uint32_t id = ids_[f];
      const auto name = names_.find(id);
      function.name = name != names_.end() && !name->second.empty()
                          ? utils::format("%s (%%%u)", name->second.c_str(), id)
                          : utils::format("%%%u", id);
    }
    for (const std::uint32_t id : entry_point_ids_) {
      if (const std::uint32_t function = index(id); function < graph_.functions.size())
        ++graph_.functions[function].entry_points;
    }
    return std::move(graph_);
  }

 private:
  void read(const spv_parsed_instruction_t& instruction) {
    const std::span<const std::uint32_t> w(instruction.words, instruction.num_words);
    ++graph_.instructions;
    switch (static_cast<spv::Op>(instruction.opcode)) {
      case spv::OpFunction:
        index_of_.try_emplace(instruction.result_id, static_cast<std::uint32_t>(graph_.functions.size()));
        graph_.functions.emplace_back();
        ids_.push_back(instruction.result_id);
        called_.emplace_back();
        inside_ = true;
        break;
      case spv::OpFunctionCall:
        if (inside_ && w.size() >= 4) called_.back().push_back(w[3]);
        break;
      case spv::OpEntryPoint:
        if (w.size() >= 3) entry_point_ids_.push_back(w[2]);
        break;
      case spv::OpName:
        if (w.size() >= 3) names_[w[1]] = text_of(w.subspan(2));
        break;
      default:
        break;
    }
    if (inside_) ++graph_.functions.back().instructions;
    if (instruction.opcode == spv::OpFunctionEnd) inside_ = false;
  }

  /// A literal string of SPIR-V, which ends at its first zero byte or with its words.
  static std::string text_of(std::span<const std::uint32_t> words) {
    std::string text;
    for (const std::uint32_t word : words) {
      for (int byte = 0; byte < 4; ++byte) {
        const char c = static_cast<char>(word >> (8 * byte) & 0xFF);
        if (c == 0) return text;
        text += c;
      }
    }
    return text;
  }

  CallGraph graph_;
  std::vector<std::uint32_t> ids_;                  ///< Of each function.
  std::vector<std::vector<std::uint32_t>> called_;  ///< Of each function: the ids that its calls name.
  std::unordered_map<std::uint32_t, std::uint32_t> index_of_;
  std::unordered_map<std::uint32_t, std::string> names_;
  std::vector<std::uint32_t> entry_point_ids_;
  bool inside_ = false;
};

}  // namespace

std::optional<CallGraph> read_calls(std::span<const std::uint32_t> words) {
  CallReader reader;
  // Any environment reads the instructions of every other; the parser also takes the other byte order, as the
  // validator and the reflection library do.
  spv_context context = spvContextCreate(SPV_ENV_UNIVERSAL_1_6);
  const spv_result_t read =
      spvBinaryParse(context, &reader, words.data(), words.size(), nullptr, &CallReader::take, nullptr);
  spvContextDestroy(context);
  if (read != SPV_SUCCESS) return std::nullopt;
  return std::move(reader).graph();
}

}  // namespace spirv

std::optional<std::string> spirv_call_fault(std::span<const std::uint32_t> words, const spirv::CallLimits& limits) {
  const std::optional<spirv::CallGraph> graph = spirv::read_calls(words);
  return graph ? spirv::call_fault(*graph, limits) : std::nullopt;
}

}  // namespace tvc
