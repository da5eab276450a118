#include "core/math/math.h"

#include <algorithm>

namespace tvc::Math {

float smoothstepf(float edge0, float edge1, float x) {
  if (edge0 == edge1) return x < edge0 ? 0 : 1;
  const float u = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return u * u * (3 - 2 * u);
}

void unpack_rgba_u32(std::uint32_t packed, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b, std::uint8_t* a) {
  for (std::uint8_t* channel : {a, b, g, r}) {
    if (channel) *channel = static_cast<std::uint8_t>(packed);
    packed >>= 8;
  }
}

void from_to_rotation(const vec3& from, const vec3& to, float matrix[3][3]) {
  const mat4 rotation = mat4().from_quat(quat().from_vector_rotation(from, to));
  for (int axis = 0; axis < 3; ++axis) std::copy_n(rotation.ptr() + 4 * axis, 3, matrix[axis]);
}

int project_3d_to_2d_v2(const mat4& projection, const mat4& view, const mat4& model, const Viewport& viewport,
                        const vec4& point, vec4* result) {
  const vec4 clip = projection * (view * (model * point));
  if (!result || clip.w == 0) return 0;
  const vec3 ndc = clip.get_vec3() / clip.w;
  result->set(viewport.x + (1 + ndc.x) / 2 * viewport.width, viewport.y + (1 - ndc.y) / 2 * viewport.height,
              (1 + ndc.z) / 2, 1);
  return 1;
}

void catmull_rom(const float* rows, std::size_t num_rows, std::size_t dimension, float time, float* result) {
  // The weight of each of the four key frames around a segment: twice the coefficients of u³, u², u and 1.
  constexpr float kBasis[4][4] = {{-1, 2, -1, 0}, {3, -5, 0, 2}, {-3, 4, 1, 0}, {1, -1, 0, 0}};
  const auto row = [&](std::ptrdiff_t index) {
    return rows + std::clamp<std::ptrdiff_t>(index, 0, num_rows - 1) * (dimension + 1);
  };

  std::ptrdiff_t end = 0;
  while (end < static_cast<std::ptrdiff_t>(num_rows) && *row(end) < time) ++end;
  if (row(end - 1) == row(end)) {
    std::copy_n(row(end) + 1, dimension, result);
    return;
  }

  const float u = (time - *row(end - 1)) / (*row(end) - *row(end - 1));
  std::fill_n(result, dimension, 0.0f);
  for (int k = 0; k < 4; ++k) {
    const auto [a, b, c, d] = kBasis[k];
    const float weight = 0.5f * (((a * u + b) * u + c) * u + d);
    for (std::size_t i = 0; i < dimension; ++i) result[i] += weight * row(end + k - 2)[i + 1];
  }
}

}  // namespace tvc::Math
