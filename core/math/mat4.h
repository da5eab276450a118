#pragma once

#include "core/math/quat.h"
#include "core/math/vec.h"

namespace tvc {

/// The far distance that asks for a perspective projection without a far plane.
constexpr float kInfiniteFar = -1;

/// The order in which translation, rotation and scale are multiplied; the last one acts first.
enum class TransformOrder { kTRS, kRTS, kTSR, kRST };

/// A matrix for column vectors, stored column by column as OpenGL takes it (translation in elements 12 to 14).
/// `a * b` applies `b` first.
struct mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  constexpr mat4() = default;
  /// From 16 floats in storage order.
  explicit mat4(const float* values) { from_float_array(values); }
  constexpr mat4(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8, float m9,
                 float m10, float m11, float m12, float m13, float m14, float m15)
      : m{m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15} {}

  float* ptr() { return m; }
  const float* ptr() const { return m; }
  constexpr float& operator[](int index) { return m[index]; }
  constexpr float operator[](int index) const { return m[index]; }
  /// Copy 16 floats; nothing for a null pointer.
  void from_float_array(const float* values);
  void to_float_array(float* values) const;

  /// Columns 0 to 2 are the images of the axes, column 3 is the translation.
  constexpr vec4 column(int index) const { return vec4(m + 4 * index); }
  constexpr vec4 row(int index) const { return {m[index], m[4 + index], m[8 + index], m[12 + index]}; }
  constexpr void set_column(int index, const vec4& v) { v.to_float_array(m + 4 * index); }
  constexpr vec3 get_translation() const { return {m[12], m[13], m[14]}; }
  /// How far each axis is stretched. A mirroring matrix has a negative x.
  vec3 get_scale() const;
  /// The rotation, whatever scale and translation go with it.
  quat to_quat() const;
  void to_quat(quat& result) const { result = to_quat(); }

  // Operations in place. They return the matrix, so that `mat4().init_scale(...)` is an expression.

  mat4& identity() { return *this = {}; }
  mat4& transpose();
  /// A matrix whose determinant is 0 becomes the identity.
  mat4& inverse();
  /// Changes the translation and nothing else.
  constexpr mat4& set_translate(float x, float y, float z) {
    set_column(3, {x, y, z, m[15]});
    return *this;
  }
  /// Changes the upper 3 × 3 part and nothing else. `q` is taken as it is, not normalised.
  mat4& from_quat(const quat& q);

  mat4& init_translate(float x, float y, float z) { return identity().set_translate(x, y, z); }
  mat4& init_translate(const vec4& t) { return init_translate(t.x, t.y, t.z); }
  mat4& init_scale(float x, float y, float z);
  mat4& init_scale(const vec4& s) { return init_scale(s.x, s.y, s.z); }
  /// The product X × Y × Z of the rotations about the axes, in degrees.
  mat4& init_euler_angles(float x, float y, float z);
  /// The product of the three in the given order; the identity for a value that is no `TransformOrder`.
  mat4& init_transform(const vec3& translation, const quat& rotation, const vec3& scale,
                       TransformOrder order = TransformOrder::kTRS);
  /// The mirror image in the plane ax + by + cz + d = 0; the identity when (a, b, c) is zero.
  mat4& init_reflection(const vec4& plane);

  /// A right-handed perspective projection to OpenGL clip space. `fov` is vertical, in degrees. With a `z_far` of
  /// `kInfiniteFar`, `epsilon` keeps the most distant points inside the clip volume.
  mat4& buildRHPerspectiveProjectionMatrix(float fov, float aspect, float z_near, float z_far, float epsilon = 1e-5f);
  /// A right-handed orthographic projection to OpenGL clip space.
  mat4& init_ortho(float left, float right, float bottom, float top, float z_near, float z_far);
  /// A right-handed view matrix. Without a direction it looks down -Z; an `up` along the direction is replaced.
  mat4& buildRHUVNCameraMatrix(const vec4& eye, const vec4& target, const vec4& up);

  mat4 inversed() const { return mat4(*this).inverse(); }

  constexpr vec4 operator*(const vec4& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
  }
  /// A point takes the translation, a direction does not. Neither is divided by w.
  constexpr vec3 transform_point(const vec3& p) const { return (*this * vec4(p, 1)).get_vec3(); }
  constexpr vec3 transform_direction(const vec3& d) const { return (*this * vec4(d, 0)).get_vec3(); }

  mat4 operator*(const mat4& b) const;
  mat4& operator*=(const mat4& b) { return *this = *this * b; }
  constexpr bool operator==(const mat4&) const = default;
};

/// Sixteen doubles on their way to a GPU program.
struct mat4d {
  double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  void identity() { *this = mat4d(); }
  /// Copies 16 doubles.
  mat4d& operator=(const double* values);
  double* ptr() { return m; }
  const double* ptr() const { return m; }
};

}  // namespace tvc
