#pragma once

#include "core/mesh/generators/mesh_generator.h"

namespace tvc {

/// One triangle with a red, a green and a blue corner. Its normals are +z wherever the corners lie.
class MeshTriangle : public MeshGenerator {
 public:
  static constexpr NodeType kType = NodeType::kMeshTriangle;

  explicit MeshTriangle(VERTEX_FORMAT format = VERTEX_FORMAT_DEFAULT);

  /// The corners' w is ignored.
  int set_build_params(const vec4& first, const vec4& second, const vec4& third);

 private:
  bool generate() override;

  std::array<vec3, 3> corners_{vec3(-1, -1, 0), vec3(0, 1, 0), vec3(1, -1, 0)};
};

}  // namespace tvc
