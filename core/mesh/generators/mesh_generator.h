#pragma once

#include "core/mesh/generators/quad_grid.h"
#include "core/mesh/mesh.h"

namespace tvc {

/// A mesh that computes its geometry from parameters.
///
/// Setting the parameters only marks it for rebuild, and gives 1. The next build replaces the whole geometry,
/// using the mesh's allocation parameters. Size updates move the existing vertices and allocate nothing.
///
/// Unless a generator says otherwise its vertices are white, their uv0 is (u, v, 1, 1), and its triangles run
/// counter-clockwise seen from the side of their normals.
class MeshGenerator : public Mesh {
 public:
  /// 0 when the geometry could not be made. That clears the mark too, so the next build does not try again.
  int build(Node* start = nullptr) override;
  int _build() override;

 protected:
  enum class Children { kIgnored, kBuilt };

  /// The order in which a cell's outline is written to the quad edges.
  using CellOutline = std::array<Corner, 4>;
  static constexpr CellOutline kOutlineDownFirst{Corner::a, Corner::c, Corner::d, Corner::b};
  static constexpr CellOutline kOutlineAcrossFirst{Corner::a, Corner::b, Corner::d, Corner::c};

  static constexpr vec4 kWhite{1, 1, 1, 1};

  /// `children` says whether build() goes on to the node's children.
  MeshGenerator(VERTEX_FORMAT format, NodeType type, Children children = Children::kIgnored);

  /// Replaces the geometry by that of the current parameters.
  virtual bool generate() = 0;

  int mark_for_rebuild();

  /// Writes a whole vertex by the conventions above.
  void write_vertex(size_t i, const vec3& position, const vec3& normal, float u, float v);
  /// Like alloc_geometry(), with the faces written.
  bool alloc_with_faces(size_t num_vertices, std::span<const FaceU32> faces);
  /// Likewise for triangles that share no vertices: face k is (3k, 3k + 1, 3k + 2).
  bool alloc_unshared_triangles(size_t num_faces);
  /// Likewise for a grid, whose quad edges are written too.
  bool alloc_grid(const QuadGrid& grid, const CellTriangles& triangles, const CellOutline& outline = kOutlineDownFirst);

 private:
  bool regenerate_if_marked();

  const Children children_;
};

}  // namespace tvc
