// The faces of a geometry.

#include <algorithm>
#include <new>

#include "core/render/geometry_core.h"
#include "core/runtime/log.h"

namespace tvc {
namespace {

constexpr std::size_t kMaxVerticesForU16 = UINT16_MAX;

/// Replaces the elements by `count` zeroed ones, or logs why not.
template <typename T>
bool allocate(std::vector<T>& elements, std::size_t count) {
  const char* failure = "too many faces";
  try {
    if (count <= kMaxGpuBufferSize / sizeof(T)) {
      elements.assign(count, T());
      return true;
    }
  } catch (const std::bad_alloc&) {
    failure = "out of memory";
  }
  tracef_error("Geometry core - faces memory allocation failed: %s", failure);
  return false;
}

template <typename... Vectors>
void release(Vectors&... vectors) {
  ((vectors = Vectors()), ...);
}

bool needs_32_bits(const FaceU32& face) { return std::max({face.a, face.b, face.c}) > UINT16_MAX; }

}  // namespace

int GeometryCore::alloc_face_data(std::size_t count, bool force_u32) {
  free_face_data();
  const bool wide = force_u32 || force_faces_u32_ || alloc_params_.faces_u32 || num_vertices_ > kMaxVerticesForU16;
  return wide ? allocate(faces_u32_, count) : allocate(faces_u16_, count);
}

int GeometryCore::alloc_face_data_v2(std::size_t count, MESH_FACE_TRIANGLE_TYPE type) {
  return alloc_face_data_v3(count, type == MESH_FACE_TRIANGLE_STRIP ? PRIMITIVE_TRIANGLE_STRIP : PRIMITIVE_TRIANGLES);
}

int GeometryCore::alloc_face_data_v3(std::size_t count, PRIMITIVE_TYPE primitive) {
  free_face_data();
  primitive_type_ = primitive;
  return allocate(index_list_, count);
}

void GeometryCore::free_face_data() {
  release(faces_u16_, faces_u32_, index_list_, face_normals_, face_materials_);
  // Subsets are ranges of the faces that have just gone.
  subsets.clear();
  active_subset = nullptr;
  ib_uploaded_set_state(false);
}

int GeometryCore::copy_face_data(GeometryCore* source, bool realloc) {
  if (!source || source->get_num_faces() == 0) return 0;
  if (source == this) return 1;
  const std::size_t count = source->get_num_faces();
  if (!realloc && count != get_num_faces()) return 0;

  if (source->has_index_list()) {
    if ((realloc || !has_index_list()) && !alloc_face_data_v3(count, source->primitive_type_)) return 0;
    index_list_ = source->index_list_;
    primitive_type_ = source->primitive_type_;
  } else {
    const bool wide = std::ranges::any_of(source->faces_u32_, needs_32_bits);
    const bool fits = !realloc && !has_index_list() && (!wide || faces_u16_.empty());
    // The primitive type of a list that is replaced says nothing about triangles.
    if (has_index_list()) primitive_type_ = source->primitive_type_;
    if (!fits && !alloc_face_data(count, wide)) return 0;
    for (std::size_t i = 0; i < count; ++i) {
      const FaceU32 face = *source->get_face_indices(i);
      set_face_indices(i, face.a, face.b, face.c);
    }
  }
  face_normals_ = source->face_normals_;
  face_materials_ = source->face_materials_;
  faces_update_needed_.store(true, std::memory_order_release);
  return 1;
}

int GeometryCore::set_face_indices(std::size_t face, unsigned a, unsigned b, unsigned c) {
  if (face < faces_u32_.size()) {
    faces_u32_[face] = {a, b, c};
  } else if (face < faces_u16_.size()) {
    faces_u16_[face] = {static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b), static_cast<std::uint16_t>(c)};
  } else {
    return 0;
  }
  faces_update_needed_.store(true, std::memory_order_release);
  return 1;
}

std::optional<FaceU32> GeometryCore::get_face_indices(std::size_t face) const {
  if (face < faces_u32_.size()) return faces_u32_[face];
  if (face < faces_u16_.size()) return FaceU32{faces_u16_[face].a, faces_u16_[face].b, faces_u16_[face].c};
  return std::nullopt;
}

std::span<vec4> GeometryCore::get_face_normals() {
  face_normals_.resize(get_num_faces());
  return face_normals_;
}

std::span<int> GeometryCore::get_face_materials() {
  face_materials_.resize(get_num_faces());
  return face_materials_;
}

int GeometryCore::alloc_quad_edge_data(std::size_t count) { return allocate(quad_edges, count); }

void GeometryCore::free_quad_edge_data() {
  release(quad_edges);
  render_quad_edges = false;
}

std::size_t GeometryCore::get_total_index_buffer_size() const {
  return faces_u16_.size() * sizeof(FaceU16) + faces_u32_.size() * sizeof(FaceU32) +
         index_list_.size() * sizeof(std::uint32_t);
}

void* GeometryCore::get_index_buffer_data_ptr() {
  if (has_index_list()) return index_list_.data();
  if (!faces_u16_.empty()) return faces_u16_.data();
  return faces_u32_.empty() ? nullptr : faces_u32_.data();
}

void GeometryCore::ib_uploaded_set_state(bool state) {
  ib_uploaded_ = state;
  if (state) return;
  layout_changed = true;
  faces_update_needed_.store(true, std::memory_order_release);
}

}  // namespace tvc
