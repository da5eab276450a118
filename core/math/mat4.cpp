#include "core/math/mat4.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace tvc {

void mat4::from_float_array(const float* values) {
  if (values) std::copy_n(values, std::size(m), m);
}

void mat4::to_float_array(float* values) const {
  if (values) std::copy_n(m, std::size(m), values);
}

vec3 mat4::get_scale() const {
  const bool mirrors = column(0).cross(column(1)).dot(column(2)) < 0;
  return {mirrors ? -column(0).length() : column(0).length(), column(1).length(), column(2).length()};
}

quat mat4::to_quat() const {
  vec3 x = column(0).get_vec3().normalized();
  vec3 y = column(1).get_vec3().normalized();
  vec3 z = column(2).get_vec3().normalized();
  if (x.cross(y).dot(z) < 0) x = -x;
  // An axis that was scaled to nothing follows from the other two.
  if (x == vec3()) x = y.cross(z);
  if (y == vec3()) y = z.cross(x);
  if (z == vec3()) z = x.cross(y);

  // Each candidate is the quaternion times one of its own components; take one whose factor is far from 0.
  quat q;
  if (x.x + y.y + z.z >= 0) {
    q = {y.z - z.y, z.x - x.z, x.y - y.x, 1 + x.x + y.y + z.z};
  } else if (x.x >= y.y && x.x >= z.z) {
    q = {1 + x.x - y.y - z.z, x.y + y.x, z.x + x.z, y.z - z.y};
  } else if (y.y >= z.z) {
    q = {x.y + y.x, 1 - x.x + y.y - z.z, y.z + z.y, z.x - x.z};
  } else {
    q = {z.x + x.z, y.z + z.y, 1 - x.x - y.y + z.z, x.y - y.x};
  }
  return q.normalize();
}

mat4& mat4::transpose() {
  const mat4 old = *this;
  for (int i = 0; i < 4; ++i) set_column(i, old.row(i));
  return *this;
}

mat4& mat4::inverse() {
  // The adjugate, in doubles: projections with a distant far plane lose too much in floats.
  const auto cofactor = [this](int column, int row) {
    const auto at = [&](int c, int r) -> double { return m[4 * (c + (c >= column)) + r + (r >= row)]; };
    const double minor = at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
                         at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
                         at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
    return (column + row) % 2 ? -minor : minor;
  };
  double adjugate[16];
  for (int i = 0; i < 16; ++i) adjugate[i] = cofactor(i % 4, i / 4);

  const double determinant = m[0] * adjugate[0] + m[1] * adjugate[4] + m[2] * adjugate[8] + m[3] * adjugate[12];
  if (determinant == 0) return identity();
  for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(adjugate[i] / determinant);
  return *this;
}

mat4& mat4::from_quat(const quat& q) {
  const auto [x, y, z, w] = q;
  set_column(0, {1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y), m[3]});
  set_column(1, {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x), m[7]});
  set_column(2, {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y), m[11]});
  return *this;
}

mat4& mat4::init_scale(float x, float y, float z) { return *this = {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1}; }

mat4& mat4::init_euler_angles(float x, float y, float z) {
  return identity().from_quat(quat().from_euler_xyz(x, y, z));
}

mat4& mat4::init_transform(const vec3& translation, const quat& rotation, const vec3& scale, TransformOrder order) {
  // Where the translation is the outer factor, the product is the rotation's axes, scaled, beside the translation.
  // It is written at once: these are the orders of nearly every object, and many are moved or turned every frame.
  if (order == TransformOrder::kTRS || order == TransformOrder::kTSR) {
    const mat4 r = mat4().from_quat(rotation);
    const float factors[] = {scale.x, scale.y, scale.z};
    for (int c = 0; c < 3; ++c) {
      for (int row = 0; row < 3; ++row) {
        // T × R × S scales the columns of R, T × S × R its rows.
        m[4 * c + row] = r.m[4 * c + row] * factors[order == TransformOrder::kTRS ? c : row];
      }
      m[4 * c + 3] = 0;
    }
    set_column(3, {translation, 1});
    return *this;
  }
  const mat4 t = mat4().init_translate(translation);
  const mat4 r = mat4().from_quat(rotation);
  const mat4 s = mat4().init_scale(scale);
  switch (order) {
    case TransformOrder::kRTS:
      return *this = r * t * s;
    case TransformOrder::kRST:
      return *this = r * s * t;
    default:
      return identity();
  }
}

mat4& mat4::init_reflection(const vec4& plane) {
  identity();
  const float squared = plane.dot(plane);
  if (squared == 0) return *this;
  const vec4 step(plane.get_vec3() * (2 / squared), 0);
  const float coefficients[] = {plane.x, plane.y, plane.z, plane.w};
  for (int i = 0; i < 4; ++i) set_column(i, column(i) - step * coefficients[i]);
  return *this;
}

mat4& mat4::buildRHPerspectiveProjectionMatrix(float fov, float aspect, float z_near, float z_far, float epsilon) {
  const float scale = 1 / std::tan(fov * kRadiansPerDegree / 2);
  const bool infinite = z_far == kInfiniteFar;
  set_column(0, {scale / aspect, 0, 0, 0});
  set_column(1, {0, scale, 0, 0});
  set_column(2, {0, 0, infinite ? epsilon - 1 : (z_far + z_near) / (z_near - z_far), -1});
  set_column(3, {0, 0, infinite ? (epsilon - 2) * z_near : 2 * z_far * z_near / (z_near - z_far), 0});
  return *this;
}

mat4& mat4::init_ortho(float left, float right, float bottom, float top, float z_near, float z_far) {
  const vec3 size(right - left, top - bottom, z_far - z_near);
  return init_scale(2 / size.x, 2 / size.y, -2 / size.z)
      .set_translate(-(right + left) / size.x, -(top + bottom) / size.y, -(z_far + z_near) / size.z);
}

mat4& mat4::buildRHUVNCameraMatrix(const vec4& eye, const vec4& target, const vec4& up) {
  constexpr float kParallel = 1e-6f;
  vec3 back = (eye - target).get_vec3().normalized();
  if (back == vec3()) back = kAxisZ;
  vec3 right = up.get_vec3().normalized().cross(back);
  if (right.length() < kParallel) right = std::abs(back.x) < 0.5f ? kAxisX - back * back.x : back.perpendicular();
  right.normalize();

  const vec3 axes[] = {right, back.cross(right), back};
  identity();
  for (int i = 0; i < 3; ++i) set_column(i, {axes[i], -axes[i].dot(eye.get_vec3())});
  return transpose();
}

// Every object drawn takes a product. A column of the product is a sum of this matrix's columns, so four rows are
// worked at once; each element is still summed in the same order, which gives the same bits as one row at a time.
mat4 mat4::operator*(const mat4& b) const {
  using Column = float __attribute__((vector_size(16)));
  Column columns[4], product[4];
  std::memcpy(columns, m, sizeof columns);
  const auto column = [&](int c) {
    const float* k = b.m + 4 * c;
    product[c] = columns[0] * k[0] + columns[1] * k[1] + columns[2] * k[2] + columns[3] * k[3];
  };
  column(0);
  column(1);
  column(2);
  column(3);
  mat4 result;
  std::memcpy(result.m, product, sizeof product);
  return result;
}

mat4d& mat4d::operator=(const double* values) {
  if (values) std::copy_n(values, std::size(m), m);
  return *this;
}

}  // namespace tvc
