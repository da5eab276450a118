#include "core/mesh/generators/icosphere.h"

#include <numbers>
#include <utility>

namespace tvc {
namespace {

Shape icosahedron() {
  constexpr float t = std::numbers::phi_v<float>;
  constexpr float kCorners[][3] = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                   {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  Shape shape;
  for (const auto& [x, y, z] : kCorners) icosphere_add_vertex(shape.points, x, y, z);
  shape.faces = {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                 {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                 {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  return shape;
}

void subdivide(Shape& shape) {
  const std::vector<FaceU32> coarse = std::exchange(shape.faces, {});
  shape.faces.reserve(coarse.size() * 4);
  shape.points.reserve(shape.points.size() + coarse.size() * 3);
  for (const auto& [a, b, c] : coarse) {
    const uint32_t ab = icosphere_get_middle_point(shape.points, a, b);
    const uint32_t bc = icosphere_get_middle_point(shape.points, b, c);
    const uint32_t ca = icosphere_get_middle_point(shape.points, c, a);
    icosphere_add_face_v1(shape.faces, a, ab, ca);
    icosphere_add_face_v1(shape.faces, b, bc, ab);
    icosphere_add_face_v1(shape.faces, c, ca, bc);
    icosphere_add_face_v1(shape.faces, ab, bc, ca);
  }
}

}  // namespace

Shape icosphere(int level) {
  if (level > kMaxIcosphereLevel) return {};
  Shape shape = icosahedron();
  for (int pass = 0; pass < level; ++pass) subdivide(shape);
  return shape;
}

void icosphere_add_vertex(std::vector<vec3>& points, float x, float y, float z) {
  const float length = vec3(x, y, z).length();
  points.emplace_back(x / length, y / length, z / length);
}

uint32_t icosphere_get_middle_point(std::vector<vec3>& points, uint32_t i, uint32_t j) {
  constexpr float kNeverZero = 0.000001f;
  const vec3 middle = (points[i] + points[j]) * 0.5f;
  const float length = middle.length() + kNeverZero;
  points.emplace_back(middle.x / length, middle.y / length, middle.z / length);
  return points.size() - 1;
}

void icosphere_add_face_v1(std::vector<FaceU32>& faces, uint32_t a, uint32_t b, uint32_t c) {
  faces.push_back({a, b, c});
}

void icosphere_add_face_v2(std::vector<FaceU32>& faces, const std::vector<vec3>& source, std::vector<vec3>& target,
                           uint32_t a, uint32_t b, uint32_t c) {
  const uint32_t first = target.size();
  target.insert(target.end(), {source[a], source[b], source[c]});
  faces.push_back({first, first + 1, first + 2});
}

}  // namespace tvc
