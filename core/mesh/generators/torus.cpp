#include "core/mesh/generators/torus.h"

namespace tvc {

MeshTorus::MeshTorus(VERTEX_FORMAT format) : MeshGenerator(format, kType, Children::kBuilt) {}

int MeshTorus::set_build_params(float radius, float tube_radius, int slices) {
  radius_ = radius;
  tube_radius_ = tube_radius;
  slices_ = slices;
  return mark_for_rebuild();
}

bool MeshTorus::_build_torus(float radius, float tube_radius, int slices) {
  const QuadGrid grid{slices, slices};
  if (!alloc_grid(grid, kRowsDownCut)) return false;
  grid.for_each_vertex([&](uint32_t i, int around_tube, int around_axis) {
    const float u = float(around_axis) / slices, v = float(around_tube) / slices;
    const vec3 outward(std::cos(2 * kPi * u), 0, -std::sin(2 * kPi * u));
    const vec3 offset = (outward * std::cos(2 * kPi * v) + kAxisY * std::sin(2 * kPi * v)) * tube_radius;
    write_vertex(i, outward * (radius - tube_radius) + offset, offset.normalized(), u, v);
  });
  return true;
}

MeshPQTorus::MeshPQTorus(VERTEX_FORMAT format) : MeshGenerator(format, kType, Children::kBuilt) {}

int MeshPQTorus::set_build_params(int segments, int sides, float knot_scale, float tube_radius, float swell_frequency,
                                  float swell_phase, float swell_amount, float u_repeat, float v_repeat, float p,
                                  float q) {
  params_ = {segments, sides, knot_scale, tube_radius, swell_frequency, swell_phase, swell_amount, u_repeat,
             v_repeat, p,     q};
  return mark_for_rebuild();
}

bool MeshPQTorus::_build_pqtorus() {
  const QuadGrid grid{params_.sides, params_.segments};
  const size_t num_rings = size_t(grid.rows) + 1;
  if (!alloc_geometry(grid.num_vertices(), 0) ||
      !alloc_face_data_v2(2 * num_rings * grid.columns, MESH_FACE_TRIANGLE_STRIP)) {
    free_mesh_data();
    return false;
  }
  // One strip runs along the knot for each side. They all meet on the first ring, so nothing need separate them.
  uint32_t* next = data().get_index_list().data();
  for (int side = 0; side < grid.columns; ++side) {
    for (size_t ring = 0; ring < num_rings; ++ring) {
      *next++ = grid.vertex(side + 1, ring);
      *next++ = grid.vertex(side, ring);
    }
  }
  for (size_t ring = 0; ring < num_rings; ++ring) write_ring(grid, ring);
  data().set_uv0(grid.num_vertices() - 1, {params_.u_repeat, params_.v_repeat, 0, 1});
  return true;
}

vec3 MeshPQTorus::curve_point(int segment) const {
  const float around = 2 * kPi * params_.p * segment / params_.segments;
  const float rising = 2 * kPi * params_.q * segment / params_.segments;
  return vec3(std::cos(around), std::cos(rising), std::sin(around)) * (params_.knot_scale * (2 + std::sin(rising)) / 2);
}

// The last ring repeats the first, and the last vertex of a ring its first, so that the tube closes exactly.
void MeshPQTorus::write_ring(const QuadGrid& grid, int ring) {
  const int segment = ring % grid.rows;
  const vec3 center = curve_point(segment), next = curve_point(segment + 1);
  const vec3 tangent = next - center;
  const vec3 binormal = tangent.cross(next + center);
  const float swell = params_.swell_phase + 2 * kPi * params_.swell_frequency * segment / grid.rows;
  const vec3 x_axis =
      binormal.cross(tangent).normalized() * ((1 + params_.swell_amount * std::sin(swell)) * params_.tube_radius);
  const vec3 y_axis = binormal.normalized() * ((1 + params_.swell_amount * std::cos(swell)) * params_.tube_radius);

  MeshData& record = data();
  for (int64_t side = 0; side <= grid.columns; ++side) {
    const float angle = 2 * kPi * (side % grid.columns) / grid.columns;
    const vec3 offset = x_axis * std::sin(angle) + y_axis * std::cos(angle);
    const uint32_t i = grid.vertex(side, ring);
    record.set_position(i, center + offset);
    record.set_normal(i, offset.normalized());
    record.set_uv0(
        i, {params_.u_repeat * (float(side) / grid.columns), params_.v_repeat * (float(ring) / grid.rows), 1, 1});
  }
}

}  // namespace tvc
