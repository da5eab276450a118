#include "core/render/spirv_calls.h"

#include <spirv-tools/libspirv.h>
#include <spirv/unified1/spirv.hpp>

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/runtime/text.h"

namespace tvc {
namespace {

constexpr std::uint64_t kSaturated = std::numeric_limits<std::uint64_t>::max();

std::uint64_t add(std::uint64_t a, std::uint64_t b) {
  std::uint64_t sum;
  return __builtin_add_overflow(a, b, &sum) ? kSaturated : sum;
}

std::uint64_t multiply(std::uint64_t a, std::uint64_t b) {
  std::uint64_t product;
  return __builtin_mul_overflow(a, b, &product) ? kSaturated : product;
}

/// Reads a module's functions and the calls between them in one pass over its instructions.
class ModuleCalls {
 public:
  /// Nothing when the module cannot be read.
  static std::optional<CallGraph> of(std::span<const std::uint32_t> words) {
    ModuleCalls reader;
    // Any environment reads the instructions of every other; the parser also takes the other byte order, as the
    // validator and the reflection library do.
    spv_context context = spvContextCreate(SPV_ENV_UNIVERSAL_1_6);
    const spv_result_t read =
        spvBinaryParse(context, &reader, words.data(), words.size(), nullptr, &ModuleCalls::take, nullptr);
    spvContextDestroy(context);
    if (read != SPV_SUCCESS) return std::nullopt;
    return reader.graph();
  }

 private:
  struct Function {
    std::uint32_t id = 0;
    std::uint64_t instructions = 0;
    std::vector<std::uint32_t> called;  ///< The ids that its calls name.
  };

  static spv_result_t take(void* user, const spv_parsed_instruction_t* instruction) {
    static_cast<ModuleCalls*>(user)->read(*instruction);
    return SPV_SUCCESS;
  }

  void read(const spv_parsed_instruction_t& instruction) {
    const std::span<const std::uint32_t> w(instruction.words, instruction.num_words);
    ++instructions_;
    switch (static_cast<spv::Op>(instruction.opcode)) {
      case spv::OpFunction:
        index_of_.try_emplace(instruction.result_id, static_cast<std::uint32_t>(functions_.size()));
        functions_.push_back({.id = instruction.result_id});
        inside_ = true;
        break;
      case spv::OpFunctionCall:
        if (inside_ && w.size() >= 4) functions_.back().called.push_back(w[3]);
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
    if (inside_) ++functions_.back().instructions;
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

  /// The function as a disassembly names it: "fib (%12)", or "%12" without a debug name.
  std::string name_of(std::uint32_t id) const {
    const auto found = names_.find(id);
    return found != names_.end() && !found->second.empty() ? utils::format("%s (%%%u)", found->second.c_str(), id)
                                                           : utils::format("%%%u", id);
  }

  /// A call of an id that is no function is the validator's to name.
  CallGraph graph() const {
    const auto index = [&](std::uint32_t id) {
      const auto found = index_of_.find(id);
      return found != index_of_.end() ? found->second : std::numeric_limits<std::uint32_t>::max();
    };
    CallGraph graph{.instructions = instructions_};
    graph.functions.reserve(functions_.size());
    for (const Function& function : functions_) {
      CallGraph::Function& out = graph.functions.emplace_back(
          CallGraph::Function{.name = name_of(function.id), .instructions = function.instructions});
      for (const std::uint32_t id : function.called) {
        if (const std::uint32_t callee = index(id); callee < functions_.size()) out.callees.push_back(callee);
      }
    }
    for (const std::uint32_t id : entry_point_ids_) {
      if (const std::uint32_t function = index(id); function < functions_.size())
        ++graph.functions[function].entry_points;
    }
    return graph;
  }

  std::vector<Function> functions_;
  std::unordered_map<std::uint32_t, std::uint32_t> index_of_;
  std::unordered_map<std::uint32_t, std::string> names_;
  std::vector<std::uint32_t> entry_point_ids_;
  std::uint64_t instructions_ = 0;
  bool inside_ = false;
};

/// The functions in an order in which each comes before every function that it calls. Shorter than the module's
/// list of functions when some function calls itself back.
std::vector<std::uint32_t> callers_first(const CallGraph& graph) {
  std::vector<std::uint64_t> calls_in(graph.functions.size(), 0);
  for (std::uint32_t f = 0; f < graph.functions.size(); ++f) {
    for (const std::uint32_t callee : graph.functions[f].callees) ++calls_in[callee];
  }
  std::vector<std::uint32_t> order;
  order.reserve(graph.functions.size());
  for (std::uint32_t f = 0; f < graph.functions.size(); ++f) {
    if (calls_in[f] == 0) order.push_back(f);
  }
  // `order` is also the queue: the functions from `next` on still have their calls to count off.
  for (std::size_t next = 0; next < order.size(); ++next) {
    for (const std::uint32_t callee : graph.functions[order[next]].callees) {
      if (--calls_in[callee] == 0) order.push_back(callee);
    }
  }
  return order;
}

/// A function that calls itself back, of those that `order` leaves out, and how many others the calls pass through.
std::pair<std::uint32_t, std::uint64_t> recursion_in(const CallGraph& graph, const std::vector<std::uint32_t>& order) {
  constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  std::vector<bool> ordered(graph.functions.size(), false);
  for (const std::uint32_t f : order) ordered[f] = true;
  // Each function left out is called by another left out, or it would have been ordered.
  std::vector<std::uint32_t> caller(graph.functions.size(), kNone);
  std::uint32_t start = kNone;
  for (std::uint32_t f = 0; f < graph.functions.size(); ++f) {
    if (ordered[f]) continue;
    start = f;
    for (const std::uint32_t callee : graph.functions[f].callees) {
      if (!ordered[callee]) caller[callee] = f;
    }
  }
  // Going from caller to caller, a walk as long as the list of functions ends inside a loop of calls.
  std::uint32_t on_loop = start;
  for (std::size_t step = 0; step < graph.functions.size(); ++step) on_loop = caller[on_loop];
  std::uint64_t others = 0;
  for (std::uint32_t f = caller[on_loop]; f != on_loop; f = caller[f]) ++others;
  return {on_loop, others};
}

/// The number of functions in the longest chain of calls; `order` holds every function, callers first.
std::uint64_t longest_chain(const CallGraph& graph, const std::vector<std::uint32_t>& order) {
  std::vector<std::uint64_t> depth(graph.functions.size(), 1);
  std::uint64_t longest = 0;
  for (auto f = order.rbegin(); f != order.rend(); ++f) {
    for (const std::uint32_t callee : graph.functions[*f].callees) depth[*f] = std::max(depth[*f], depth[callee] + 1);
    longest = std::max(longest, depth[*f]);
  }
  return longest;
}

/// The instructions that following every call from the entry points comes to: each function's own, as many times
/// as the calls reach it. `order` holds every function, callers first.
std::uint64_t followed_instructions(const CallGraph& graph, const std::vector<std::uint32_t>& order) {
  std::vector<std::uint64_t> reached(graph.functions.size());
  for (std::uint32_t f = 0; f < graph.functions.size(); ++f) reached[f] = graph.functions[f].entry_points;
  std::uint64_t total = 0;
  for (const std::uint32_t f : order) {
    for (const std::uint32_t callee : graph.functions[f].callees) reached[callee] = add(reached[callee], reached[f]);
    total = add(total, multiply(reached[f], graph.functions[f].instructions));
  }
  return total;
}

std::string count_text(std::uint64_t count) {
  return count == kSaturated ? utils::format("more than %llu", static_cast<unsigned long long>(kSaturated - 1))
                             : utils::format("%llu", static_cast<unsigned long long>(count));
}

}  // namespace

std::optional<std::string> spirv_call_fault(std::span<const std::uint32_t> words, const SpirvCallLimits& limits) {
  const std::optional<CallGraph> graph = ModuleCalls::of(words);
  return graph ? call_fault(*graph, limits) : std::nullopt;
}

std::optional<std::string> call_fault(const CallGraph& graph, const SpirvCallLimits& limits) {
  const std::vector<std::uint32_t> order = callers_first(graph);
  if (order.size() < graph.functions.size()) {
    const auto [function, others] = recursion_in(graph, order);
    const std::string through =
        others == 0
            ? ""
            : utils::format(" through %llu other%s", static_cast<unsigned long long>(others), others == 1 ? "" : "s");
    return utils::format("its function %s calls itself%s, and no shader may recurse",
                         graph.functions[function].name.c_str(), through.c_str());
  }
  if (const std::uint64_t depth = longest_chain(graph, order); depth > limits.max_depth) {
    return utils::format("a chain of its calls runs %llu functions deep, and %llu is the most taken",
                         static_cast<unsigned long long>(depth), static_cast<unsigned long long>(limits.max_depth));
  }
  const std::uint64_t most = add(multiply(limits.per_instruction, graph.instructions), limits.allowance);
  if (const std::uint64_t followed = followed_instructions(graph, order); followed > most) {
    return utils::format(
        "followed call by call from its entry points, its functions come to %s %s, and %s is the most taken for a "
        "%s of %llu",
        count_text(followed).c_str(), graph.unit, count_text(most).c_str(), graph.whole,
        static_cast<unsigned long long>(graph.instructions));
  }
  return std::nullopt;
}

}  // namespace tvc
