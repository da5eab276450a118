#include "core/mesh/generators/sphere.h"

#include <algorithm>

#include "core/mesh/generators/icosphere.h"
#include "core/runtime/log.h"

namespace tvc {
namespace {

/// A subdivided icosahedron whose points are as near to unit length as floats allow, and exactly so at the poles.
Shape unit_icosphere(const Mesh& mesh, int level) {
  if (level > kMaxIcosphereLevel) {
    tracef_error("Mesh %s - icosphere level %d is above the limit of %d.", mesh.get_name(), level, kMaxIcosphereLevel);
  }
  Shape shape = icosphere(level);
  for (vec3& point : shape.points) point = point / point.length();
  return shape;
}

/// Longitude and latitude of a triangle's corners, without a jump at the seam or a twist at the poles.
std::array<vec2, 3> wrapped_uvs(const std::array<vec3, 3>& corners) {
  std::array<vec2, 3> uv;
  std::ranges::transform(corners, uv.begin(), [](const vec3& p) {
    return vec2(0.5f + std::atan2(p.z, p.x) / (2 * kPi), 0.5f - std::asin(p.y) / kPi);
  });
  const vec2 first = uv[1] - uv[0], second = uv[2] - uv[0];
  const bool straddles_seam = first.x * second.y - first.y * second.x < 0;
  for (vec2& corner : uv) {
    if (straddles_seam && corner.x < 0.25f) corner.x += 1;
  }
  for (int k = 0; k < 3; ++k) {
    if (std::abs(corners[k].y) == 1) uv[k].x = 0.5f * (uv[(k + 1) % 3].x + uv[(k + 2) % 3].x);
  }
  return uv;
}

void write_icosphere_vertex(MeshData& record, size_t i, const vec3& direction, float radius, const vec4& uv) {
  record.set_position(i, direction * radius);
  record.set_normal(i, direction);
  record.set_uv0(i, uv);
}

}  // namespace

MeshSphere::MeshSphere(VERTEX_FORMAT format) : MeshGenerator(format, kType, Children::kBuilt) {}

int MeshSphere::set_build_params(float radius, int slices, int stacks) {
  radius_ = radius;
  slices_ = slices;
  stacks_ = stacks;
  return mark_for_rebuild();
}

bool MeshSphere::_build_sphere(float radius, int slices, int stacks) {
  const QuadGrid grid{std::max(slices, 3), std::max(stacks, 2)};
  if (!alloc_grid(grid, kRowsUpCut)) return false;
  grid.for_each_vertex([&](uint32_t i, int slice, int stack) {
    const float u = float(slice) / grid.columns, v = float(stack) / grid.rows;
    const vec3 normal = sphere_point(u, v);
    write_vertex(i, normal * radius, normal, u, v);
  });
  return true;
}

MeshIcoSphere::MeshIcoSphere(VERTEX_FORMAT format) : MeshGenerator(format, kType, Children::kBuilt) {}

int MeshIcoSphere::set_build_params(float radius, int recursion_level) {
  radius_ = radius;
  level_ = recursion_level;
  return mark_for_rebuild();
}

bool MeshIcoSphere::_build_icosphere_v1(float radius, int level) {
  free_mesh_data();
  const Shape shape = unit_icosphere(*this, level);
  if (shape.faces.empty() || !alloc_with_faces(shape.points.size(), shape.faces)) return false;
  for (size_t i = 0; const vec3& p : shape.points) {
    write_icosphere_vertex(data(), i++, p, radius, {0.5f + p.x / 2, 0.5f + p.y / 2, 0, 1});
  }
  return true;
}

bool MeshIcoSphere::_build_icosphere_v2(float radius, int level) {
  free_mesh_data();
  const Shape shape = unit_icosphere(*this, level);
  if (shape.faces.empty() || !alloc_unshared_triangles(shape.faces.size())) return false;
  for (size_t i = 0; const auto& [a, b, c] : shape.faces) {
    const std::array<vec3, 3> corners{shape.points[a], shape.points[b], shape.points[c]};
    const std::array<vec2, 3> uv = wrapped_uvs(corners);
    for (int k = 0; k < 3; ++k) write_icosphere_vertex(data(), i++, corners[k], radius, {uv[k].x, uv[k].y, 0, 0});
  }
  return true;
}

}  // namespace tvc
