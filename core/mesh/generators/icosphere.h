#pragma once

#include "core/mesh/generators/shape.h"

namespace tvc {

inline constexpr int kMaxIcosphereLevel = 10;

/// The icosahedron on the unit sphere with every triangle split in four `level` times. Neighbouring triangles do
/// not share their midpoints. A negative level is taken as 0; one above the limit gives no shape.
Shape icosphere(int level);

/// Appends the point of the unit sphere in direction (x, y, z).
void icosphere_add_vertex(std::vector<vec3>& points, float x, float y, float z);
/// Appends the point of the unit sphere half-way between two others and returns its index.
uint32_t icosphere_get_middle_point(std::vector<vec3>& points, uint32_t i, uint32_t j);
void icosphere_add_face_v1(std::vector<FaceU32>& faces, uint32_t a, uint32_t b, uint32_t c);
/// Appends copies of three `source` points to `target`, and the face that they make.
void icosphere_add_face_v2(std::vector<FaceU32>& faces, const std::vector<vec3>& source, std::vector<vec3>& target,
                           uint32_t a, uint32_t b, uint32_t c);

}  // namespace tvc
