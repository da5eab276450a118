#pragma once

#include "core/scene/geometry_object.h"

namespace tvc {

using PolylineData = GeometryCore;

/// Coloured vertices drawn as lines.
class Polyline : public GeometryObject {
 public:
  static constexpr NodeType kType = NodeType::kPolyline;

  Polyline() { set_type(kType); }

  /// Replaces the vertices by `count` white ones at the origin. A mode that is no `LINE_RENDER_MODE` gives separate
  /// lines. 0 for a count of 0 or without memory.
  int initialize(std::size_t count, int mode);
  PolylineData* get_polyline_data() { return &geometry(); }

  /// Copy `count` groups of four floats into the vertices from `first` on, as far as those go. 0 for null.
  int set_vertices_position(const float* values, std::size_t first, std::size_t count);
  int set_vertices_color(const float* values, std::size_t first, std::size_t count);
  using GeometryObject::set_vertices_color;

  /// How many vertices at the start, and at the end, are not drawn.
  void set_vertex_start_offset(int offset);
  void set_vertex_end_offset(int offset);

  // --- A wide line: a strip with adjacency that grows point by point, for a geometry shader to turn into quads. The
  // width is the first texture coordinate of each vertex, and also the line width while it is drawn.

  int wideline_initialize(Renderer* renderer, std::size_t max_points, float width);
  void wideline_reset_points();
  /// Returns the index of the last vertex written. -1 for the first point, which draws nothing yet, for a point that
  /// does not fit, and for a polyline that is no wide line.
  int wideline_add_point(const vec4& position, const vec4& color);
  void wideline_set_line_width(float width);

  void render_geometry_draw(Renderer* renderer) override;

 private:
  void apply_offsets();

  int start_offset_ = 0;
  int end_offset_ = 0;
  bool wide_ = false;
  float width_ = 1;
  std::size_t num_points_ = 0;
};

}  // namespace tvc
