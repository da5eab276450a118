#include "core/math/quat.h"

#include <algorithm>

#include "core/math/mat4.h"

namespace tvc {
namespace {

quat about(const vec3& axis, float degrees) { return quat().from_axis_angle(axis, degrees); }

}  // namespace

quat& quat::from_axis_angle(const vec3& axis, float degrees) {
  const float half = degrees * kRadiansPerDegree / 2;
  return *this = quat(vec4(axis.normalized() * std::sin(half), std::cos(half)));
}

quat& quat::from_euler(float about_x, float about_y, float about_z) {
  *this = about(kAxisY, about_y) * about(kAxisX, about_x) * about(kAxisZ, about_z);
  return normalize();
}

quat& quat::from_euler_xyz(float about_x, float about_y, float about_z) {
  *this = about(kAxisX, about_x) * about(kAxisY, about_y) * about(kAxisZ, about_z);
  return normalize();
}

quat& quat::from_vector_rotation(const vec4& from, const vec4& to) {
  constexpr float kOpposite = 1e-5f;
  const vec3 a = from.get_vec3().normalized();
  const vec3 b = to.get_vec3().normalized();
  if (a == vec3() || b == vec3()) return *this = {};

  // The halfway direction stays accurate where 1 + cos(angle) has long been rounded to nothing.
  const vec3 sum = a + b;
  const vec3 halfway = sum.length() < kOpposite ? a.perpendicular() : sum.normalized();
  *this = quat(vec4(a.cross(halfway), a.dot(halfway)));
  return normalize();
}

quat& quat::lookat_v1(const vec4& /*eye*/, const vec4& direction, const vec4& up) {
  return *this = mat4().buildRHUVNCameraMatrix({}, direction, up).to_quat().conjugate();
}

quat& quat::normalize() {
  const float size = std::sqrt(x * x + y * y + z * z + w * w);
  return *this = size == 0 ? quat() : quat(x / size, y / size, z / size, w / size);
}

vec3 quat::to_euler_angles() const {
  // At a quarter turn about Y, rounding puts the sine just beyond 1.
  const float sine_y = std::clamp(2 * (w * y - x * z), -1.0f, 1.0f);
  return {std::atan2(2 * (w * x + y * z), w * w - x * x - y * y + z * z), std::asin(sine_y),
          std::atan2(2 * (w * z + x * y), w * w + x * x - y * y - z * z)};
}

}  // namespace tvc
