#include "core/mesh/generators/shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "core/mesh/generators/icosphere.h"
#include "core/mesh/generators/quad_grid.h"
#include "core/mesh/triangle_normal.h"

namespace tvc {
namespace {

constexpr float kTurn = 2 * kPi;
constexpr float kPhi = std::numbers::phi_v<float>;
constexpr float kInvPhi = 0.618034f;

Shape tetrahedron() {
  return {{{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}}, {{3, 2, 1}, {2, 3, 0}, {1, 0, 3}, {0, 1, 2}}};
}

// clang-format off
Shape cube() {
  return {{{1, 1, 1}, {1, 1, -1}, {1, -1, 1}, {1, -1, -1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, 1}, {-1, -1, -1}},
          {{1, 0, 2}, {2, 3, 1}, {4, 5, 7}, {7, 6, 4}, {0, 1, 5}, {5, 4, 0},
           {3, 2, 6}, {6, 7, 3}, {2, 0, 4}, {4, 6, 2}, {1, 3, 7}, {7, 5, 1}}};
}

Shape octahedron() {
  return {{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}},
          {{0, 2, 4}, {2, 0, 5}, {3, 0, 4}, {0, 3, 5}, {2, 1, 4}, {1, 2, 5}, {1, 3, 4}, {3, 1, 5}}};
}

Shape dodecahedron() {
  Shape shape = cube();
  shape.points.insert(shape.points.end(), {
      {kInvPhi, kPhi, 0}, {-kInvPhi, kPhi, 0}, {kInvPhi, -kPhi, 0}, {-kInvPhi, -kPhi, 0},
      {kPhi, 0, kInvPhi}, {kPhi, 0, -kInvPhi}, {-kPhi, 0, kInvPhi}, {-kPhi, 0, -kInvPhi},
      {0, kInvPhi, kPhi}, {0, -kInvPhi, kPhi}, {0, kInvPhi, -kPhi}, {0, -kInvPhi, -kPhi}});
  shape.faces = {  // Two pentagons to a line.
      {1, 8, 0},  {0, 12, 13}, {13, 1, 0},   {4, 9, 5},  {5, 15, 14}, {14, 4, 5},
      {2, 10, 3}, {3, 13, 12}, {12, 2, 3},   {7, 11, 6}, {6, 14, 15}, {15, 7, 6},
      {2, 12, 0}, {0, 16, 17}, {17, 2, 0},   {1, 13, 3}, {3, 19, 18}, {18, 1, 3},
      {4, 14, 6}, {6, 17, 16}, {16, 4, 6},   {7, 15, 5}, {5, 18, 19}, {19, 7, 5},
      {4, 16, 0}, {0, 8, 9},   {9, 4, 0},    {2, 17, 6}, {6, 11, 10}, {10, 2, 6},
      {1, 18, 5}, {5, 9, 8},   {8, 1, 5},    {7, 19, 3}, {3, 10, 11}, {11, 7, 3}};
  return shape;
}

Shape icosahedron() {
  return {{{kPhi, 1, 0}, {-kPhi, 1, 0}, {kPhi, -1, 0}, {-kPhi, -1, 0},
           {1, 0, kPhi}, {1, 0, -kPhi}, {-1, 0, kPhi}, {-1, 0, -kPhi},
           {0, kPhi, 1}, {0, -kPhi, 1}, {0, kPhi, -1}, {0, -kPhi, -1}},
          {{0, 8, 4}, {0, 5, 10}, {2, 4, 9}, {2, 11, 5}, {1, 6, 8}, {1, 10, 7}, {3, 9, 6},
           {3, 7, 11}, {0, 10, 8}, {1, 8, 10}, {2, 9, 11}, {3, 11, 9}, {4, 2, 0}, {5, 0, 2},
           {6, 1, 3}, {7, 3, 1}, {8, 6, 4}, {9, 4, 6}, {10, 5, 7}, {11, 7, 5}}};
}
// clang-format on

/// A surface as a function of (u, v) in the unit square.
using Surface = vec3 (*)(float u, float v);

vec3 trefoil_point(float u, float v) {
  constexpr float kCurveScale = 0.28f, kTubeRadius = 0.14f;
  const float t = v * kTurn, around = u * kTurn;
  const vec3 center(std::sin(t) + 2 * std::sin(2 * t), std::cos(t) - 2 * std::cos(2 * t), -std::sin(3 * t));
  const vec3 tangent(std::cos(t) + 4 * std::cos(2 * t), 4 * std::sin(2 * t) - std::sin(t), -3 * std::cos(3 * t));
  const vec3 side = vec3(-tangent.y, tangent.x, 0).normalized();
  const vec3 up = tangent.cross(side).normalized();
  return center * kCurveScale + (side * std::cos(around) + up * std::sin(around)) * kTubeRadius;
}

vec3 klein_point(float u, float v) {
  constexpr float kScale = 0.055f;
  // The surface has one side only, so its normals must flip somewhere. Starting at the mouth hides that.
  const float t = (v - 0.25f) * kTurn, around = u * kTurn;
  const float radius = 4 - 2 * std::cos(t);
  const vec3 center(6 * std::cos(t) * (1 + std::sin(t)), 16 * std::sin(t), 0);
  // The section is level up the neck and down the body, and turns over in the bend between them.
  const float bend = std::clamp(t, 0.0f, kPi);
  const vec3 side(std::cos(bend), std::sin(bend), 0);
  return (center + (side * std::cos(around) - vec3(0, 0, std::sin(around))) * radius) * kScale;
}

template <Surface surface>
vec3 normal_from_slopes(float u, float v) {
  constexpr float kStep = 1e-3f;
  const vec3 along_u = surface(u + kStep, v) - surface(u - kStep, v);
  const vec3 along_v = surface(u, std::min(v + kStep, 1.0f)) - surface(u, std::max(v - kStep, 0.0f));
  return along_u.cross(along_v).normalized();
}

Shape sample(Surface surface, Surface normal, int slices, int stacks) {
  constexpr int kMinDivisions = 3;
  const QuadGrid grid{slices, stacks};
  if (slices < kMinDivisions || stacks < kMinDivisions || grid.num_vertices() > UINT32_MAX) return {};

  Shape shape;
  shape.points.reserve(grid.num_vertices());
  shape.normals.reserve(grid.num_vertices());
  shape.uvs.reserve(grid.num_vertices());
  shape.faces.reserve(2 * grid.num_cells());
  grid.for_each_vertex([&](uint32_t, int slice, int stack) {
    const float u = float(slice) / slices, v = float(stack) / stacks;
    shape.points.push_back(surface(u, v));
    shape.normals.push_back(normal(u, v));
    shape.uvs.emplace_back(u, v);
  });
  grid.for_each_triangle(kRowsUpCut, [&](uint32_t a, uint32_t b, uint32_t c) { shape.faces.push_back({a, b, c}); });
  return shape;
}

/// Smooth noise within ±0.4: plane waves in random directions, each shorter and weaker than the one before.
class WaveNoise {
 public:
  explicit WaveNoise(int seed) {
    // The standard fixes this generator's output, but not that of its distributions.
    std::mt19937 generator(seed);
    const auto fraction = [&] { return float(generator()) / float(std::mt19937::max()); };
    float frequency = 2, amplitude = 0.09f;
    for (Wave& wave : waves_) {
      const float u = fraction(), v = fraction();
      wave = {sphere_point(u, v) * frequency, fraction() * kTurn, amplitude};
      frequency *= 1.2f;
      amplitude *= 0.78f;
    }
  }

  float at(const vec3& point) const {
    float sum = 0;
    for (const Wave& wave : waves_) sum += wave.amplitude * std::sin(wave.direction.dot(point) + wave.phase);
    return sum;
  }

 private:
  struct Wave {
    vec3 direction;
    float phase, amplitude;
  };
  std::array<Wave, 12> waves_;
};

}  // namespace

Shape faceted(const Shape& shape) {
  Shape result;
  result.points.reserve(3 * shape.faces.size());
  result.normals.reserve(3 * shape.faces.size());
  result.faces.reserve(shape.faces.size());
  for (const auto& [a, b, c] : shape.faces) {
    icosphere_add_face_v2(result.faces, shape.points, result.points, a, b, c);
    result.normals.insert(result.normals.end(), 3, triangle_normal(shape.points[a], shape.points[b], shape.points[c]));
  }
  return result;
}

Shape platonic_solid(int sides) {
  constexpr std::pair<int, Shape (*)()> kSolids[] = {
      {4, tetrahedron}, {6, cube}, {8, octahedron}, {12, dodecahedron}, {20, icosahedron}};
  for (const auto& [count, make] : kSolids) {
    if (count == sides) return make();
  }
  return {};
}

vec3 sphere_point(float u, float v) {
  const float around = u * kTurn, down = v * kTurn / 2;
  return {std::sin(down) * std::sin(around), std::sin(down) * std::cos(around), std::cos(down)};
}

Shape parametric_sphere(int slices, int stacks) { return sample(sphere_point, sphere_point, slices, stacks); }

Shape trefoil_knot(int slices, int stacks) {
  return sample(trefoil_point, normal_from_slopes<trefoil_point>, slices, stacks);
}

Shape klein_bottle(int slices, int stacks) {
  return sample(klein_point, normal_from_slopes<klein_point>, slices, stacks);
}

Shape rock(int seed, int subdivisions) {
  const WaveNoise noise(seed);
  Shape shape = icosphere(subdivisions);
  for (vec3& point : shape.points) point *= 1 + noise.at(point);
  return faceted(shape);
}

}  // namespace tvc
