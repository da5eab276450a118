#include "tests/support/spirv_modules.h"

#include <gtest/gtest.h>
#include <spirv-tools/libspirv.hpp>

#include <algorithm>
#include <initializer_list>
#include <span>
#include <utility>

namespace test {
namespace {

/// A module as it is written: its header for ids below `bound`, then one instruction after another.
struct Writer {
  explicit Writer(std::uint32_t bound) : module{0x07230203, 0x00010000, 0, bound, 0} {}
  void add(std::uint32_t opcode, std::span<const std::uint32_t> operands) {
    module.push_back(static_cast<std::uint32_t>(operands.size() + 1) << 16 | opcode);
    module.insert(module.end(), operands.begin(), operands.end());
  }
  void add(std::uint32_t opcode, std::initializer_list<std::uint32_t> operands) {
    add(opcode, std::span(operands.begin(), operands.size()));
  }
  /// A compute stage of one invocation whose entry point `main` is the function `main`, with the void type and the
  /// type of a function of no parameters that returns it.
  void compute_stage(std::uint32_t main, std::uint32_t void_type, std::uint32_t function_type) {
    add(17, {1});                         // OpCapability Shader
    add(14, {0, 1});                      // OpMemoryModel Logical GLSL450
    add(15, {5, main, 0x6E69616D, 0});    // OpEntryPoint GLCompute "main", then a word that ends the text
    add(16, {main, 17, 1, 1, 1});         // OpExecutionMode LocalSize 1 1 1
    add(19, {void_type});                 // OpTypeVoid
    add(33, {function_type, void_type});  // OpTypeFunction
  }
  std::vector<std::uint32_t> module;
};

}  // namespace

std::vector<std::uint32_t> call_chain(std::uint32_t depth, std::uint32_t calls_each) {
  // Each function's id, then its label's and its calls' results.
  constexpr std::uint32_t kVoid = 1, kFunctionType = 2, kFirst = 3;
  const auto function = [&](std::uint32_t i) { return kFirst + (2 + calls_each) * i; };
  Writer writer(function(depth));
  writer.compute_stage(function(0), kVoid, kFunctionType);
  for (std::uint32_t i = 0; i < depth; ++i) {
    writer.add(54, {kVoid, function(i), 0, kFunctionType});  // OpFunction
    writer.add(248, {function(i) + 1});                      // OpLabel
    for (std::uint32_t call = 0; i + 1 < depth && call < calls_each; ++call) {
      writer.add(57, {kVoid, function(i) + 2 + call, function(i + 1)});  // OpFunctionCall
    }
    writer.add(253, {});  // OpReturn
    writer.add(56, {});   // OpFunctionEnd
  }
  return std::move(writer.module);
}

std::vector<std::uint32_t> nested_selections(std::uint32_t depth, std::uint32_t copies) {
  constexpr std::uint32_t kVoid = 1, kFunctionType = 2, kBool = 3, kTrue = 4, kMain = 5;
  // Of each copy: the headers' labels, the innermost block's among them, then the merge blocks', inner ones first.
  const std::uint32_t each = 2 * depth + 1;
  const auto header = [&](std::uint32_t copy, std::uint32_t i) { return 6 + copy * each + i; };
  const auto merge = [&](std::uint32_t copy, std::uint32_t i) { return 7 + copy * each + depth + i; };
  Writer writer(header(copies, 0) + 1);
  writer.compute_stage(kMain, kVoid, kFunctionType);
  writer.add(20, {kBool});                           // OpTypeBool
  writer.add(41, {kBool, kTrue});                    // OpConstantTrue
  writer.add(54, {kVoid, kMain, 0, kFunctionType});  // OpFunction
  for (std::uint32_t copy = 0; copy < copies; ++copy) {
    for (std::uint32_t i = 0; i < depth; ++i) {
      writer.add(248, {header(copy, i)});                             // OpLabel
      writer.add(247, {merge(copy, i), 0});                           // OpSelectionMerge
      writer.add(250, {kTrue, header(copy, i + 1), merge(copy, i)});  // OpBranchConditional
    }
    writer.add(248, {header(copy, depth)});
    writer.add(249, {merge(copy, depth - 1)});  // OpBranch
    for (std::uint32_t i = depth; i-- > 0;) {
      writer.add(248, {merge(copy, i)});
      if (i > 0) {
        writer.add(249, {merge(copy, i - 1)});
      } else if (copy + 1 < copies) {
        writer.add(249, {header(copy + 1, 0)});
      } else {
        writer.add(253, {});  // OpReturn
      }
    }
  }
  writer.add(56, {});  // OpFunctionEnd
  return std::move(writer.module);
}

std::vector<std::uint32_t> switch_of(std::uint32_t cases) {
  constexpr std::uint32_t kVoid = 1, kFunctionType = 2, kInt = 3, kZero = 4, kMain = 5, kEntry = 6, kMerge = 7;
  const auto target = [](std::uint32_t i) { return 8 + i; };  // the default first
  Writer writer(target(cases));
  writer.compute_stage(kMain, kVoid, kFunctionType);
  writer.add(21, {kInt, 32, 1});                     // OpTypeInt 32 1
  writer.add(43, {kInt, kZero, 0});                  // OpConstant 0
  writer.add(54, {kVoid, kMain, 0, kFunctionType});  // OpFunction
  writer.add(248, {kEntry});                         // OpLabel
  writer.add(247, {kMerge, 0});                      // OpSelectionMerge
  std::vector<std::uint32_t> operands = {kZero, target(0)};
  for (std::uint32_t i = 1; i < cases; ++i) operands.insert(operands.end(), {i, target(i)});
  writer.add(251, operands);  // OpSwitch
  for (std::uint32_t i = 0; i < cases; ++i) {
    writer.add(248, {target(i)});
    writer.add(249, {kMerge});  // OpBranch
  }
  writer.add(248, {kMerge});
  writer.add(253, {});  // OpReturn
  writer.add(56, {});   // OpFunctionEnd
  return std::move(writer.module);
}

std::vector<std::uint32_t> assembled(const std::string& text, spv_target_env environment) {
  std::vector<std::uint32_t> words;
  if (!spvtools::SpirvTools(environment).Assemble(text, &words)) {
    ADD_FAILURE() << "the module does not assemble:\n" << text;
    words.clear();
  }
  return words;
}

std::vector<std::uint32_t> compute_module(const ComputeModule& parts, spv_target_env environment) {
  return assembled("OpCapability Shader\n" + parts.capabilities + "\nOpMemoryModel " + parts.memory_model +
                       " GLSL450\nOpEntryPoint GLCompute %main \"main\"\nOpExecutionMode %main LocalSize 1 1 1\n" +
                       parts.names + "\n%void = OpTypeVoid\n%function = OpTypeFunction %void\n" + parts.declarations +
                       "\n%main = OpFunction %void None %function\n%entry = OpLabel\nOpReturn\nOpFunctionEnd\n",
                   environment);
}

std::uint32_t& last_callee(std::vector<std::uint32_t>& module) {
  const auto call = std::ranges::find(module.rbegin(), module.rend(), 4u << 16 | 57).base() - 1;
  return call[3];
}

}  // namespace test
