#pragma once

#include "core/mesh/generators/mesh_generator.h"

namespace tvc {

/// A torus around the y axis.
class MeshTorus : public MeshGenerator {
 public:
  static constexpr NodeType kType = NodeType::kMeshTorus;

  explicit MeshTorus(VERTEX_FORMAT format = VERTEX_FORMAT_DEFAULT);

  /// `radius` reaches the outermost point. `slices` divides both the tube and the ring; below 1 the build fails.
  int set_build_params(float radius, float tube_radius, int slices);

  float get_radius() const { return radius_; }
  float get_tube_radius() const { return tube_radius_; }
  int get_slices() const { return slices_; }

  bool _build_torus(float radius, float tube_radius, int slices);

 private:
  bool generate() override { return _build_torus(radius_, tube_radius_, slices_); }

  float radius_ = 5;
  float tube_radius_ = 2;
  int slices_ = 20;
};

/// A tube of swelling thickness along a (p, q) torus knot, as one triangle strip in a plain index list. Its
/// vertices are black.
class MeshPQTorus : public MeshGenerator {
 public:
  static constexpr NodeType kType = NodeType::kMeshPQTorus;

  explicit MeshPQTorus(VERTEX_FORMAT format = VERTEX_FORMAT_DEFAULT);

  /// `segments` run along the knot and `sides` around the tube; below 1 the build fails. The thickness swells
  /// `swell_frequency` times by the fraction `swell_amount`, starting at `swell_phase` radians. The curve turns
  /// `p` times around y and rises and falls `q` times.
  int set_build_params(int segments, int sides, float knot_scale, float tube_radius, float swell_frequency,
                       float swell_phase, float swell_amount, float u_repeat, float v_repeat, float p, float q);

  bool _build_pqtorus();

 private:
  struct Params {
    int segments = 256;
    int sides = 16;
    float knot_scale = 1.5993347f;
    float tube_radius = 0.2f;
    float swell_frequency = 12;
    float swell_phase = 6;
    float swell_amount = 0.5f;
    float u_repeat = 4;
    float v_repeat = 64;
    float p = 2;
    float q = 5;
  };

  bool generate() override { return _build_pqtorus(); }
  vec3 curve_point(int segment) const;
  void write_ring(const QuadGrid& grid, int ring);

  Params params_;
};

}  // namespace tvc
