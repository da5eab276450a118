#pragma once

#include <vector>

#include "core/math/vec.h"
#include "core/render/vertex.h"

namespace tvc {

/// Triangles apart from any mesh. A shape that cannot be made has no faces.
struct Shape {
  std::vector<vec3> points;
  std::vector<FaceU32> faces;      ///< Counter-clockwise seen from outside.
  std::vector<vec3> normals = {};  ///< One for each point, or none.
  std::vector<vec2> uvs = {};      ///< One for each point, or none.
};

/// The same triangles, each with three points of its own that carry its normal.
Shape faceted(const Shape& shape);

/// The solid with 4, 6, 8, 12 or 20 sides around the origin, with shared corners. The cube spans -1 to 1.
Shape platonic_solid(int sides);

/// The point of the unit sphere at the fraction `u` of a turn around z and `v` of the way from +z to -z.
vec3 sphere_point(float u, float v);

/// The unit sphere, with normals and texture coordinates like the two surfaces below. Each of the three is a
/// grid of (slices + 1) × (stacks + 1) points and needs at least 3 of both.
Shape parametric_sphere(int slices, int stacks);
/// A tube along a trefoil knot inside the unit sphere; the slices go around the tube.
Shape trefoil_knot(int slices, int stacks);
/// A Klein bottle that stands along y, about two units high.
Shape klein_bottle(int slices, int stacks);

/// An icosphere of radius 1, dented by noise that depends on `seed` alone.
Shape rock(int seed, int subdivisions);

}  // namespace tvc
