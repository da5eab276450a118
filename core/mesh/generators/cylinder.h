#pragma once

#include "core/mesh/generators/mesh_generator.h"

namespace tvc {

/// An open tube around the origin. Seen from outside its faces run clockwise along the y axis and
/// counter-clockwise along the other two.
class MeshCylinder : public MeshGenerator {
 public:
  static constexpr NodeType kType = NodeType::kMeshCylinder;
  enum Axis { kAlongX, kAlongY, kAlongZ };

  explicit MeshCylinder(VERTEX_FORMAT format = VERTEX_FORMAT_DEFAULT);

  /// An unknown axis builds as z, a negative radius as 1, a negative height as 0, counts below 3 as 3.
  int set_build_params(int axis, float radius, float height, int stacks, int slices);

  bool _build_cylinder(int axis, float radius, float height, int stacks, int slices);

 private:
  bool generate() override { return _build_cylinder(axis_, radius_, height_, stacks_, slices_); }

  int axis_ = kAlongZ;
  float radius_ = 5;
  float height_ = 10;
  int stacks_ = 20;
  int slices_ = 20;
};

}  // namespace tvc
