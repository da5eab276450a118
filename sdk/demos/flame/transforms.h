#pragma once

// The affine maps of the fractal flame, and the random numbers behind them.

#include <cstdint>

#include "core/math/mat4.h"
#include "core/math/vec.h"

/// A linear congruential generator, the same as the vertex stage's. Every one gives the same sequence.
class FF_Random {
 public:
  std::uint32_t gen() { return seed_ = seed_ * 196314165 + 907633515; }
  float genRange(float a, float b) { return a + (b - a) * (float(gen()) * 0x1p-32f); }
  /// A point with each coordinate from `a` to `b`. They are drawn from z to x.
  tvc::vec4 genPoint(float a, float b);

 private:
  std::uint32_t seed_ = 23232323;
};

struct FF_Transform {
  tvc::vec4 position{0, 0, 0, 1};
  tvc::vec4 scale{1, 1, 1, 1};
  tvc::vec4 rotation{0, 0, 0, 1};  ///< Euler angles in degrees.

  static FF_Transform random(FF_Random& numbers);
  tvc::mat4 getMatrix() const;
};

/// A transform that eases from one random state to the next, for ever.
class FF_AnimTransform {
 public:
  /// Draws the first two states.
  void random(FF_Random& numbers);
  /// Goes that fraction of the way from one state to the next.
  void advance(float fraction, FF_Random& numbers);
  FF_Transform getTransform() const;

 private:
  float total_ = 0;
  FF_Transform from_, to_;
};
