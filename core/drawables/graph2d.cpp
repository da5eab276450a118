#include "core/drawables/graph2d.h"

namespace tvc {

Curve* Graph2d::create_curve(std::size_t num_points) {
  const Ref<Curve> curve = make_ref<Curve>();
  if (!curve->initialize(num_points, LINE_RENDER_STRIP)) return nullptr;
  add_child(curve.get());
  return curve.get();
}

void Graph2d::set_curve_color(std::size_t index, float r, float g, float b, float a) {
  if (Curve* curve = get_curve(index)) curve->set_vertices_color(vec4(r, g, b, a));
}

void Graph2d::draw_curve(Renderer* renderer, std::size_t index) {
  if (Curve* curve = get_curve(index)) curve->render(renderer);
}

void Graph2d::set_axis(Axis axis, vec4 Vertex::*part, const vec4& from, const vec4& to) {
  change(axes_[axis].*part, from);
  change(axes_[axis + 1].*part, to);
}

}  // namespace tvc
