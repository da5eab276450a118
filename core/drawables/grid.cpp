#include "core/drawables/grid.h"

#include "core/scene/line_list.h"

namespace tvc {

void Grid::set_num_subdiv(int x, int z) {
  change(divisions_x_, x);
  change(divisions_z_, z);
}

void Grid::set_display_lines_options(bool main_lines, bool other_lines) {
  change(main_lines_, main_lines);
  change(other_lines_, other_lines);
}

void Grid::generate() {
  LineList lines;
  if (main_lines_) {
    lines.add(kAxisX * (-size_.x / 2), kAxisX * (size_.x / 2), x_axis_color_);
    lines.add(kAxisZ * (-size_.y / 2), kAxisZ * (size_.y / 2), z_axis_color_);
    lines.add_grid(size_.x, size_.y, 1, 1, border_color_);
  }
  if (other_lines_) {
    // A line that lies on a main line is left out, or the depth test would decide which colour shows.
    LineList others;
    others.add_grid(size_.x, size_.y, divisions_x_, divisions_z_, lines_color_, !main_lines_);
    for (std::size_t i = 0; i < others.vertices.size(); i += 2) {
      const vec3 from = others.vertices[i].position.get_vec3();
      const vec3 to = others.vertices[i + 1].position.get_vec3();
      const bool on_axis = from == -to;
      if (!main_lines_ || !on_axis) lines.add(from, to, lines_color_);
    }
  }
  set_vertices(lines.vertices, PRIMITIVE_LINES);
}

}  // namespace tvc
