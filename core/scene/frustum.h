#pragma once

#include <array>

#include "core/math/mat4.h"

namespace tvc {

/// The depths that a projection maps its near and far planes to.
enum class ClipDepth { kMinusOneToOne, kZeroToOne };

/// The six planes around what a camera sees. A default one contains everything.
class Frustum {
 public:
  Frustum() = default;
  Frustum(const mat4& view_projection, ClipDepth depth);

  /// True for a shape that is inside or crosses the frustum, and sometimes for one that just misses a corner.
  bool touches_sphere(const vec3& center, float radius) const;
  bool touches_box(const vec3& center, const vec3& size) const;

 private:
  /// Normals have unit length and point inwards.
  std::array<vec4, 6> planes_;
};

}  // namespace tvc
