#include "core/render/shader_check/spirv_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "core/render/shader_check/spirv_check.h"
#include "core/runtime/text.h"
#include "tests/support/spirv_modules.h"

namespace tvc::spirv {
namespace {

using test::bytes_of;

TEST(SpirvIds, ASparseModuleIsNumberedAgainAndStaysValid) {
  // The chain's ids are 1 to 7: two types, then each function's, its label's and the first one's call's result.
  std::vector<std::uint32_t> module = test::call_chain(2);
  constexpr std::uint32_t kFar = 4194302, kLastLabel = 7;
  const auto label = std::ranges::find(module, kLastLabel);
  ASSERT_NE(label, module.end());
  *label = kFar;
  module[3] = kFar + 1;
  ASSERT_EQ(spirv_module_fault(bytes_of(module)), std::nullopt);

  const std::optional<std::vector<std::uint32_t>> compact = compacted_ids(module);
  ASSERT_TRUE(compact);
  EXPECT_EQ(compact->size(), module.size());
  EXPECT_EQ((*compact)[3], 8u) << "seven ids, numbered from 1";
  EXPECT_EQ(std::ranges::count(*compact, kFar), 0);
  EXPECT_EQ(spirv_module_fault(bytes_of(*compact)), std::nullopt);
  EXPECT_TRUE(std::ranges::equal(std::span(*compact).first(3), std::span(module).first(3)));

  EXPECT_EQ(compacted_ids(test::call_chain(2)), std::nullopt) << "a bound within its words is left as it is";
  // What the validator refuses as it stands must reach it so.
  std::vector<std::uint32_t> truncated(module.begin(), module.end() - 3);
  std::vector<std::uint32_t> past_most = module, past_bound = module;
  past_most[3] = 0x400000;
  past_bound[3] = kFar;
  for (const auto& [words, what] :
       {std::pair{truncated, "a module that cannot be read"}, std::pair{past_most, "a bound past the validator's most"},
        std::pair{past_bound, "an id not below the bound"}}) {
    EXPECT_NE(spirv_module_fault(bytes_of(words)), std::nullopt) << what;
    EXPECT_EQ(compacted_ids(words), std::nullopt) << what;
  }
}

/// A compute module whose declarations are `count` lines that `line` makes of their index, after the types %int and
/// %float and the constant %four; a line may begin with a debug name, and a line's break, before its declaration.
std::vector<std::uint32_t> declaring(std::uint32_t count, const std::function<std::string(std::uint32_t)>& line) {
  std::string names, declarations;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string text = line(i);
    // A debug name comes before the declarations, on a line of its own.
    const std::size_t end = text.starts_with("OpName") ? text.find('\n') : 0;
    names += text.substr(0, end) + "\n";
    declarations += text.substr(end) + "\n";
  }
  const std::string types = "%int = OpTypeInt 32 1\n%float = OpTypeFloat 32\n%four = OpConstant %int 4\n";
  return test::compute_module({.names = names, .declarations = types + declarations});
}

// Ids that the validator's messages would name alike are many in honest modules (every call's argument is named
// "param"); they are validated without those names, which took it seconds for ten thousand of one name.
TEST(SpirvIds, IdsThatShareANameAreTakenAndTypesAreHeldToTheirNesting) {
  using utils::format;
  for (const auto& [what, line] :
       std::initializer_list<std::pair<const char*, std::function<std::string(std::uint32_t)>>>{
           {"constants of one value", [](std::uint32_t i) { return format("%%c%u = OpConstant %%int 2", i); }},
           {"arrays of one type", [](std::uint32_t i) { return format("%%a%u = OpTypeArray %%float %%four", i); }},
           {"one debug name",
            [](std::uint32_t i) { return format("OpName %%c%u \"param\"\n%%c%u = OpConstant %%int %u", i, i, i); }},
           {"specialisation constants of one default",
            [](std::uint32_t i) { return format("%%c%u = OpSpecConstant %%int 1", i); }},
       }) {
    EXPECT_EQ(spirv_refusal(bytes_of(declaring(10000, line)), {.opengl = true}), std::nullopt) << what;
  }
  // Arrays of arrays, which the optimiser's folding follows level by level: %float is 1 deep, and each array one more.
  const auto nested = [](std::uint32_t i) {
    return format("%%a%u = OpTypeArray %s %%four", i + 1, i == 0 ? "%float" : format("%%a%u", i).c_str());
  };
  EXPECT_EQ(spirv_refusal(bytes_of(declaring(kMostTypeDepth - 1, nested))), std::nullopt);
  EXPECT_EQ(spirv_refusal(bytes_of(declaring(kMostTypeDepth, nested))),
            "the module is refused for its types: its types nest 1025 deep, and 1024 is the most taken");
  EXPECT_EQ(spirv_refusal(bytes_of(declaring(100000, nested))),
            "the module is refused for its types: its types nest 1025 deep, and 1024 is the most taken");
}

}  // namespace
}  // namespace tvc::spirv
