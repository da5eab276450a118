#include "core/scene/trackball.h"

#include <algorithm>

namespace tvc {

void Trackball::set(float radius, int width, int height) {
  radius_ = radius > 0 ? radius : 1;
  size_ = vec2(std::max(width, 1), std::max(height, 1));
}

vec3 Trackball::point_under(int x, int y) const {
  const float unit = std::min(size_.x, size_.y) / 2 * radius_;
  const vec3 flat((x - size_.x / 2) / unit, (size_.y / 2 - y) / unit, 0);
  // The ball runs out into a hyperbolic sheet, so that a drag across its rim does not jump.
  const float squared = flat.dot(flat);
  return {flat.x, flat.y, squared <= 0.5f ? std::sqrt(1 - squared) : 0.5f / std::sqrt(squared)};
}

quat Trackball::getRotationQuaternion(int x0, int y0, int x1, int y1) const {
  return quat().from_vector_rotation(point_under(x0, y0), point_under(x1, y1));
}

}  // namespace tvc
