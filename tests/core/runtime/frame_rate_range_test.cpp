#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/runtime/frame_rate_range.h"

namespace tvc {
namespace {

struct Period {
  std::uint64_t frames;
  std::uint64_t microseconds;
};

TEST(FrameRateRange, TheRunsAverageLiesBetweenItsSlowestAndFastestPeriod) {
  struct Case {
    const char* name;
    std::vector<Period> periods;
    Period rest;
    double min, max;
  };
  for (const Case& run : std::vector<Case>{
           {"a second and nearly another, faster", {{879, 1'000'300}}, {1518, 999'000}, 878.736, 1519.520},
           {"a short rest is a period of its own", {{100, 1'000'000}, {1000, 1'000'000}}, {1, 100'000}, 10, 1000},
           {"a fast rest after a stall", {{3, 1'300'000}}, {1000, 400'000}, 2.308, 2500},
           {"a run shorter than a second is one", {}, {30, 400'000}, 75, 75},
           {"ending as a second ends", {{60, 1'000'000}, {90, 1'000'000}}, {0, 0}, 60, 90},
       }) {
    FrameRateRange range;
    std::uint64_t frames = run.rest.frames, microseconds = run.rest.microseconds;
    for (const Period& period : run.periods) {
      range.add_period(period.frames, period.microseconds);
      frames += period.frames;
      microseconds += period.microseconds;
    }
    range.add_period(run.rest.frames, run.rest.microseconds);
    EXPECT_NEAR(range.min(), run.min, 0.001) << run.name;
    EXPECT_NEAR(range.max(), run.max, 0.001) << run.name;
    const double average = FrameRateRange::rate(frames, microseconds);
    EXPECT_LE(range.min(), average) << run.name;
    EXPECT_GE(range.max(), average) << run.name;
  }
}

TEST(FrameRateRange, APartLeftOutCountsWithItsAverage) {
  FrameRateRange range;
  EXPECT_EQ(range.min(), -1);
  range.include(50);
  range.add_period(100, 1'000'000);
  range.add_period(11, 100'000);
  EXPECT_DOUBLE_EQ(range.min(), 50);
  EXPECT_DOUBLE_EQ(range.max(), 110);
}

}  // namespace
}  // namespace tvc
