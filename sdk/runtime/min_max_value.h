#pragma once

#include <atomic>

/// A reading with its running extremes. One thread may update it while others read or reset it.
struct QZ_MinMaxValue {
  static constexpr float kUnset = -1.0f;

  std::atomic<float> min = kUnset;
  std::atomic<float> max = kUnset;
  std::atomic<float> value = kUnset;

  void reset() { min = max = value = kUnset; }

  void set_value(float reading) {
    value = reading;
    update();
  }

  /// Widens the extremes to hold the stored value.
  void update() {
    const float reading = value;
    if (max == kUnset || max < reading) max = reading;
    if (min == kUnset || min > reading) min = reading;
  }
};
