#include <new>

#include "core/mesh/mesh.h"
#include "core/runtime/log.h"

namespace tvc {
namespace {

/// A vertex's index inside a meshlet takes one byte, of which this value says that it is not in the meshlet.
constexpr uint8_t kAbsent = 255;
constexpr unsigned kCorners = 3;

std::vector<Meshlet> split_into_meshlets(const MeshData& record, unsigned max_vertices, unsigned max_indices) {
  std::vector<Meshlet> meshlets(1);
  std::vector<uint8_t> local(record.get_num_vertices(), kAbsent);
  for (size_t face = 0; face < record.get_num_triangles(); ++face) {
    const auto [a, b, c] = *record.get_face_indices(face);
    const unsigned added = (local[a] == kAbsent) + (local[b] == kAbsent) + (local[c] == kAbsent);
    if (meshlets.back().vertices.size() + added > max_vertices ||
        meshlets.back().indices.size() + kCorners > max_indices) {
      for (const unsigned vertex : meshlets.back().vertices) local[vertex] = kAbsent;
      meshlets.emplace_back();
    }
    Meshlet& meshlet = meshlets.back();
    for (const unsigned vertex : {a, b, c}) {
      if (local[vertex] == kAbsent) {
        local[vertex] = meshlet.vertices.size();
        meshlet.vertices.push_back(vertex);
      }
      meshlet.indices.push_back(local[vertex]);
    }
  }
  return meshlets;
}

}  // namespace

int Mesh::generate_meshlets(unsigned max_vertices, unsigned max_indices) {
  if (meshlet_get_count() > 0) return 1;
  if (max_vertices < kCorners || max_vertices > kAbsent || max_indices < kCorners) return 0;
  if (!data().has_valid_triangles()) return 0;
  try {
    data().meshlets = split_into_meshlets(data(), max_vertices, max_indices);
    return 1;
  } catch (const std::bad_alloc&) {
    tracef_error("Mesh %s - meshlets memory allocation failed.", get_name());
    return 0;
  }
}

size_t Mesh::meshlet_get_vertex_count(size_t meshlet) const {
  return meshlet < meshlet_get_count() ? data().meshlets[meshlet].vertices.size() : 0;
}

size_t Mesh::meshlet_get_index_count(size_t meshlet) const {
  return meshlet < meshlet_get_count() ? data().meshlets[meshlet].indices.size() : 0;
}

unsigned Mesh::meshlet_get_vertex(size_t meshlet, size_t entry) const {
  return entry < meshlet_get_vertex_count(meshlet) ? data().meshlets[meshlet].vertices[entry] : 0;
}

unsigned Mesh::meshlet_get_index(size_t meshlet, size_t entry) const {
  return entry < meshlet_get_index_count(meshlet) ? data().meshlets[meshlet].indices[entry] : 0;
}

}  // namespace tvc
