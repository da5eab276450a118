#pragma once

#include "core/ui/vector/geometry.h"

namespace tvc::nvg {

/// A colour from channels of 0 to 255.
constexpr vec4 rgba8(float r, float g, float b, float a) { return vec4(r, g, b, a) * (1 / 255.0f); }

/// What colour each point gets: a blend from `inner` to `outer`, neither of them premultiplied.
struct Paint {
  static Paint solid(const vec4& color);
  static Paint linear(vec2 start, vec2 end, const vec4& start_color, const vec4& end_color);
  /// The blend is `feather` wide and centred on the outline of a rounded box.
  static Paint box(const Box& box, float radius, float feather, const vec4& inner, const vec4& outer);
  static Paint radial(vec2 centre, float inner_radius, float outer_radius, const vec4& inner, const vec4& outer);

  bool operator==(const Paint&) const = default;

  vec4 inner, outer;
  /// Takes a point to the gradient's space, where a linear blend runs from x = 0 to 1 and a box is centred.
  Transform to_gradient;
  bool is_linear = true;
  vec2 half_size;
  float radius = 0;
  float feather = 1;
};

}  // namespace tvc::nvg
