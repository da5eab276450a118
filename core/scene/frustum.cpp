#include "core/scene/frustum.h"

#include <algorithm>

namespace tvc {
namespace {

float distance(const vec4& plane, const vec3& point) { return plane.dot(point) + plane.w; }

}  // namespace

Frustum::Frustum(const mat4& view_projection, ClipDepth depth) {
  const vec4 x = view_projection.row(0);
  const vec4 y = view_projection.row(1);
  const vec4 z = view_projection.row(2);
  const vec4 w = view_projection.row(3);
  planes_ = {w + x, w - x, w + y, w - y, depth == ClipDepth::kZeroToOne ? z : w + z, w - z};
  for (vec4& plane : planes_) {
    // A far plane at infinity has no normal and keeps nothing out.
    const float length = plane.length();
    plane = length > 0 ? plane * (1 / length) : vec4();
  }
}

bool Frustum::touches_sphere(const vec3& center, float radius) const {
  return std::ranges::all_of(planes_, [&](const vec4& plane) { return distance(plane, center) >= -radius; });
}

bool Frustum::touches_box(const vec3& center, const vec3& size) const {
  return std::ranges::all_of(
      planes_, [&](const vec4& plane) { return distance(plane, center) >= -plane.get_vec3().abs().dot(size) / 2; });
}

}  // namespace tvc
