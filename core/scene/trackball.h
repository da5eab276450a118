#pragma once

#include "core/math/quat.h"

namespace tvc {

/// Turns mouse drags into rotations, as if a ball in the middle of the window were rolled.
class Trackball {
 public:
  /// A radius of 1 is half the window's shorter side. Values that are not positive count as 1.
  void set(float radius, int width, int height);

  /// The rotation, in view space, of a drag between two window positions (y growing downwards).
  quat getRotationQuaternion(int x0, int y0, int x1, int y1) const;

 private:
  vec3 point_under(int x, int y) const;

  float radius_ = 1;
  vec2 size_{800, 600};
};

}  // namespace tvc
