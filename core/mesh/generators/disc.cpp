#include "core/mesh/generators/disc.h"

#include <algorithm>

namespace tvc {
namespace {

/// The direction in the xz plane at an angle from +x towards +z.
vec3 spoke_at(float degrees) {
  return {std::cos(degrees * kRadiansPerDegree), 0, std::sin(degrees * kRadiansPerDegree)};
}

}  // namespace

MeshDisc::MeshDisc(VERTEX_FORMAT format) : MeshGenerator(format, kType) {}

int MeshDisc::set_build_params(float radius, float ring_width, int slices) {
  radius_ = radius;
  ring_width_ = ring_width;
  slices_ = slices;
  return mark_for_rebuild();
}

bool MeshDisc::_build_disc(float radius, float ring_width, int slices) {
  // u goes across the slice, and v from the outer edge to the inner one.
  constexpr vec2 kSliceCorners[] = {{0, 1}, {0, 0}, {1, 1}, {0, 0}, {1, 0}, {1, 1}};
  slices = std::max(slices, 4);
  if (!alloc_unshared_triangles(2 * size_t(slices))) return false;
  size_t i = 0;
  for (int slice = 0; slice < slices; ++slice) {
    for (const auto& [u, v] : kSliceCorners) {
      write_vertex(i++, spoke_at((slice + u) * 360 / slices) * (radius - v * ring_width), kAxisY, u, v);
    }
  }
  return true;
}

MeshEllipse::MeshEllipse(VERTEX_FORMAT format) : MeshGenerator(format, kType) {}

int MeshEllipse::set_build_params(float radius_x, float radius_z, int slices, int rings, float angle) {
  radius_x_ = radius_x;
  radius_z_ = radius_z;
  slices_ = slices;
  rings_ = rings;
  angle_ = angle;
  return mark_for_rebuild();
}

bool MeshEllipse::_build_ellipse(float radius_x, float radius_z, int slices, int rings, float angle) {
  const size_t num_slices = std::max(slices, 3), num_rings = std::max(rings, 1);
  if (!alloc_geometry(num_rings * (num_slices + 1) + 1, (2 * num_rings - 1) * num_slices)) return false;

  write_vertex(0, {}, kAxisY, 0.5f, 0.5f);
  for (size_t spoke = 0; spoke <= num_slices; ++spoke) {
    const vec3 direction = spoke_at(angle * spoke / num_slices);
    const vec3 rim = direction * vec3(radius_x, 0, radius_z);
    for (size_t ring = 1; ring <= num_rings; ++ring) {
      write_vertex(spoke * num_rings + ring, rim * (float(ring) / num_rings), kAxisY, 0.5f + direction.x,
                   0.5f + direction.z);
    }
  }

  size_t face = 0;
  for (size_t slice = 0; slice < num_slices; ++slice) {
    const size_t here = slice * num_rings, next = here + num_rings;
    data().set_face_indices(face++, 0, next + 1, here + 1);
    for (size_t ring = 1; ring < num_rings; ++ring) {
      data().set_face_indices(face++, here + ring, next + ring, next + ring + 1);
      data().set_face_indices(face++, here + ring, next + ring + 1, here + ring + 1);
    }
  }
  return true;
}

}  // namespace tvc
