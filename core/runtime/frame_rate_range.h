#pragma once

#include <cstdint>

namespace tvc {

/// The slowest and the fastest rate of a run's periods: each rate is the period's frames over its own length. When the
/// periods cover the run, its last one (however short) and what include() counts among them, the run's average, all
/// its frames over all its time, lies between the two.
class FrameRateRange {
 public:
  /// A period of `microseconds` with `frames` has ended. One of no time counts for nothing.
  void add_period(std::uint64_t frames, std::uint64_t microseconds);
  /// Counts a part of the run that the periods leave out, with the average rate it had.
  void include(double rate);

  /// Frames per second over that time, rounded as the extremes are, so that an average never leaves them; 0 for none.
  static double rate(std::uint64_t frames, std::uint64_t microseconds);

  /// Frames per second; -1 until a period has ended.
  double min() const { return min_; }
  double max() const { return max_; }

 private:
  double min_ = -1;
  double max_ = -1;
};

}  // namespace tvc
