#include "core/runtime/frame_rate_range.h"

#include <algorithm>

namespace tvc {

double FrameRateRange::rate(std::uint64_t frames, std::uint64_t microseconds) {
  return microseconds == 0 ? 0 : static_cast<double>(frames) * 1e6 / static_cast<double>(microseconds);
}

void FrameRateRange::add_period(std::uint64_t frames, std::uint64_t microseconds) {
  if (microseconds > 0) include(rate(frames, microseconds));
}

void FrameRateRange::include(double rate) {
  min_ = min_ < 0 ? rate : std::min(min_, rate);
  max_ = std::max(max_, rate);
}

}  // namespace tvc
