// A data library for the demo SDK (see qz::data_dylib_init). It holds the two meshes of the emblem that the
// co-branded fur demo draws: a ring with six lobes, and a figure of eight inside it.

#include <cmath>
#include <string_view>
#include <vector>

#include "core/math/vec.h"
#include "sdk/data_library/mesh_records.h"

namespace {

using tvc::vec3;

constexpr float kFullTurn = 2 * tvc::kPi;
constexpr std::uint32_t kSegments = 240;  ///< Along a tube.
constexpr std::uint32_t kSides = 24;      ///< Around it.

struct Mesh {
  std::vector<MeshVertexStruct> vertices;
  std::vector<MeshFaceStruct> faces;
};

/// A tube around a closed curve of the angle, which never runs along the z axis.
Mesh make_tube(vec3 (*curve)(float angle), float radius) {
  constexpr float kStep = 0.01f;
  Mesh mesh;
  for (std::uint32_t segment = 0; segment <= kSegments; ++segment) {
    const float u = static_cast<float>(segment) / kSegments;
    const float angle = u * kFullTurn;
    const vec3 along = (curve(angle + kStep) - curve(angle - kStep)).normalized();
    const vec3 outward = along.cross({0, 0, 1}).normalized();
    const vec3 up = outward.cross(along);
    for (std::uint32_t side = 0; side <= kSides; ++side) {
      const float v = static_cast<float>(side) / kSides;
      const vec3 normal = outward * std::cos(v * kFullTurn) + up * std::sin(v * kFullTurn);
      const vec3 position = curve(angle) + normal * radius;
      // Laid flat like the donut, since the fur test tips its meshes towards the camera.
      mesh.vertices.push_back({position.x, position.z, -position.y, normal.x, normal.z, -normal.y, u, v});
      if (segment == kSegments || side == kSides) continue;
      const std::uint32_t here = segment * (kSides + 1) + side, ahead = here + kSides + 1;
      mesh.faces.push_back({here, ahead, ahead + 1, 0});
      mesh.faces.push_back({here, ahead + 1, here + 1, 0});
    }
  }
  return mesh;
}

vec3 lobed_ring(float angle) {
  return vec3(std::cos(angle), std::sin(angle), 0) * (16.5f + 1.5f * std::cos(6 * angle));
}

vec3 figure_of_eight(float angle) { return {8.5f * std::cos(angle), 4 * std::sin(2 * angle), 2.5f * std::sin(angle)}; }

/// An empty mesh for an unknown name.
const Mesh& find_mesh(std::string_view name) {
  static const Mesh ring = make_tube(lobed_ring, 2), eight = make_tube(figure_of_eight, 1.6f), none;
  return name == "krv0_2019_smooth" ? ring : name == "krv1_2019_smooth" ? eight : none;
}

}  // namespace

extern "C" {

// This library has no plain buffers.
std::uint64_t data_get_buffer_size(const char*) { return 0; }
const void* data_get_buffer(const char*) { return nullptr; }

std::uint64_t mesh_get_num_vertices(const char* name) { return find_mesh(name).vertices.size(); }
std::uint64_t mesh_get_num_faces(const char* name) { return find_mesh(name).faces.size(); }
std::uint64_t mesh_get_vertices_size(const char* name) {
  return mesh_get_num_vertices(name) * sizeof(MeshVertexStruct);
}
std::uint64_t mesh_get_faces_size(const char* name) { return mesh_get_num_faces(name) * sizeof(MeshFaceStruct); }
const void* mesh_get_vertices(const char* name) { return find_mesh(name).vertices.data(); }
const void* mesh_get_faces(const char* name) { return find_mesh(name).faces.data(); }
}
