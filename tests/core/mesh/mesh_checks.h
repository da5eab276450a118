#pragma once

#include <gmock/gmock.h>

#include <array>
#include <vector>

#include "core/mesh/mesh.h"

namespace test {

using Corners = std::array<unsigned, 3>;
using Faces = std::vector<Corners>;

inline testing::AssertionResult near(const tvc::vec4& a, const tvc::vec4& b, float tolerance = 1e-4f) {
  if (a.get_vec3().is_equal(b.get_vec3(), tolerance) && std::abs(a.w - b.w) <= tolerance)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") is not (" << b.x
                                     << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

/// The first `count` triangles, or all.
inline Faces faces_of(const tvc::Mesh& mesh, size_t count = SIZE_MAX) {
  Faces faces(std::min(count, mesh.data().get_num_triangles()));
  for (size_t i = 0; i < faces.size(); ++i) mesh.get_face_indexes(i, &faces[i][0], &faces[i][1], &faces[i][2]);
  return faces;
}

inline void fill(tvc::Mesh& mesh, const std::vector<tvc::vec3>& positions, const Faces& faces) {
  ASSERT_TRUE(mesh.alloc_geometry(positions.size(), faces.size()));
  for (size_t i = 0; i < positions.size(); ++i) mesh.set_vertex_position(i, positions[i]);
  for (size_t i = 0; i < faces.size(); ++i) mesh.set_face_indexes(i, faces[i][0], faces[i][1], faces[i][2]);
}

inline void use_separate_arrays(tvc::Mesh& mesh) { mesh.data().get_alloc_params_ptr()->separate_arrays = true; }

}  // namespace test
