#pragma once

#include "core/math/quat.h"
#include "core/math/vec.h"

namespace tve {

/// A position and an orientation as the physics plug-ins take them.
struct Pose {
  /// From x, y and z, and three angles about X, Y and Z.
  Pose(const float* xyz, const float* angles)
      : position(xyz[0], xyz[1], xyz[2], 1), orientation(tvc::quat().from_euler(angles[0], angles[1], angles[2])) {}

  tvc::vec4 position;
  tvc::quat orientation;
};

}  // namespace tve
