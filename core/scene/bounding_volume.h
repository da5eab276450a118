#pragma once

#include "core/math/mat4.h"

namespace tvc {

/// An axis-aligned box and a sphere about the box's centre, in an object's own space. The absolute forms enclose
/// them in world space, under the transform of the last `update`.
class BoundingVolume {
 public:
  /// Makes the volume a point at the origin.
  void reset();
  void set_sphere_radius(float radius) { radius_ = radius; }
  void set_aabb_min(const vec4& corner) { min_ = corner; }
  void set_aabb_max(const vec4& corner) { max_ = corner; }
  void update(const mat4& absolute_transform) { transform_ = absolute_transform; }

  float get_sphere_radius() const { return radius_; }
  const vec4& get_aabb_min() const { return min_; }
  const vec4& get_aabb_max() const { return max_; }
  vec3 get_size() const { return (max_ - min_).get_vec3(); }
  vec3 get_center() const { return (min_ + max_).get_vec3() / 2; }

  float get_absolute_sphere_radius() const;
  vec3 get_absolute_size() const;
  vec3 get_absolute_center() const { return transform_.transform_point(get_center()); }

 private:
  vec4 min_;
  vec4 max_;
  float radius_ = 0;
  mat4 transform_;
};

}  // namespace tvc
