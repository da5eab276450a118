#pragma once

#include <vector>

#include "core/mesh/generators/mesh_generator.h"

namespace tvc {

struct RibbonPoint {
  vec4 position;
  vec4 color;
};

/// A flat band along a path, two vertices to a point. It has no normals, and its faces are drawn as a strip.
class MeshRibbon : public MeshGenerator {
 public:
  static constexpr NodeType kType = NodeType::kMeshRibbon;

  explicit MeshRibbon(VERTEX_FORMAT format = VERTEX_FORMAT_DEFAULT);

  /// Extends the path, marks the ribbon for rebuild and returns the number of points.
  size_t add_point(const vec4& position, const vec4& color);
  /// Empties the path and keeps the geometry.
  int clear_points_list();
  /// Empties the path and frees the geometry.
  int clear_all();

  /// The band's full width. Like the cross vector, it does not mark the ribbon for rebuild.
  void set_thickness(float thickness) { ribbon_.thickness = thickness; }
  float get_thickness() const { return ribbon_.thickness; }
  /// The band spreads along the cross product of the path's direction with this vector.
  void set_cross_vector(const vec4& vector) { ribbon_.cross_vector = vector; }
  const vec4& get_cross_vector() const { return ribbon_.cross_vector; }

  /// With fewer than two points these give false and keep the old geometry.
  bool build_ribbon() { return build_ribbon_v2(); }
  /// A white band without mitres.
  bool build_ribbon_v1();
  /// A band in the points' colours, with joints that are mitred for a path in the xy plane.
  bool build_ribbon_v2();

  int _cleanup(Renderer* renderer) override;

 private:
  struct MeshRibbonData {
    std::vector<RibbonPoint> points;
    float thickness = 2;
    vec4 cross_vector{0, 1, 0, 0};
  };

  bool generate() override { return build_ribbon(); }
  vec3 direction(size_t segment) const;
  vec3 sideways(size_t segment) const;
  void write_pair(size_t point, const vec3& offset);

  MeshRibbonData ribbon_;
};

}  // namespace tvc
