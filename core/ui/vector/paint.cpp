#include "core/ui/vector/paint.h"

#include <algorithm>

namespace tvc::nvg {

Paint Paint::solid(const vec4& color) {
  Paint paint;
  paint.inner = paint.outer = color;
  return paint;
}

Paint Paint::linear(vec2 start, vec2 end, const vec4& start_color, const vec4& end_color) {
  const vec2 axis = start == end ? vec2(0, 1) : end - start;
  Paint paint = solid(start_color);
  paint.outer = end_color;
  paint.to_gradient = Transform{axis, {-axis.y, axis.x}, start}.inverse();
  return paint;
}

Paint Paint::box(const Box& box, float radius, float feather, const vec4& inner, const vec4& outer) {
  const vec2 half_size(std::abs(box.width) / 2, std::abs(box.height) / 2);
  return {.inner = inner,
          .outer = outer,
          .to_gradient = Transform::translation(box.centre() * -1),
          .is_linear = false,
          .half_size = half_size,
          .radius = bounded(radius, 0, std::min(half_size.x, half_size.y)),
          .feather = std::max(1.0f, feather)};
}

Paint Paint::radial(vec2 centre, float inner_radius, float outer_radius, const vec4& inner, const vec4& outer) {
  const float middle = (inner_radius + outer_radius) / 2;
  return box(Box{centre.x, centre.y}.grown(middle), middle, outer_radius - inner_radius, inner, outer);
}

}  // namespace tvc::nvg
