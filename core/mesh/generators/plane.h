#pragma once

#include "core/mesh/generators/mesh_generator.h"

namespace tvc {

/// A grid around the origin in the xz plane that faces +y, optionally turned.
class MeshPlane : public MeshGenerator {
 public:
  static constexpr NodeType kType = NodeType::kMeshPlane;

  explicit MeshPlane(VERTEX_FORMAT format = VERTEX_FORMAT_DEFAULT);

  /// `width` lies along x and `height` along z; segment counts below 1 build as 1. The angles stay.
  int set_build_params(float width, float height, int wsegs, int hsegs);
  /// The same with Euler angles in degrees.
  int set_build_params_v2(float width, float height, int wsegs, int hsegs, float x, float y, float z);
  /// Moves the existing vertices to a new size.
  int update_size(float width, float height);

  float get_width() const { return width_; }
  float get_height() const { return height_; }
  int get_wsegs() const { return wsegs_; }
  int get_hsegs() const { return hsegs_; }

 private:
  bool generate() override;
  void write_positions_and_normals();

  float width_ = 10;
  float height_ = 10;
  int wsegs_ = 4;
  int hsegs_ = 4;
  vec3 angles_;
  QuadGrid grid_;  ///< Of the existing vertices.
};

}  // namespace tvc
