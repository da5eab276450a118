#include <algorithm>

#include "core/mesh/coincident_points.h"
#include "core/mesh/mesh.h"
#include "core/mesh/triangle_normal.h"

namespace tvc {
namespace {

/// Replaces each position by `move(position)`; false when there are none.
template <class Move>
bool move_vertices(MeshData& record, Move move) {
  for (size_t i = 0; i < record.get_num_vertices(); ++i) record.set_position(i, move(record.get_position(i)));
  return record.get_num_vertices() > 0;
}

/// Stores the normal of each triangle, and calls `visit(vertex, normal)` for its corners.
template <class Visit>
void compute_triangle_normals(MeshData& record, Visit visit) {
  const uint32_t last = record.get_num_vertices() - 1;
  const std::span<vec4> normals = record.get_face_normals();
  for (size_t i = 0; i < normals.size(); ++i) {
    const FaceU32 face = *record.get_face_indices(i);
    const uint32_t a = std::min(face.a, last), b = std::min(face.b, last), c = std::min(face.c, last);
    const vec3 normal = triangle_normal(record.get_position(a), record.get_position(b), record.get_position(c));
    normals[i] = {normal, 0};
    for (const uint32_t vertex : {a, b, c}) visit(vertex, normal);
  }
}

}  // namespace

void Mesh::translate_vertices_position(const vec4& offset, Node*) {
  if (move_vertices(data(), [&](const vec3& p) { return p + offset.get_vec3(); })) {
    Object::translate_vertices_position(offset, this);
  }
}

void Mesh::translate_vertices_position(const vec3& offset, Node* start) {
  translate_vertices_position(vec4(offset), start);
}

void Mesh::scale_vertices_position(const vec4& factors, Node*) {
  if (move_vertices(data(), [&](const vec3& p) { return p * factors.get_vec3(); })) {
    Object::scale_vertices_position(factors, this);
  }
}

void Mesh::rotate_vertices_position(const quat& rotation, Node*) {
  if (move_vertices(data(), [&](const vec3& p) { return rotation * p; })) {
    Object::rotate_vertices_position(rotation, this);
  }
}

void Mesh::rotate_vertices_position(float x, float y, float z, Node* start) {
  rotate_vertices_position(quat().from_euler(x, y, z), start);
}

void Mesh::set_vertices_color(const vec4& color, Node*) {
  for (size_t i = 0, count = get_num_vertices(); i < count; ++i) record_->set_color(i, color);
}

void Mesh::flip_faces(Node* start) {
  for (FaceU16& face : data().get_faces_u16()) std::swap(face.a, face.c);
  for (FaceU32& face : data().get_faces_u32()) std::swap(face.a, face.c);
  data().ib_update_faces_list_set_state(true);
  Object::flip_faces(start);
}

void Mesh::flip_vertex_normals(Node*) {
  const size_t count = get_num_vertices();
  for (size_t i = 0; i < count; ++i) record_->set_normal(i, -record_->get_normal_vec3(i));
  if (count > 0) Object::flip_vertex_normals(this);
}

int Mesh::compute_faces_normal(Node*) {
  MeshData& record = data();
  if (record.has_index_list()) return 0;
  if (record.get_num_faces() == 0) {
    if (record.get_num_vertices() % 3 != 0 || !alloc_face_data(record.get_num_vertices() / 3, false)) return 0;
    record.number_triangles_in_order();
  }
  compute_triangle_normals(record, [&](uint32_t vertex, const vec3& normal) { record.set_normal(vertex, normal); });
  return Object::compute_faces_normal(this);
}

int Mesh::compute_vertices_normal(Node*) {
  MeshData& record = data();
  if (record.get_num_vertices() == 0 || record.get_num_triangles() == 0) return 0;
  std::vector<std::optional<vec3>> sums(record.get_num_vertices());
  compute_triangle_normals(
      record, [&](uint32_t vertex, const vec3& normal) { sums[vertex] = sums[vertex].value_or(vec3()) + normal; });
  for (size_t i = 0; i < sums.size(); ++i) {
    if (sums[i]) record.set_normal(i, sums[i]->normalized());
  }
  return Object::compute_vertices_normal(this);
}

int Mesh::average_vertices_normal(float threshold, Node*) {
  MeshData& record = data();
  if (record.get_num_vertices() == 0 || record.get_num_faces() == 0) return 0;
  // The members of a group lie anywhere in the vertices, so they are read from and written to packed copies, which
  // stay in the cache far longer than whole vertices do.
  const size_t count = record.get_num_vertices();
  std::vector<vec3> positions(count), normals(count);
  for (size_t i = 0; i < count; ++i) {
    positions[i] = record.get_position(i);
    normals[i] = record.get_normal_vec3(i);
  }
  std::vector<bool> averaged(count);
  for_each_coincident_group(positions, threshold, [&](std::span<const uint32_t> group) {
    vec3 mean;
    for (const uint32_t vertex : group) mean += normals[vertex];
    mean.normalize();
    for (const uint32_t vertex : group) {
      normals[vertex] = mean;
      averaged[vertex] = true;
    }
  });
  for (size_t i = 0; i < count; ++i) {
    if (averaged[i]) record.set_normal(i, normals[i]);
  }
  return Object::average_vertices_normal(threshold, this);
}

void Mesh::_bounding_volume_compute() {
  const MeshData& record = read_data();
  const size_t count = record.get_num_vertices();
  if (count == 0) return;
  vec3 low = record.get_position(0), high = low;
  for (size_t i = 1; i < count; ++i) {
    const vec3 position = record.get_position(i);
    low = min_of(low, position);
    high = max_of(high, position);
  }
  const vec3 center = low + (high - low) / 2;
  float radius_squared = 0;
  for (size_t i = 0; i < count; ++i) {
    const vec3 offset = record.get_position(i) - center;
    radius_squared = std::max(radius_squared, offset.dot(offset));
  }
  bounding_volume_set_sphere_radius(std::sqrt(radius_squared));
  bounding_volume_set_aabb_min(low);
  bounding_volume_set_aabb_max(high);
}

int Mesh::do_linear_tweening(Mesh* a, Mesh* b, float t) {
  if (!a || !b || a->get_num_vertices() != b->get_num_vertices()) return 0;
  const size_t count = a->get_num_vertices();
  if (get_num_vertices() != count && !copy_geometry(a)) return 0;

  t = std::clamp(t, 0.0f, 1.0f);
  const auto blend = [t](const vec3& from, const vec3& to) { return to * t + from * (1 - t); };
  for (size_t i = 0; i < count; ++i) {
    record_->set_position(i, blend(a->record_->get_position(i), b->record_->get_position(i)));
    record_->set_normal(i, blend(a->record_->get_normal_vec3(i), b->record_->get_normal_vec3(i)).normalized());
  }
  return 1;
}

}  // namespace tvc
