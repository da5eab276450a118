#include "core/render/mega_geometry.h"

#include <algorithm>

#include "core/render/renderer.h"

namespace tvc {
namespace {

bool can_be_placed(const GeometryCore* geometry) {
  return geometry && geometry->get_vertex_ptr() && !geometry->has_index_list() && geometry->get_face_index_bits() == 32;
}

}  // namespace

std::size_t MegaGeometry::Space::take(std::size_t count) {
  free -= count;
  next += count;
  return next - count;
}

void MegaGeometry::cleanup(Renderer* renderer) {
  if (renderer) renderer->vertex_buffer_gcore_kill(&storage_);
  storage_.free_data();
  vertices_ = faces_ = {};
}

int MegaGeometry::alloc_vb(Renderer* renderer, std::size_t num_vertices, bool separate_arrays) {
  GeometryCoreAllocParams& params = *storage_.get_alloc_params_ptr();
  params.num_vertices = num_vertices;
  params.separate_arrays = separate_arrays;
  const bool done =
      storage_.alloc_vertex_data() && (!renderer || renderer->vertex_buffer_gcore_alloc(nullptr, &storage_));
  vertices_ = {.free = done ? num_vertices : 0};
  return done;
}

int MegaGeometry::alloc_ib(Renderer* renderer, std::size_t num_faces) {
  const bool done = storage_.alloc_face_data(num_faces, true) &&
                    (!renderer || renderer->index_buffer_gcore_alloc(nullptr, &storage_));
  faces_ = {.free = done ? num_faces : 0};
  return done;
}

GeometrySlab* MegaGeometry::alloc_slab(GeometryCore* geometry) {
  if (!can_be_placed(geometry)) return nullptr;
  const std::size_t num_vertices = geometry->get_num_vertices(), num_faces = geometry->get_num_faces();
  if (num_vertices > vertices_.free || num_faces > faces_.free) return nullptr;

  const GeometrySlab slab{.geometry = geometry,
                          .num_vertices = num_vertices,
                          .first_vertex = vertices_.take(num_vertices),
                          .num_faces = num_faces,
                          .first_face = faces_.take(num_faces)};
  return &(slabs_[slab.id] = slab);
}

GeometrySlab* MegaGeometry::get_slab(int id) {
  const auto found = slabs_.find(id);
  return found == slabs_.end() ? nullptr : &found->second;
}

int MegaGeometry::kill_slab(GeometrySlab* slab) {
  // Compared by address, because a slab that was already killed must not be read.
  return std::erase_if(slabs_, [&](const auto& entry) { return &entry.second == slab; }) > 0;
}

bool MegaGeometry::is_stored(const GeometrySlab* slab) const {
  return slab && storage_.get_vertex_ptr() && slab->first_vertex + slab->num_vertices <= storage_.get_num_vertices() &&
         slab->first_face + slab->num_faces <= storage_.get_num_faces();
}

void MegaGeometry::upload_slab(GeometrySlab* slab) {
  if (!is_stored(slab) || !can_be_placed(slab->geometry)) return;
  GeometryCore& source = *slab->geometry;
  if (source.get_num_vertices() < slab->num_vertices || source.get_num_faces() < slab->num_faces) return;

  std::copy_n(source.get_vertex_ptr(), slab->num_vertices, storage_.get_vertex(slab->first_vertex));
  const std::uint32_t base = slab->first_vertex;
  std::ranges::transform(source.get_faces_u32().first(slab->num_faces),
                         storage_.get_faces_u32().begin() + slab->first_face, [&](const FaceU32& face) {
                           return FaceU32{face.a + base, face.b + base, face.c + base};
                         });
  storage_.update_interleaved_vertex_array_set_state(true);
  storage_.ib_update_faces_list_set_state(true);
}

void MegaGeometry::upload(Renderer* renderer) {
  if (renderer && storage_.get_vertex_ptr()) renderer->vertex_buffer_gcore_update(&storage_);
}

void MegaGeometry::bind(Renderer* renderer) {
  if (renderer) renderer->vertex_buffer_gcore_bind(&storage_);
}

void MegaGeometry::draw_slab(Renderer* renderer, GeometrySlab* slab) {
  if (renderer && is_stored(slab)) renderer->vertex_buffer_gcore_draw_slab(slab);
}

void MegaGeometry::unbind(Renderer* renderer) {
  if (renderer) renderer->vertex_buffer_gcore_unbind(&storage_);
}

}  // namespace tvc
