#pragma once

#include <cstdint>

namespace tvc {

/// The slowest and the fastest rate of a run's periods (about a second each), measured so that the run's average,
/// all its frames over all its time, always lies between them: a period's rate is its frames over its own length, and
/// the periods together cover the run. What is left after the last period counts as one more when it lasts at least
/// half a period, and is joined to the last one otherwise; a run that ends before its first period is one.
class FrameRateRange {
 public:
  /// A period of `microseconds` with `frames` has ended.
  void add_period(std::uint64_t frames, std::uint64_t microseconds);
  /// The run ends, with `frames` in the `microseconds` since its last period ended.
  void finish(std::uint64_t frames, std::uint64_t microseconds);
  /// Counts a part of the run that the periods leave out, with the average rate it had.
  void include(double rate);

  /// Frames per second over that time, rounded as the extremes are, so that an average never leaves them; 0 for none.
  static double rate(std::uint64_t frames, std::uint64_t microseconds);

  /// Frames per second; -1 until a period has ended.
  double min() const { return min_; }
  double max() const { return max_; }

 private:
  static constexpr std::uint64_t kPeriodMicroseconds = 1'000'000;

  void widen(double& min, double& max, double rate) const;

  double min_ = -1;
  double max_ = -1;
  // The extremes without the last period, which what is left at the end may still join.
  double min_before_last_ = -1;
  double max_before_last_ = -1;
  std::uint64_t last_frames_ = 0;
  std::uint64_t last_microseconds_ = 0;
};

}  // namespace tvc
