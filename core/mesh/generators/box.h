#pragma once

#include "core/mesh/generators/mesh_generator.h"

namespace tvc {

/// A box around the origin whose sides are grids. No vertex is shared, so the sides are flat and each has a
/// texture of its own. Triangles run counter-clockwise seen from outside.
class MeshBox : public MeshGenerator {
 public:
  static constexpr NodeType kType = NodeType::kMeshBox;
  static constexpr int kNumSides = 6;

  explicit MeshBox(VERTEX_FORMAT format = VERTEX_FORMAT_DEFAULT);

  /// Sizes and segment counts along x, y and z; counts below 1 build as 1.
  int set_build_params(float width, float height, float depth, int segments_x, int segments_y, int segments_z);
  /// Moves the existing vertices to a new size.
  int update_size(float width, float height, float depth);
  /// Multiplies the stored texture coordinates of each enabled side, so repeated calls add up. Both arrays have
  /// kNumSides entries, in the order +x, -x, +y, -y, +z, -z. 0 when either is null.
  int update_vertices_uv_tiling(const int* enabled, const vec2* factors);

 private:
  bool generate() override;

  std::array<float, 3> size_{2, 2, 2};
  std::array<int, 3> segments_{2, 2, 2};
  std::array<int, 3> built_segments_{};  ///< Of the existing vertices.
};

/// A box of eight shared corners, with normals that point away from the centre and no texture coordinates.
class MeshBox8v : public MeshGenerator {
 public:
  static constexpr NodeType kType = NodeType::kMeshBox8v;

  explicit MeshBox8v(VERTEX_FORMAT format = VERTEX_FORMAT_DEFAULT);

  int set_build_params(float width, float height, float depth);
  /// Moves the existing corners, and turns their normals, to a new size.
  int update_params(float width, float height, float depth);

 private:
  bool generate() override;
  void write_corners();

  vec3 size_{2, 2, 2};
};

}  // namespace tvc
