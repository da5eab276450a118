#include "core/render/shader_check/spirv_calls.h"

#include <spirv-tools/libspirv.h>
#include <spirv/unified1/spirv.hpp>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

#include "core/runtime/text.h"

namespace tvc::spirv {
namespace {

/// The nesting of a function's structured constructs, from its blocks and their branches. The walk follows
/// the branches from the first block, not the order of the blocks, which need not follow the nesting; each block and
/// branch is taken once.
class Nesting {
 public:
  void label(std::uint32_t id) {
    index_of_.try_emplace(id, static_cast<std::uint32_t>(blocks_.size()));
    blocks_.push_back({});
  }
  /// A merge instruction of the block last labelled; a selection's has no continue target.
  void merge(std::uint32_t merge, std::uint32_t continue_target = 0) {
    if (blocks_.empty()) return;
    blocks_.back().merge = merge;
    blocks_.back().continue_target = continue_target;
  }
  void branch(std::uint32_t target) {
    if (!blocks_.empty()) blocks_.back().targets.push_back(target);
  }

  /// The nesting of the function's blocks since the last call into `function`; it then starts again for the next
  /// function.
  void measure(CallGraph::Function& function) {
    std::uint64_t deepest = 0;
    if (!blocks_.empty()) {
      struct Construct {
        std::uint32_t parent;
        std::uint64_t depth;
        bool in_loop;  ///< Whether it is a loop or stands in one.
      };
      constexpr std::uint32_t kOutside = std::numeric_limits<std::uint32_t>::max();
      std::vector<Construct> constructs;
      // Of the merge block and the continue target of each construct: the construct.
      std::unordered_map<std::uint32_t, std::uint32_t> merging, continuing;
      std::vector<std::uint32_t> inside(blocks_.size(), kOutside);  // the innermost construct of each block
      std::vector<bool> seen(blocks_.size(), false);
      std::vector<std::uint32_t> pending = {0};
      seen[0] = true;
      const auto depth = [&](std::uint32_t construct) {
        return construct == kOutside ? 0 : constructs[construct].depth;
      };
      const auto in_loop = [&](std::uint32_t construct) {
        return construct != kOutside && constructs[construct].in_loop;
      };
      while (!pending.empty()) {
        const std::uint32_t at = pending.back();
        pending.pop_back();
        const Block& block = blocks_[at];
        std::uint32_t within = inside[at];
        if (block.merge != 0) {
          if (block.continue_target != 0) {
            ++function.loops;
            if (!in_loop(within)) ++function.outer_loops;
          }
          constructs.push_back({within, depth(within) + 1, block.continue_target != 0 || in_loop(within)});
          within = static_cast<std::uint32_t>(constructs.size() - 1);
          deepest = std::max(deepest, constructs.back().depth);
          function.construct_depths += constructs.back().depth;
          merging.try_emplace(block.merge, within);
          if (block.continue_target != 0) continuing.try_emplace(block.continue_target, within);
        }
        const auto reach = [&](std::uint32_t target) {
          const auto found = index_of_.find(target);
          if (found == index_of_.end() || seen[found->second]) return;
          seen[found->second] = true;
          // A merge block lies outside its construct, a continue target inside its loop; any other block that a
          // branch reaches inside the construct of the branch.
          std::uint32_t construct = within;
          if (const auto merged = merging.find(target); merged != merging.end()) {
            construct = constructs[merged->second].parent;
          } else if (const auto continued = continuing.find(target); continued != continuing.end()) {
            construct = continued->second;
          }
          inside[found->second] = construct;
          pending.push_back(found->second);
        };
        // The merge block and the continue target are reached as well, from the header's own construct.
        for (const std::uint32_t target : block.targets) reach(target);
        if (block.continue_target != 0) reach(block.continue_target);
        if (block.merge != 0) reach(block.merge);
      }
      function.constructs = constructs.size();
    }
    function.nesting = deepest;
    blocks_.clear();
    index_of_.clear();
  }

 private:
  struct Block {
    std::uint32_t merge = 0, continue_target = 0;
    std::vector<std::uint32_t> targets;
  };
  std::vector<Block> blocks_;
  std::unordered_map<std::uint32_t, std::uint32_t> index_of_;
};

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
      case spv::OpLabel:
        if (inside_ && w.size() >= 2) nesting_.label(w[1]);
        break;
      case spv::OpSelectionMerge:
        if (w.size() >= 2) nesting_.merge(w[1]);
        break;
      case spv::OpLoopMerge:
        if (w.size() >= 3) nesting_.merge(w[1], w[2]);
        break;
      case spv::OpBranch:
      case spv::OpBranchConditional:
      case spv::OpSwitch:
        // Every id among their operands is a label but the first of a conditional branch or a switch, which is the
        // condition or the selector; weights and the switch's literals are no ids.
        for (std::uint16_t i = instruction.opcode == spv::OpBranch ? 0 : 1; i < instruction.num_operands; ++i) {
          const spv_parsed_operand_t& operand = instruction.operands[i];
          if (operand.type == SPV_OPERAND_TYPE_ID) nesting_.branch(w[operand.offset]);
        }
        // A switch's targets are its cases, its default among them: a literal and a label for each, after the
        // selector and the default.
        if (instruction.opcode == spv::OpSwitch && inside_ && instruction.num_operands >= 2)
          graph_.functions.back().switch_cases += 1 + (instruction.num_operands - 2) / 2;
        break;
      case spv::OpFunctionEnd:
        if (inside_) nesting_.measure(graph_.functions.back());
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
  Nesting nesting_;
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

}  // namespace tvc::spirv
