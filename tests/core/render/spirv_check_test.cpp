#include "core/render/spirv_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "tests/core/render/nothing.comp.spv.h"

namespace tvc {
namespace {

std::vector<std::uint32_t> nothing() {
  std::vector<std::uint32_t> words(embedded::nothing_comp_spv.size() / 4);
  std::memcpy(words.data(), embedded::nothing_comp_spv.data(), words.size() * 4);
  return words;
}

ByteView bytes_of(const std::vector<std::uint32_t>& words) {
  return {reinterpret_cast<const std::uint8_t*>(words.data()), words.size() * 4};
}

// Each Vulkan version takes the SPIR-V versions up to its own: 1.0, 1.3, 1.5 and 1.6 from Vulkan 1.0 to 1.3, and
// 1.4 on Vulkan 1.1 with the extension for it.
TEST(SpirvCheck, EachVulkanVersionTakesTheSpirvVersionsUpToItsOwn) {
  struct Case {
    std::uint32_t spirv_minor;
    SpirvTarget target;
    bool valid;
  };
  for (const auto& [spirv_minor, target, valid] : std::initializer_list<Case>{
           {0, {.vulkan_minor = 0}, true},
           {3, {.vulkan_minor = 0}, false},
           {3, {.vulkan_minor = 1}, true},
           {4, {.vulkan_minor = 1}, false},
           {4, {.vulkan_minor = 1, .spirv_1_4 = true}, true},
           {5, {.vulkan_minor = 1, .spirv_1_4 = true}, false},
           {5, {.vulkan_minor = 2}, true},
           {6, {.vulkan_minor = 2}, false},
           {6, {.vulkan_minor = 3}, true},
           {6, {.vulkan_minor = 4}, true},
       }) {
    std::vector<std::uint32_t> module = nothing();
    module[1] = 0x00010000 | spirv_minor << 8;
    EXPECT_EQ(!spirv_module_fault(bytes_of(module), target), valid)
        << "SPIR-V 1." << spirv_minor << " on Vulkan 1." << target.vulkan_minor << (target.spirv_1_4 ? " + 1.4" : "");
  }
}

TEST(SpirvCheck, AFaultIsOneLineOfText) {
  EXPECT_EQ(spirv_module_fault(as_bytes(embedded::nothing_comp_spv).first(9)),
            "its size is not a whole number of words");
  EXPECT_EQ(spirv_module_fault({}), "its size is not a whole number of words");

  std::vector<std::uint32_t> module = nothing();
  module[3] = 0xFFFFFFFF;
  EXPECT_EQ(spirv_module_fault(bytes_of(module)),
            "Invalid SPIR-V. The id bound is larger than the max id bound 4194303");

  // The validator lets this one pass; drivers do not.
  module = nothing();
  module[4] = 1 << 29;
  EXPECT_EQ(spirv_module_fault(bytes_of(module)), "the reserved word of its header is not 0");

  // The name of the instruction set is the module's own bytes, one of which is no text.
  module = nothing();
  const auto names_set = std::ranges::find(module, 6u << 16 | 11);  // OpExtInstImport, of "GLSL.std.450"
  ASSERT_NE(names_set, module.end());
  reinterpret_cast<std::uint8_t*>(&names_set[2])[0] = 0xFF;
  EXPECT_EQ(spirv_module_fault(bytes_of(module)), "Invalid extended instruction import '?LSL.std.450'");

  // A fault in an instruction is followed by that instruction.
  module = nothing();
  const auto entry = std::ranges::find_if(module, [](std::uint32_t word) { return (word & 0xFFFF) == 15; });
  ASSERT_NE(entry, module.end());
  entry[2] = module[3] - 1;  // an id that nothing defines
  const std::optional<std::string> fault = spirv_module_fault(bytes_of(module));
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->find('\n'), std::string::npos) << *fault;
  EXPECT_NE(fault->find("OpEntryPoint GLCompute"), std::string::npos) << *fault;
}

/// A compute module whose entry point starts a chain of calls through `depth` functions, itself included.
std::vector<std::uint32_t> call_chain(std::uint32_t depth) {
  constexpr std::uint32_t kVoid = 1, kFunctionType = 2, kFirst = 3;  // then each function, its label and its call
  const auto function = [](std::uint32_t i) { return kFirst + 3 * i; };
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
    add(54, {kVoid, function(i), 0, kFunctionType});                        // OpFunction
    add(248, {function(i) + 1});                                            // OpLabel
    if (i + 1 < depth) add(57, {kVoid, function(i) + 2, function(i + 1)});  // OpFunctionCall
    add(253, {});                                                           // OpReturn
    add(56, {});                                                            // OpFunctionEnd
  }
  return module;
}

// The validator's time grows with the square of a chain's length: a chain of 200,000 calls kept it busy for most of
// an hour before it was held to a length.
TEST(SpirvCheck, AChainOfCallsIsHeldToALength) {
  EXPECT_EQ(spirv_module_fault(bytes_of(call_chain(1024))), std::nullopt);
  EXPECT_EQ(spirv_module_fault(bytes_of(call_chain(1025))),
            "a chain of its calls runs 1025 functions deep, and 1024 is the most taken");
  EXPECT_EQ(spirv_module_fault(bytes_of(call_chain(200000))),
            "a chain of its calls runs 200000 functions deep, and 1024 is the most taken");

  // A function that calls itself is the validator's to name, where its target refuses it; a long chain before it is
  // still held to the length, since OpenGL's rules let the call pass the validator.
  const auto calling_itself = [](std::uint32_t depth) {
    std::vector<std::uint32_t> module = call_chain(depth);
    const auto call = std::ranges::find(module.rbegin(), module.rend(), 4u << 16 | 57).base() - 1;
    call[3] = call[2] - 2;  // the last call, from the last function but one to itself
    return module;
  };
  const std::optional<std::string> fault = spirv_module_fault(bytes_of(calling_itself(3)));
  ASSERT_TRUE(fault);
  EXPECT_NE(fault->find("call graph with cycles"), std::string::npos) << *fault;
  EXPECT_EQ(spirv_module_fault(bytes_of(calling_itself(200000)), {.opengl = true}),
            "a chain of its calls runs 199999 functions deep, and 1024 is the most taken");
}

}  // namespace
}  // namespace tvc
