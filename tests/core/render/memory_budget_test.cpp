#include "core/render/memory_budget.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/recording_renderer.h"

namespace tvc {
namespace {

TEST(MemoryBudget, GrantsWhatFitsBesideWhatIsGrantedAlready) {
  const test::RecordingRenderer log;
  const test::LogCapture lines;
  MemoryBudget budget;
  budget.set_total(1000, "a test's memory");
  for (const auto& [bytes, granted] : std::vector<std::pair<std::uint64_t, bool>>{
           {1001, false}, {UINT64_MAX, false}, {600, true}, {401, false}, {400, true}, {1, false}, {0, true}}) {
    EXPECT_EQ(budget.take(log, bytes), granted) << bytes;
  }
  EXPECT_EQ(lines.count("refused"), 4);
  EXPECT_EQ(lines.count("GPU buffer of 401 bytes refused: 600 of the 1000 bytes of memory (a test's memory)"), 1);

  budget.give_back(600);
  EXPECT_EQ(budget.granted(), 400u);
  EXPECT_TRUE(budget.take(log, 600));

  budget.give_back(1001);
  EXPECT_EQ(budget.granted(), 1000u);
  EXPECT_EQ(lines.count("1001 bytes given back, but only 1000 are granted"), 1);
}

TEST(MemoryGrant, GoesBackToItsBudgetWhileThatLasts) {
  const test::RecordingRenderer log;
  auto budget = std::make_shared<MemoryBudget>();
  budget->set_total(1000, "a test's memory");
  ASSERT_TRUE(budget->take(log, 300) && budget->take(log, 200));
  auto kept = std::make_unique<MemoryGrant>(budget, 200);
  std::jthread([&] { const MemoryGrant freed_elsewhere(budget, 300); }).join();
  EXPECT_EQ(budget->granted(), 200u);
  budget.reset();
  kept.reset();
}

TEST(MemoryBudget, ThreadsTakeNoMoreThanThereIs) {
  const test::RecordingRenderer log;
  MemoryBudget budget;
  budget.set_total(15000, "a test's memory");
  std::vector<std::jthread> threads;
  for (int i = 0; i < 2; ++i) {
    threads.emplace_back([&] {
      for (int j = 0; j < 10000; ++j) budget.take(log, 1);
    });
  }
  threads.clear();
  EXPECT_EQ(budget.granted(), 15000u);
}

}  // namespace
}  // namespace tvc
