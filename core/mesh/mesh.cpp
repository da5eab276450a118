#include "core/mesh/mesh.h"

#include <algorithm>
#include <utility>

#include "core/render/renderer.h"
#include "core/runtime/log.h"

namespace tvc {

Mesh::Mesh(VERTEX_FORMAT format) {
  set_type(kType);
  init_mesh_data(nullptr, format);
}

Mesh::~Mesh() { cleanup_mesh_data(nullptr); }

const MeshData& Mesh::empty_record() {
  static const MeshData empty;
  return empty;
}

MeshData& Mesh::new_record() {
  init_mesh_data(nullptr, VERTEX_FORMAT_DEFAULT);
  return *record_;
}

int Mesh::init_mesh_data(Renderer* renderer, VERTEX_FORMAT format) {
  return _set_mesh_data(renderer, format == VERTEX_FORMAT_DEFAULT ? new MeshData : nullptr);
}

int Mesh::_set_mesh_data(Renderer* renderer, MeshData* record) {
  if (record == record_) return 1;
  if (record) {
    record->inc_ref();
    record->owner_node_id = getid();
  }
  MeshData* old = std::exchange(record_, record);
  if (!old) return 1;
  old->dec_ref();
  if (old->get_ref() > 0) return 1;

  if (renderer) renderer->vertex_buffer_gcore_kill(old);
  old->vertex_source.reset(renderer);
  delete old;
  return 1;
}

int Mesh::share_mesh_data(Renderer* renderer, Mesh* other) {
  return other ? _set_mesh_data(renderer, other->record_) : 0;
}

int Mesh::_cleanup(Renderer* renderer) {
  cleanup_mesh_data(renderer);
  return Object::_cleanup(renderer);
}

int Mesh::_build() {
  if (get_build_state()) {
    update_build_state(false);
    if (!_user_geometry_build()) return 0;
  }
  return Object::_build();
}

int Mesh::alloc_vertex_data() {
  const size_t count = get_vertex_alloc_params().num_vertices;
  if (count == 0) {
    tracef_error("Mesh %s::%d - vertices memory allocation failed - number of vertices is 0.", get_name(), getid());
    return 0;
  }
  // Faces could not name the vertices beyond 32 bits.
  if (count <= UINT32_MAX && data().alloc_vertex_data()) return 1;
  tracef_error("Mesh %s::%id - vertices memory allocation failed (bad alloc - %lu vertices required).", get_name(),
               getid(), count);
  return 0;
}

int Mesh::report_face_allocation(int result) const {
  if (!result) tracef_error("Mesh %s - faces memory allocation failed.", get_name());
  return result;
}

int Mesh::alloc_face_data(size_t count, bool force_u32) {
  return report_face_allocation(data().alloc_face_data(count, force_u32));
}

int Mesh::alloc_face_data_v2(size_t count, MESH_FACE_TRIANGLE_TYPE type) {
  return report_face_allocation(data().alloc_face_data_v2(count, type));
}

bool Mesh::alloc_geometry(size_t num_vertices, size_t num_faces) {
  free_mesh_data();
  set_vertex_alloc_params_num_vertices(num_vertices);
  if (alloc_vertex_data() && alloc_face_data(num_faces, false)) return true;
  free_mesh_data();
  return false;
}

void Mesh::free_mesh_data() {
  if (!record_) return;
  free_meshlets();
  record_->free_data();
}

int Mesh::clear_cpu_gpu_data(Renderer* renderer, bool free_cpu, bool free_gpu) {
  if (!record_) return 1;
  if (free_gpu && renderer) renderer->vertex_buffer_gcore_kill(record_);
  if (free_cpu) record_->free_data();
  return 1;
}

int Mesh::copy_geometry(Mesh* source) {
  if (!source || source->get_num_vertices() == 0 || source->get_num_faces() == 0) return 0;
  if (source->record_ == record_) return 1;
  free_mesh_data();
  return data().copy_vertex_data(source->record_, true) &&
         report_face_allocation(data().copy_face_data(source->record_, true));
}

void Mesh::set_vertex_uv(size_t i, const vec4& v, int set) {
  if (set == 0) data().set_uv0(i, v);
  if (set == 1) data().set_uv1(i, v);
}

int Mesh::get_vertex_absolute_position(size_t i, vec4* result) {
  if (!result || i >= get_num_vertices()) return 0;
  *result = get_absolute_transform() * get_vertex_position(i);
  return 1;
}

int Mesh::get_vertex_absolute_normal(size_t i, vec4* result) {
  if (!result || i >= get_num_vertices()) return 0;
  *result = get_absolute_transform() * get_vertex_normal(i);
  return 1;
}

void Mesh::set_face_indexes(size_t face, unsigned a, unsigned b, unsigned c) { data().set_face_indices(face, a, b, c); }

void Mesh::get_face_indexes(size_t face, unsigned* a, unsigned* b, unsigned* c) const {
  const std::optional<FaceU32> corners = data().get_face_indices(face);
  if (!corners) return;
  if (a) *a = corners->a;
  if (b) *b = corners->b;
  if (c) *c = corners->c;
}

vec4 Mesh::get_face_normal(size_t face) const {
  return face < data().get_num_faces() ? record_->get_face_normals()[face] : vec4();
}

int Mesh::set_face_material(int material_id, size_t face) {
  const std::span<int> materials = data().get_face_materials();
  if (face >= materials.size()) return 0;
  materials[face] = material_id;
  return 1;
}

int Mesh::set_material_to_all_faces(int material_id) {
  std::ranges::fill(data().get_face_materials(), material_id);
  return 1;
}

}  // namespace tvc
