#pragma once

#include "core/mesh/generators/mesh_generator.h"

namespace tvc {

/// A platonic solid with shared corners, each of which has the normal of the last face that uses it.
class MeshPlatonicSolid : public MeshGenerator {
 public:
  static constexpr NodeType kType = NodeType::kMeshPlatonicSolid;

  explicit MeshPlatonicSolid(VERTEX_FORMAT format = VERTEX_FORMAT_DEFAULT);

  /// `type` is the number of sides: 4, 6, 8, 12 or 20; any other is taken as 4. `size` scales the solid.
  int set_build_params(int type, float size);

  bool _build_solid(int type, float size);

 private:
  static constexpr int kTetrahedron = 4;

  bool generate() override { return _build_solid(type_, size_); }

  int type_ = kTetrahedron;
  float size_ = 1;
};

}  // namespace tvc
