#pragma once

#include <vector>

#include "core/render/vertex.h"

namespace tvc {

inline constexpr vec4 kWhite{1, 1, 1, 1};

/// Collects the vertices of separate lines, two for each.
struct LineList {
  /// Grids are cut to this many divisions along each axis.
  static constexpr int kMaxDivisions = 1 << 16;

  void add(const vec3& from, const vec3& to, const vec4& color);
  /// The X, Y and Z axes from the origin, in red, green and blue.
  void add_axes(const vec3& lengths);
  /// The lines of a grid in the XZ plane around the origin. It has at least one division.
  void add_grid(float size_x, float size_z, int divisions_x, int divisions_z, const vec4& color,
                bool with_edges = true);

  std::vector<Vertex> vertices;
};

}  // namespace tvc
