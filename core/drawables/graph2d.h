#pragma once

#include "core/drawables/polyline.h"
#include "core/math/viewport.h"
#include "core/scene/line_list.h"

namespace tvc {

/// A line strip in a graph's space. Its points start at the origin, where they draw nothing.
class Curve : public Polyline {
 public:
  static constexpr NodeType kType = NodeType::kCurve;

  Curve() { set_type(kType); }

  std::size_t get_num_points() const { return geometry().get_num_vertices(); }
};

/// Two axes, with curves as children.
class Graph2d : public GeometryObject {
 public:
  static constexpr NodeType kType = NodeType::kGraph2d;

  Graph2d() { set_type(kType); }

  /// Null for a count of 0 or without memory.
  Curve* create_curve(std::size_t num_points);
  /// Null past the end, where the two below do nothing.
  Curve* get_curve(std::size_t index) const { return node_cast<Curve>(get_child(index)); }
  void set_curve_color(std::size_t index, float r, float g, float b, float a);
  void draw_curve(Renderer* renderer, std::size_t index);

  /// Kept for whoever lays the graph out; drawing uses the camera that is bound.
  void set_viewport(int x, int y, int width, int height) { viewport_.set(x, y, width, height); }
  const Viewport& get_viewport() const { return viewport_; }

  void set_x_axis_positions(const vec4& from, const vec4& to) { set_axis(kXAxis, &Vertex::position, from, to); }
  void set_y_axis_positions(const vec4& from, const vec4& to) { set_axis(kYAxis, &Vertex::position, from, to); }
  void set_x_axis_color(const vec4& from, const vec4& to) { set_axis(kXAxis, &Vertex::color, from, to); }
  void set_y_axis_color(const vec4& from, const vec4& to) { set_axis(kYAxis, &Vertex::color, from, to); }

 private:
  /// Where each axis starts in `axes_`.
  enum Axis { kXAxis = 0, kYAxis = 2 };

  void set_axis(Axis axis, vec4 Vertex::*part, const vec4& from, const vec4& to);
  void generate() override { set_vertices(axes_, PRIMITIVE_LINES); }

  Vertex axes_[4] = {{.color = kWhite},
                     {.position = kAxisX, .color = kWhite},
                     {.color = kWhite},
                     {.position = kAxisY, .color = kWhite}};
  Viewport viewport_;
};

}  // namespace tvc
