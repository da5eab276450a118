#include "core/runtime/frame_rate_range.h"

#include <algorithm>
#include <utility>

namespace tvc {
double FrameRateRange::rate(std::uint64_t frames, std::uint64_t microseconds) {
  return microseconds == 0 ? 0 : static_cast<double>(frames) * 1e6 / static_cast<double>(microseconds);
}

void FrameRateRange::widen(double& min, double& max, double rate) const {
  min = min < 0 ? rate : std::min(min, rate);
  max = std::max(max, rate);
}

void FrameRateRange::add_period(std::uint64_t frames, std::uint64_t microseconds) {
  if (microseconds == 0) return;
  if (last_microseconds_ > 0) widen(min_before_last_, max_before_last_, rate(last_frames_, last_microseconds_));
  last_frames_ = frames;
  last_microseconds_ = microseconds;
  widen(min_, max_, rate(frames, microseconds));
}

void FrameRateRange::finish(std::uint64_t frames, std::uint64_t microseconds) {
  if (microseconds == 0) return;
  if (last_microseconds_ == 0 || microseconds >= kPeriodMicroseconds / 2) {
    add_period(frames, microseconds);
    return;
  }
  min_ = min_before_last_;
  max_ = max_before_last_;
  frames += std::exchange(last_frames_, 0);
  microseconds += std::exchange(last_microseconds_, 0);
  add_period(frames, microseconds);
}

void FrameRateRange::include(double rate) {
  widen(min_, max_, rate);
  widen(min_before_last_, max_before_last_, rate);
}

}  // namespace tvc
