#include "tests/support/spirv_modules.h"

#include <algorithm>
#include <initializer_list>

namespace test {

std::vector<std::uint32_t> call_chain(std::uint32_t depth, std::uint32_t calls_each) {
  // Each function's id, then its label's and its calls' results.
  constexpr std::uint32_t kVoid = 1, kFunctionType = 2, kFirst = 3;
  const auto function = [&](std::uint32_t i) { return kFirst + (2 + calls_each) * i; };
  std::vector<std::uint32_t> module = {0x07230203, 0x00010000, 0, function(depth), 0};
  const auto add = [&](std::uint32_t opcode, std::initializer_list<std::uint32_t> operands) {
    module.push_back(static_cast<std::uint32_t>(operands.size() + 1) << 16 | opcode);
    module.insert(module.end(), operands);
  };
  constexpr std::uint32_t kMain = 0x6E69616D;  // "main", then a word that ends the text
  add(17, {1});                                // OpCapability Shader
  add(14, {0, 1});                             // OpMemoryModel Logical GLSL450
  add(15, {5, function(0), kMain, 0});         // OpEntryPoint GLCompute
  add(16, {function(0), 17, 1, 1, 1});         // OpExecutionMode LocalSize 1 1 1
  add(19, {kVoid});                            // OpTypeVoid
  add(33, {kFunctionType, kVoid});             // OpTypeFunction
  for (std::uint32_t i = 0; i < depth; ++i) {
    add(54, {kVoid, function(i), 0, kFunctionType});  // OpFunction
    add(248, {function(i) + 1});                      // OpLabel
    for (std::uint32_t call = 0; i + 1 < depth && call < calls_each; ++call) {
      add(57, {kVoid, function(i) + 2 + call, function(i + 1)});  // OpFunctionCall
    }
    add(253, {});  // OpReturn
    add(56, {});   // OpFunctionEnd
  }
  return module;
}

std::vector<std::uint32_t> nested_selections(std::uint32_t depth, std::uint32_t copies) {
  constexpr std::uint32_t kVoid = 1, kFunctionType = 2, kBool = 3, kTrue = 4, kMain = 5;
  // Of each copy: the headers' labels, the innermost block's among them, then the merge blocks', inner ones first.
  const std::uint32_t each = 2 * depth + 1;
  const auto header = [&](std::uint32_t copy, std::uint32_t i) { return 6 + copy * each + i; };
  const auto merge = [&](std::uint32_t copy, std::uint32_t i) { return 7 + copy * each + depth + i; };
  std::vector<std::uint32_t> module = {0x07230203, 0x00010000, 0, header(copies, 0) + 1, 0};
  const auto add = [&](std::uint32_t opcode, std::initializer_list<std::uint32_t> operands) {
    module.push_back(static_cast<std::uint32_t>(operands.size() + 1) << 16 | opcode);
    module.insert(module.end(), operands);
  };
  add(17, {1});                               // OpCapability Shader
  add(14, {0, 1});                            // OpMemoryModel Logical GLSL450
  add(15, {5, kMain, 0x6E69616D, 0});         // OpEntryPoint GLCompute %5 "main"
  add(16, {kMain, 17, 1, 1, 1});              // OpExecutionMode LocalSize 1 1 1
  add(19, {kVoid});                           // OpTypeVoid
  add(33, {kFunctionType, kVoid});            // OpTypeFunction
  add(20, {kBool});                           // OpTypeBool
  add(41, {kBool, kTrue});                    // OpConstantTrue
  add(54, {kVoid, kMain, 0, kFunctionType});  // OpFunction
  for (std::uint32_t copy = 0; copy < copies; ++copy) {
    for (std::uint32_t i = 0; i < depth; ++i) {
      add(248, {header(copy, i)});                             // OpLabel
      add(247, {merge(copy, i), 0});                           // OpSelectionMerge
      add(250, {kTrue, header(copy, i + 1), merge(copy, i)});  // OpBranchConditional
    }
    add(248, {header(copy, depth)});
    add(249, {merge(copy, depth - 1)});  // OpBranch
    for (std::uint32_t i = depth; i-- > 0;) {
      add(248, {merge(copy, i)});
      if (i > 0) {
        add(249, {merge(copy, i - 1)});
      } else if (copy + 1 < copies) {
        add(249, {header(copy + 1, 0)});
      } else {
        add(253, {});  // OpReturn
      }
    }
  }
  add(56, {});  // OpFunctionEnd
  return module;
}

std::vector<std::uint32_t> switch_of(std::uint32_t cases) {
  constexpr std::uint32_t kVoid = 1, kFunctionType = 2, kInt = 3, kZero = 4, kMain = 5, kEntry = 6, kMerge = 7;
  const auto target = [](std::uint32_t i) { return 8 + i; };  // the default first
  std::vector<std::uint32_t> module = {0x07230203, 0x00010000, 0, target(cases), 0};
  const auto add = [&](std::uint32_t opcode, const std::vector<std::uint32_t>& operands) {
    module.push_back(static_cast<std::uint32_t>(operands.size() + 1) << 16 | opcode);
    module.insert(module.end(), operands.begin(), operands.end());
  };
  add(17, {1});                               // OpCapability Shader
  add(14, {0, 1});                            // OpMemoryModel Logical GLSL450
  add(15, {5, kMain, 0x6E69616D, 0});         // OpEntryPoint GLCompute %5 "main"
  add(16, {kMain, 17, 1, 1, 1});              // OpExecutionMode LocalSize 1 1 1
  add(19, {kVoid});                           // OpTypeVoid
  add(33, {kFunctionType, kVoid});            // OpTypeFunction
  add(21, {kInt, 32, 1});                     // OpTypeInt 32 1
  add(43, {kInt, kZero, 0});                  // OpConstant 0
  add(54, {kVoid, kMain, 0, kFunctionType});  // OpFunction
  add(248, {kEntry});                         // OpLabel
  add(247, {kMerge, 0});                      // OpSelectionMerge
  std::vector<std::uint32_t> operands = {kZero, target(0)};
  for (std::uint32_t i = 1; i < cases; ++i) operands.insert(operands.end(), {i, target(i)});
  add(251, operands);  // OpSwitch
  for (std::uint32_t i = 0; i < cases; ++i) {
    add(248, {target(i)});
    add(249, {kMerge});  // OpBranch
  }
  add(248, {kMerge});
  add(253, {});  // OpReturn
  add(56, {});   // OpFunctionEnd
  return module;
}

std::uint32_t& last_callee(std::vector<std::uint32_t>& module) {
  const auto call = std::ranges::find(module.rbegin(), module.rend(), 4u << 16 | 57).base() - 1;
  return call[3];
}

}  // namespace test
