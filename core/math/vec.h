#pragma once

// Vectors. All are plain rows of their components, so arrays of them can be handed to a GPU as they are.

#include <cmath>

namespace tvc {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kDegreesPerRadian = 57.29578f;

struct vec2 {
  float x = 0, y = 0;

  constexpr vec2() = default;
  constexpr vec2(float x, float y) : x(x), y(y) {}

  constexpr void set(float new_x, float new_y) { *this = {new_x, new_y}; }
  float* ptr() { return &x; }
  const float* ptr() const { return &x; }

  constexpr vec2 operator+(const vec2& b) const { return {x + b.x, y + b.y}; }
  constexpr vec2 operator-(const vec2& b) const { return {x - b.x, y - b.y}; }
  constexpr vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const vec2&) const = default;
};

struct vec3 {
  float x = 0, y = 0, z = 0;

  constexpr vec3() = default;
  constexpr vec3(float x, float y, float z) : x(x), y(y), z(z) {}
  /// From three floats.
  constexpr explicit vec3(const float* v) : x(v[0]), y(v[1]), z(v[2]) {}

  constexpr void set(float new_x, float new_y, float new_z) { *this = {new_x, new_y, new_z}; }
  float* ptr() { return &x; }
  const float* ptr() const { return &x; }

  constexpr vec3 operator+(const vec3& b) const { return {x + b.x, y + b.y, z + b.z}; }
  constexpr vec3 operator-(const vec3& b) const { return {x - b.x, y - b.y, z - b.z}; }
  constexpr vec3 operator-() const { return {-x, -y, -z}; }
  constexpr vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  /// Component by component.
  constexpr vec3 operator*(const vec3& b) const { return {x * b.x, y * b.y, z * b.z}; }
  constexpr vec3& operator+=(const vec3& b) { return *this = *this + b; }
  constexpr vec3& operator-=(const vec3& b) { return *this = *this - b; }
  constexpr vec3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const vec3&) const = default;

  constexpr float dot(const vec3& b) const { return x * b.x + y * b.y + z * b.z; }
  constexpr vec3 cross(const vec3& b) const { return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x}; }
  float length() const { return std::sqrt(dot(*this)); }
  vec3 abs() const { return {std::abs(x), std::abs(y), std::abs(z)}; }

  /// The vector of unit length in this direction. A zero vector stays zero.
  vec3 normalized() const {
    const float size = length();
    return size == 0 ? vec3() : *this * (1 / size);
  }
  void normalize() { *this = normalized(); }

  /// Some unit vector at a right angle to this one.
  vec3 perpendicular() const { return (std::abs(x) > std::abs(z) ? vec3(-y, x, 0) : vec3(0, -z, y)).normalized(); }

  /// True when each component lies in [b - eps, b + eps].
  constexpr bool is_equal(const vec3& b, float eps) const {
    return x >= b.x - eps && x <= b.x + eps && y >= b.y - eps && y <= b.y + eps && z >= b.z - eps && z <= b.z + eps;
  }
};

constexpr vec3 kAxisX{1, 0, 0};
constexpr vec3 kAxisY{0, 1, 0};
constexpr vec3 kAxisZ{0, 0, 1};

/// The smaller and the larger of two vectors, component by component.
constexpr vec3 min_of(const vec3& a, const vec3& b) {
  return {b.x < a.x ? b.x : a.x, b.y < a.y ? b.y : a.y, b.z < a.z ? b.z : a.z};
}
constexpr vec3 max_of(const vec3& a, const vec3& b) { return -min_of(-a, -b); }

/// A point (w 1), a direction (w 0), a plane or a colour. The operators work on all four components; the
/// geometric operations (`dot`, `cross`, `length`, `normalize`, the rotations) on x, y and z only.
struct vec4 {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr vec4() = default;
  constexpr vec4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
  constexpr vec4(const vec3& v, float w = 1) : x(v.x), y(v.y), z(v.z), w(w) {}
  constexpr explicit vec4(const vec2& v) : x(v.x), y(v.y) {}
  /// From four floats.
  constexpr explicit vec4(const float* v) : x(v[0]), y(v[1]), z(v[2]), w(v[3]) {}

  constexpr void set(float new_x, float new_y, float new_z, float new_w) { *this = {new_x, new_y, new_z, new_w}; }
  constexpr vec2 get_vec2() const { return {x, y}; }
  constexpr vec3 get_vec3() const { return {x, y, z}; }
  float* ptr() { return &x; }
  const float* ptr() const { return &x; }

  /// Copy four floats; nothing for a null pointer.
  constexpr void from_float_array(const float* v) {
    if (v) *this = vec4(v);
  }
  constexpr void to_float_array(float* v) const {
    if (v) v[0] = x, v[1] = y, v[2] = z, v[3] = w;
  }

  constexpr vec4 operator+(const vec4& b) const { return {x + b.x, y + b.y, z + b.z, w + b.w}; }
  constexpr vec4 operator-(const vec4& b) const { return {x - b.x, y - b.y, z - b.z, w - b.w}; }
  constexpr vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  /// Component by component.
  constexpr vec4 operator*(const vec4& b) const { return {x * b.x, y * b.y, z * b.z, w * b.w}; }
  constexpr vec4& operator+=(const vec4& b) { return *this = *this + b; }
  constexpr vec4& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const vec4&) const = default;

  constexpr float dot(const vec4& b) const { return x * b.x + y * b.y + z * b.z; }
  /// The result has w 1.
  constexpr vec4 cross(const vec4& b) const { return get_vec3().cross(b.get_vec3()); }
  float length() const { return get_vec3().length(); }
  void normalize() { *this = {get_vec3().normalized(), w}; }

  /// Turn the vector in place, counter-clockwise about the axis.
  void rotate_y(float degrees);
  void rotate_z(float degrees);

  /// This vector without its part along the unit vector `normal`.
  constexpr vec4 project_on_plane(const vec4& normal) const {
    return {get_vec3() - normal.get_vec3() * dot(normal), w};
  }

  /// Angles in degrees of a view direction about X, Y and Z; looking down -Z has pitch and yaw 0.
  float pitch() const { return std::atan2(y, -z) * kDegreesPerRadian; }
  float yaw() const { return std::atan2(x, -z) * kDegreesPerRadian; }
  float roll() const { return std::atan2(x, -y) * kDegreesPerRadian; }
};

/// Four components that are only stored and compared.
template <class T>
struct BasicVec4 {
  T x = 0, y = 0, z = 0, w = 1;

  constexpr void set(T new_x, T new_y, T new_z, T new_w) { *this = {new_x, new_y, new_z, new_w}; }
  T* ptr() { return &x; }
  const T* ptr() const { return &x; }
  constexpr bool operator==(const BasicVec4&) const = default;
};

using vec4i = BasicVec4<int>;
using vec4d = BasicVec4<double>;
using vec4u8 = BasicVec4<unsigned char>;

}  // namespace tvc
