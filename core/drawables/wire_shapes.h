#pragma once

// Outlines around the object's origin. A change of parameters shows at the next build or draw; the `update_`
// operations build at once.

#include "core/scene/geometry_object.h"
#include "core/scene/line_list.h"

namespace tvc {

class Line : public GeometryObject {
 public:
  static constexpr NodeType kType = NodeType::kLine;

  Line() { set_type(kType); }

  void set_start_position(float x, float y, float z) { change(ends_[0].position, {x, y, z, 1}); }
  void set_end_position(float x, float y, float z) { change(ends_[1].position, {x, y, z, 1}); }
  void set_start_color(float r, float g, float b, float a) { change(ends_[0].color, {r, g, b, a}); }
  void set_end_color(float r, float g, float b, float a) { change(ends_[1].color, {r, g, b, a}); }

 private:
  void generate() override { set_vertices(ends_, PRIMITIVE_LINES); }

  Vertex ends_[2] = {{.position = {-5, 0, 0, 1}, .color = kWhite}, {.position = {5, 0, 0, 1}, .color = kWhite}};
};

class Box : public GeometryObject {
 public:
  static constexpr NodeType kType = NodeType::kBox;

  Box() { set_type(kType); }

  void set_build_params(float width, float height, float depth, float r, float g, float b, float a);
  void update_size(float width, float height, float depth);
  /// Takes the size of the volume's absolute box, and moves to its centre.
  void update_size_from_bv(const BoundingVolume& volume);

 private:
  void generate() override;

  vec3 size_{1, 1, 1};
  vec4 color_ = kWhite;
};

class Circle : public GeometryObject {
 public:
  static constexpr NodeType kType = NodeType::kCircle;
  enum Plane { kPlaneYZ, kPlaneXY, kPlaneXZ };

  Circle() { set_type(kType); }

  /// Any other plane counts as XZ. At least 3 segments are drawn.
  void set_params(int plane, float radius, std::size_t segments, float r, float g, float b, float a);
  void update_radius(float radius);

 private:
  void generate() override;

  int plane_ = kPlaneXZ;
  float radius_ = 1;
  std::size_t segments_ = 32;
  vec4 color_ = kWhite;
};

/// A circle in each of the three planes.
class Sphere : public GeometryObject {
 public:
  static constexpr NodeType kType = NodeType::kSphere;

  Sphere() { set_type(kType); }

  void set_params(float radius, std::size_t segments, float r, float g, float b, float a);
  void update_radius(float radius);

 private:
  void generate() override;

  float radius_ = 1;
  std::size_t segments_ = 32;
  vec4 color_ = kWhite;
};

}  // namespace tvc
