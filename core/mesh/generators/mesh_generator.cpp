#include "core/mesh/generators/mesh_generator.h"

#include <new>

#include "core/runtime/log.h"

namespace tvc {

MeshGenerator::MeshGenerator(VERTEX_FORMAT format, NodeType type, Children children)
    : Mesh(format), children_(children) {
  set_type(type);
}

int MeshGenerator::build(Node* start) {
  if (children_ == Children::kIgnored) return _build();
  const bool current = regenerate_if_marked();
  return Mesh::build(start) && current;
}

int MeshGenerator::_build() { return regenerate_if_marked() && Mesh::_build(); }

bool MeshGenerator::regenerate_if_marked() {
  if (!get_build_state()) return true;
  update_build_state(false);
  try {
    return generate();
  } catch (const std::bad_alloc&) {
    tracef_error("Mesh %s::%d - not enough memory to generate the geometry.", get_name(), getid());
    free_mesh_data();
    return false;
  }
}

int MeshGenerator::mark_for_rebuild() {
  update_build_state(true);
  return 1;
}

void MeshGenerator::write_vertex(size_t i, const vec3& position, const vec3& normal, float u, float v) {
  MeshData& record = data();
  record.set_position(i, position);
  record.set_normal(i, normal);
  record.set_uv0(i, {u, v, 1, 1});
  record.set_color(i, kWhite);
}

bool MeshGenerator::alloc_with_faces(size_t num_vertices, std::span<const FaceU32> faces) {
  if (!alloc_geometry(num_vertices, faces.size())) return false;
  data().set_triangles(faces);
  return true;
}

bool MeshGenerator::alloc_unshared_triangles(size_t num_faces) {
  if (!alloc_geometry(3 * num_faces, num_faces)) return false;
  data().number_triangles_in_order();
  return true;
}

bool MeshGenerator::alloc_grid(const QuadGrid& grid, const CellTriangles& triangles, const CellOutline& outline) {
  if (!alloc_geometry(grid.num_vertices(), triangles.size() * grid.num_cells())) return false;
  MeshData& record = data();
  size_t face = 0;
  grid.for_each_triangle(triangles,
                         [&](uint32_t a, uint32_t b, uint32_t c) { record.set_face_indices(face++, a, b, c); });

  record.quad_edges.resize(2 * outline.size() * grid.num_cells());
  int* next = record.quad_edges.data();
  grid.for_each_cell([&](auto corner) {
    for (size_t i = 0; i < outline.size(); ++i) {
      *next++ = corner(outline[i]);
      *next++ = corner(outline[(i + 1) % outline.size()]);
    }
  });
  return true;
}

}  // namespace tvc
