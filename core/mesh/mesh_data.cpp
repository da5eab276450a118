#include "core/mesh/mesh_data.h"

#include <algorithm>

namespace tvc {
namespace {

template <class T>
void reorder(std::span<T> items, std::span<const std::uint32_t> order) {
  if (items.empty()) return;
  const std::vector<T> before(items.begin(), items.end());
  std::ranges::transform(order, items.begin(), [&](std::uint32_t i) { return before[i]; });
}

}  // namespace

bool MeshData::has_valid_triangles() const {
  for (std::size_t i = 0; i < get_num_triangles(); ++i) {
    const auto [a, b, c] = *get_face_indices(i);
    if (std::max({a, b, c}) >= get_num_vertices()) return false;
  }
  return get_num_triangles() > 0;
}

void MeshData::set_triangles(std::span<const FaceU32> faces) {
  for (std::size_t i = 0; i < faces.size(); ++i) set_face_indices(i, faces[i].a, faces[i].b, faces[i].c);
}

void MeshData::number_triangles_in_order() {
  for (std::size_t i = 0; i < get_num_triangles(); ++i) set_face_indices(i, 3 * i, 3 * i + 1, 3 * i + 2);
}

void MeshData::reorder_triangles(std::span<const std::uint32_t> order) {
  reorder(get_faces_u16(), order);
  reorder(get_faces_u32(), order);
  reorder(get_face_normals(), order);
  reorder(get_face_materials(), order);
  ib_update_faces_list_set_state(true);
}

}  // namespace tvc
