#pragma once

#include "core/mesh/generators/mesh_generator.h"

namespace tvc {

/// A rectangle around the origin in the xy plane. Its normals are +z, from where its faces run clockwise.
class MeshQuad : public MeshGenerator {
 public:
  static constexpr NodeType kType = NodeType::kMeshQuad;

  explicit MeshQuad(VERTEX_FORMAT format = VERTEX_FORMAT_DEFAULT);

  int set_build_params(float width, float height);
  /// Moves the existing vertices to a new size.
  int update_params(float width, float height);

 private:
  bool generate() override;
  /// Where a corner of the unit square goes.
  vec3 placed(const vec3& corner) const;

  float width_ = 10;
  float height_ = 10;
};

/// The square from (0, 0) to (1, 1), laid out like MeshQuad.
class MeshQuadHud : public MeshGenerator {
 public:
  static constexpr NodeType kType = NodeType::kMeshQuadHud;

  explicit MeshQuadHud(VERTEX_FORMAT format = VERTEX_FORMAT_DEFAULT);

 private:
  bool generate() override;
};

}  // namespace tvc
