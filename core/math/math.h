#pragma once

// Small routines on numbers, colours and points. Including this header gives all the value types too.

#include <cstddef>
#include <cstdint>

#include "core/math/mat4.h"
#include "core/math/quat.h"
#include "core/math/vec.h"
#include "core/math/viewport.h"

namespace tvc::Math {

constexpr bool is_power_of_two(std::uint64_t value) { return value != 0 && (value & (value - 1)) == 0; }
constexpr int maxi(int a, int b) { return a < b ? b : a; }

/// 0 up to `edge0`, 1 from `edge1` on, and a smooth cubic in between.
float smoothstepf(float edge0, float edge1, float x);
constexpr vec4 mix_4f(const vec4& a, const vec4& b, float s) { return a + (b - a) * s; }

/// Red goes into the highest byte and alpha into the lowest.
constexpr std::uint32_t pack_rgba_u8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return std::uint32_t{r} << 24 | std::uint32_t{g} << 16 | std::uint32_t{b} << 8 | a;
}
/// The reverse of `pack_rgba_u8`. Null pointers are skipped.
void unpack_rgba_u32(std::uint32_t packed, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b, std::uint8_t* a);

/// The shortest rotation that turns one direction into another. `matrix[i]` is the image of axis i, as in the
/// storage of a `mat4`.
void from_to_rotation(const vec3& from, const vec3& to, float matrix[3][3]);

/// Projects a point to window coordinates: x and y in pixels with y growing downwards, as the mouse's does, and z
/// the depth from 0 to 1. Gives 0 and leaves `result` alone for a point in the plane of the eye.
int project_3d_to_2d_v2(const mat4& projection, const mat4& view, const mat4& model, const Viewport& viewport,
                        const vec4& point, vec4* result);

/// Evaluates a Catmull-Rom spline. `rows` holds `num_rows` (at least 1) key frames in the order of their times,
/// each a time followed by `dimension` values. Outside the key frames' times the nearer end holds.
void catmull_rom(const float* rows, std::size_t num_rows, std::size_t dimension, float time, float* result);

}  // namespace tvc::Math
