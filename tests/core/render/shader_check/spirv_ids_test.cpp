#include "core/render/shader_check/spirv_ids.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/render/shader_check/spirv_check.h"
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

}  // namespace
}  // namespace tvc::spirv
