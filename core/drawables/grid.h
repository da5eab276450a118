#pragma once

#include "core/scene/geometry_object.h"

namespace tvc {

/// A reference grid in the XZ plane around the origin. Its main lines are the border and the two axes.
class Grid : public GeometryObject {
 public:
  static constexpr NodeType kType = NodeType::kGrid;

  Grid() { set_type(kType); }

  void set_size(float width, float depth) { change(size_, {width, depth}); }
  /// At least 1 along each axis.
  void set_num_subdiv(int x, int z);
  void set_lines_color(float r, float g, float b, float a) { change(lines_color_, {r, g, b, a}); }
  void set_main_lines_color(float r, float g, float b, float a) { change(border_color_, {r, g, b, a}); }
  void set_main_x_axis_color(float r, float g, float b, float a) { change(x_axis_color_, {r, g, b, a}); }
  void set_main_z_axis_color(float r, float g, float b, float a) { change(z_axis_color_, {r, g, b, a}); }
  void set_display_lines_options(bool main_lines, bool other_lines);

 private:
  void generate() override;

  vec2 size_{20, 20};
  int divisions_x_ = 20;
  int divisions_z_ = 20;
  vec4 lines_color_{0.4f, 0.4f, 0.4f, 1};
  vec4 border_color_{0.7f, 0.7f, 0.7f, 1};
  vec4 x_axis_color_{1, 0, 0, 1};
  vec4 z_axis_color_{0, 0, 1, 1};
  bool main_lines_ = true;
  bool other_lines_ = true;
};

}  // namespace tvc
