#include "core/mesh/generators/plane.h"

#include <algorithm>

namespace tvc {

MeshPlane::MeshPlane(VERTEX_FORMAT format) : MeshGenerator(format, kType) {}

int MeshPlane::set_build_params(float width, float height, int wsegs, int hsegs) {
  width_ = width;
  height_ = height;
  wsegs_ = wsegs;
  hsegs_ = hsegs;
  return mark_for_rebuild();
}

int MeshPlane::set_build_params_v2(float width, float height, int wsegs, int hsegs, float x, float y, float z) {
  angles_ = {x, y, z};
  return set_build_params(width, height, wsegs, hsegs);
}

bool MeshPlane::generate() {
  const QuadGrid grid{std::max(wsegs_, 1), std::max(hsegs_, 1)};
  grid_ = {};
  if (!alloc_grid(grid, kRowsDownCut, kOutlineAcrossFirst)) return false;
  grid_ = grid;
  grid.for_each_vertex([&](uint32_t i, int column, int row) {
    data().set_uv0(i, {float(column) / grid.columns, float(grid.rows - row) / grid.rows, 1, 1});
  });
  set_vertices_color(kWhite);
  write_positions_and_normals();
  return true;
}

int MeshPlane::update_size(float width, float height) {
  width_ = width;
  height_ = height;
  write_positions_and_normals();
  return 1;
}

void MeshPlane::write_positions_and_normals() {
  const quat rotation = quat().from_euler(angles_.x, angles_.y, angles_.z);
  const vec3 normal = rotation * kAxisY;
  grid_.for_each_vertex([&](uint32_t i, int column, int row) {
    const vec3 flat(width_ / grid_.columns * column - width_ / 2, 0, height_ / grid_.rows * row - height_ / 2);
    data().set_position(i, rotation * flat);
    data().set_normal(i, normal);
  });
}

}  // namespace tvc
