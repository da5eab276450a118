#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/math/vec.h"

namespace paint {

using tvc::vec2;
using tvc::vec3;
using tvc::vec4;

inline float saturate(float x) { return std::clamp(x, 0.0f, 1.0f); }
inline float length(vec2 p) { return std::sqrt(p.x * p.x + p.y * p.y); }

template <class T>
T mix(const T& a, const T& b, float t) {
  return a + (b - a) * t;
}

/// 0 at `from`, 1 at `to`, and smooth in between. `from` may be the larger.
inline float smoothstep(float from, float to, float x) {
  const float t = saturate((x - from) / (to - from));
  return t * t * (3 - 2 * t);
}

/// The colour at `t`, from 0 to 1, among evenly spaced colours given as 0xRRGGBB.
vec3 gradient(std::span<const std::uint32_t> colors, float t);

/// Gives the colour at a place, from (0, 0) at the top left to (1, 1).
using Painter = std::function<vec4(vec2)>;

/// Paints an image into a file, and makes its folders: with alpha when the name ends in ".png", else as a JPEG.
bool write_image(const std::string& path, int width, int height, const Painter& painter);

}  // namespace paint
