#include "core/mesh/generators/cylinder.h"

#include <algorithm>

namespace tvc {
namespace {

constexpr int kMinDivisions = 3;
constexpr CellTriangles kCut{{{Corner::c, Corner::b, Corner::a}, {Corner::d, Corner::b, Corner::c}}};

/// Moves z to the cylinder's axis; x and y keep their order.
vec3 along(int axis, const vec3& v) {
  if (axis == MeshCylinder::kAlongX) return {v.z, v.x, v.y};
  if (axis == MeshCylinder::kAlongY) return {v.x, v.z, v.y};
  return v;
}

}  // namespace

MeshCylinder::MeshCylinder(VERTEX_FORMAT format) : MeshGenerator(format, kType) {}

int MeshCylinder::set_build_params(int axis, float radius, float height, int stacks, int slices) {
  axis_ = axis;
  radius_ = radius;
  height_ = height;
  stacks_ = stacks;
  slices_ = slices;
  return mark_for_rebuild();
}

bool MeshCylinder::_build_cylinder(int axis, float radius, float height, int stacks, int slices) {
  if (radius < 0) radius = 1;
  if (height < 0) height = 0;
  const QuadGrid grid{std::max(slices, kMinDivisions), std::max(stacks, kMinDivisions)};
  if (!alloc_grid(grid, kCut)) return false;
  grid.for_each_vertex([&](uint32_t i, int slice, int stack) {
    const float u = float(slice) / grid.columns, v = float(stack) / grid.rows;
    const vec3 normal(std::sin(2 * kPi * u), std::cos(2 * kPi * u), 0);
    write_vertex(i, along(axis, normal * radius + kAxisZ * (height * v - height / 2)), along(axis, normal), u, v);
  });
  return true;
}

}  // namespace tvc
