#include "core/scene/bounding_volume.h"

#include <algorithm>

namespace tvc {

void BoundingVolume::reset() {
  min_ = max_ = vec4();
  radius_ = 0;
}

float BoundingVolume::get_absolute_sphere_radius() const {
  const vec3 scale = transform_.get_scale();
  return radius_ * std::max({std::abs(scale.x), scale.y, scale.z});
}

vec3 BoundingVolume::get_absolute_size() const {
  const vec3 size = get_size();
  return transform_.column(0).get_vec3().abs() * size.x + transform_.column(1).get_vec3().abs() * size.y +
         transform_.column(2).get_vec3().abs() * size.z;
}

}  // namespace tvc
