#include "core/drawables/text_mesh.h"

#include "core/mesh/mesh.h"
#include "core/render/renderer.h"

namespace tvc {

Mesh* TextMesh::mesh() const { return mesh_.get(); }

bool TextMesh::grow(Renderer* renderer, std::size_t characters) {
  free_buffer(renderer);
  if (characters > kMaxGpuBufferSize) return false;
  if (!mesh_) mesh_ = make_ref<Mesh>();
  const std::size_t capacity = characters > headroom_ ? characters + headroom_ : headroom_;
  GeometryCoreAllocParams& params = *mesh_->data().get_alloc_params_ptr();
  params.separate_arrays = false;
  params.vertex_particles = false;
  params.num_vertices = capacity * kVerticesPerCharacter;
  if (!mesh_->alloc_vertex_data()) return false;
  capacity_ = capacity;
  clear();
  return true;
}

void TextMesh::free_buffer(Renderer* renderer) {
  capacity_ = 0;
  if (renderer && mesh_) renderer->vertex_buffer_gcore_kill(mesh_->get_mesh_data());
}

void TextMesh::release(Renderer* renderer) {
  free_buffer(renderer);
  mesh_.reset(renderer);
}

Vertex* TextMesh::map(Renderer* renderer) {
  GeometryCore& geometry = mesh_->data();
  if (!renderer || !geometry.is_vb_uploaded()) return nullptr;
  return static_cast<Vertex*>(renderer->vertex_buffer_map(geometry.vb()->name));
}

Vertex* TextMesh::cpu_vertices() const { return mesh_->data().get_vertex_ptr(); }

void TextMesh::commit(Renderer* renderer, const Vertex* written, std::size_t count) {
  GeometryCore& geometry = mesh_->data();
  const bool mapped = written != geometry.get_vertex_ptr();
  if (mapped) renderer->vertex_buffer_unmap(geometry.vb()->name);
  // After a mapped write the CPU vertices are the older ones, and must not be uploaded over it.
  geometry.update_interleaved_vertex_array_set_state(!mapped);
  geometry.set_vertex_draw_range(0, static_cast<unsigned>(count));
}

void TextMesh::clear() {
  if (mesh_) mesh_->data().set_vertex_draw_range(0, 0);
}

int TextMesh::render(Renderer* renderer, const mat4& transform) {
  if (!mesh_) return 0;
  if (mesh_->data().get_vertex_draw_count() == 0) return 1;
  mesh_->set_transform(transform);
  mesh_->render(renderer);
  return 1;
}

}  // namespace tvc
