#pragma once

#include "core/mesh/generators/mesh_generator.h"

namespace tvc {

/// A latitude and longitude sphere around the origin with its poles on the z axis.
class MeshSphere : public MeshGenerator {
 public:
  static constexpr NodeType kType = NodeType::kMeshSphere;

  explicit MeshSphere(VERTEX_FORMAT format = VERTEX_FORMAT_DEFAULT);

  /// At least 3 slices and 2 stacks are built.
  int set_build_params(float radius, int slices, int stacks);

  float get_radius() const { return radius_; }
  int get_slices() const { return slices_; }
  int get_stacks() const { return stacks_; }

  bool _build_sphere(float radius, int slices, int stacks);

 private:
  bool generate() override { return _build_sphere(radius_, slices_, stacks_); }

  float radius_ = 4;
  int slices_ = 20;
  int stacks_ = 20;
};

/// A subdivided icosahedron around the origin: 20 × 4^level triangles. Its vertices are black.
class MeshIcoSphere : public MeshGenerator {
 public:
  static constexpr NodeType kType = NodeType::kMeshIcoSphere;

  explicit MeshIcoSphere(VERTEX_FORMAT format = VERTEX_FORMAT_DEFAULT);

  /// A negative level builds as 0; one above 10 fails the build.
  int set_build_params(float radius, int recursion_level);

  float get_radius() const { return radius_; }
  int get_recursion_level() const { return level_; }

  /// Shares the corners among triangles and projects the texture along z.
  bool _build_icosphere_v1(float radius, int level);
  /// Gives each triangle its own vertices and wraps the texture around y. This is what `build` makes.
  bool _build_icosphere_v2(float radius, int level);

 private:
  bool generate() override { return _build_icosphere_v2(radius_, level_); }

  float radius_ = 4;
  int level_ = 1;
};

}  // namespace tvc
