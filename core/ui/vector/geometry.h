#pragma once

// The plane of vector drawing: x grows to the right and y downwards.

#include <cmath>
#include <vector>

#include "core/math/vec.h"

namespace tvc::nvg {

constexpr float dot(vec2 a, vec2 b) { return a.x * b.x + a.y * b.y; }
/// Positive when `b` points clockwise of `a`.
constexpr float cross(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }
inline float length(vec2 v) { return std::sqrt(dot(v, v)); }
/// The unit vector that many radians clockwise of the x axis.
inline vec2 direction(float angle) { return {std::cos(angle), std::sin(angle)}; }
inline bool is_finite(vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

/// Like std::clamp, but NaN gives `low`.
constexpr float bounded(float value, float low, float high) { return value > high ? high : value > low ? value : low; }

struct Box {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr float right() const { return x + width; }
  constexpr float bottom() const { return y + height; }
  /// The point at these fractions of the width and the height.
  constexpr vec2 at(float across, float down) const { return {x + width * across, y + height * down}; }
  constexpr vec2 centre() const { return at(0.5f, 0.5f); }
  constexpr Box grown(float by) const { return {x - by, y - by, width + 2 * by, height + 2 * by}; }
  constexpr Box moved(float dx, float dy) const { return {x + dx, y + dy, width, height}; }
  constexpr bool contains(vec2 p) const { return p.x >= x && p.x < right() && p.y >= y && p.y < bottom(); }
  constexpr bool operator==(const Box&) const = default;
};

/// An affine map, given by where it takes the two axes and the origin.
struct Transform {
  vec2 x{1, 0}, y{0, 1}, origin;

  static constexpr Transform translation(vec2 by) { return {{1, 0}, {0, 1}, by}; }
  static constexpr Transform scaling(vec2 by) { return {{by.x, 0}, {0, by.y}, {}}; }
  static Transform rotation(float angle) {
    const vec2 d = direction(angle);
    return {d, {-d.y, d.x}, {}};
  }

  constexpr vec2 along(vec2 v) const { return x * v.x + y * v.y; }
  constexpr vec2 operator()(vec2 point) const { return along(point) + origin; }
  /// First `inner`, then this.
  constexpr Transform operator*(const Transform& inner) const {
    return {along(inner.x), along(inner.y), (*this)(inner.origin)};
  }
  constexpr bool operator==(const Transform&) const = default;

  /// By how much lengths grow, on average.
  float magnification() const { return (length(x) + length(y)) / 2; }

  /// The identity for a map that cannot be undone.
  Transform inverse() const {
    const float factor = 1 / cross(x, y);
    if (!std::isfinite(factor)) return {};
    const Transform linear{vec2(y.y, -x.y) * factor, vec2(-y.x, x.x) * factor, {}};
    return linear * translation(origin * -1);
  }
};

/// A piece of the boundary of an area.
struct Edge {
  vec2 from, to;
};
using Edges = std::vector<Edge>;

}  // namespace tvc::nvg
