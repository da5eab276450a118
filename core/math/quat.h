#pragma once

#include "core/math/vec.h"

namespace tvc {

/// A rotation; w is the scalar part. Angles are counter-clockwise, and `a * b` applies `b` first.
struct quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr quat() = default;
  constexpr quat(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
  constexpr explicit quat(const vec4& v) : x(v.x), y(v.y), z(v.z), w(v.w) {}

  constexpr void set(float new_x, float new_y, float new_z, float new_w) { *this = {new_x, new_y, new_z, new_w}; }
  float* ptr() { return &x; }
  const float* ptr() const { return &x; }

  // The builders replace the value and return it, so that `quat().from_euler(...)` is an expression.

  /// `axis` need not have unit length.
  quat& from_axis_angle(const vec3& axis, float degrees);
  /// The product Y × X × Z of the rotations about the axes, in degrees.
  quat& from_euler(float about_x, float about_y, float about_z);
  /// The product X × Y × Z, which is how objects take their Euler angles.
  quat& from_euler_xyz(float about_x, float about_y, float about_z);
  /// The shortest rotation that turns the direction `from` into `to`; none when either is zero.
  quat& from_vector_rotation(const vec4& from, const vec4& to);
  /// The orientation whose -Z axis points along `direction` and whose Y axis is nearest to `up`. It is the
  /// same wherever the eye is.
  quat& lookat_v1(const vec4& eye, const vec4& direction, const vec4& up);

  /// Scales to unit length; a zero quaternion becomes the identity.
  quat& normalize();
  /// The opposite rotation.
  constexpr quat conjugate() const { return {-x, -y, -z, w}; }
  /// Angles about X, Y and Z in radians, such that the rotation is the product Z × Y × X.
  vec3 to_euler_angles() const;

  constexpr quat operator*(const quat& b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
            w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  /// The vector rotated: q (v, 0) q*.
  constexpr vec3 operator*(const vec3& v) const {
    const quat turned = *this * quat(v.x, v.y, v.z, 0) * conjugate();
    return {turned.x, turned.y, turned.z};
  }
  constexpr bool operator==(const quat&) const = default;
};

}  // namespace tvc
