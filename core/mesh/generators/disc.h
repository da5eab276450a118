#pragma once

#include "core/mesh/generators/mesh_generator.h"

namespace tvc {

/// A flat ring in the xz plane; the texture spans each slice once. Its normals are +y, from where its faces run
/// clockwise.
class MeshDisc : public MeshGenerator {
 public:
  static constexpr NodeType kType = NodeType::kMeshDisc;

  explicit MeshDisc(VERTEX_FORMAT format = VERTEX_FORMAT_DEFAULT);

  /// `radius` is the outer one. At least 4 slices are built.
  int set_build_params(float radius, float ring_width, int slices);

  bool _build_disc(float radius, float ring_width, int slices);

 private:
  bool generate() override { return _build_disc(radius_, ring_width_, slices_); }

  float radius_ = 10;
  float ring_width_ = 5;
  int slices_ = 20;
};

/// A flat ellipse, or a sector of one, in the xz plane that faces +y. The texture coordinates follow the spoke
/// alone and run from -0.5 to 1.5.
class MeshEllipse : public MeshGenerator {
 public:
  static constexpr NodeType kType = NodeType::kMeshEllipse;

  explicit MeshEllipse(VERTEX_FORMAT format = VERTEX_FORMAT_DEFAULT);

  /// `angle` is in degrees, from +x towards +z. At least 3 slices and 1 ring are built.
  int set_build_params(float radius_x, float radius_z, int slices, int rings, float angle);

  bool _build_ellipse(float radius_x, float radius_z, int slices, int rings, float angle);

 private:
  bool generate() override { return _build_ellipse(radius_x_, radius_z_, slices_, rings_, angle_); }

  float radius_x_ = 4;
  float radius_z_ = 4;
  int slices_ = 10;
  int rings_ = 2;
  float angle_ = 360;
};

}  // namespace tvc
