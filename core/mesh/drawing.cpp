#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "core/mesh/mesh.h"
#include "core/render/gpu_program_data.h"
#include "core/render/renderer.h"
#include "core/scene/material.h"

namespace tvc {
namespace {

/// Brings the faces of each material together, in the order in which the materials first appear, if those of one
/// of the mesh's materials are apart.
void group_faces_by_material(Mesh& mesh) {
  if (mesh.data().get_num_triangles() == 0) return;
  const std::span<const int> materials = mesh.data().get_face_materials();
  std::unordered_map<int, size_t> first_face;
  bool apart = false;
  for (size_t face = 0; face < materials.size(); ++face) {
    if (face > 0 && materials[face] == materials[face - 1]) continue;
    const bool seen = !first_face.try_emplace(materials[face], face).second;
    apart = apart || (seen && mesh.get_material(materials[face]));
  }
  if (!apart) return;

  std::vector<uint32_t> order(materials.size());
  std::iota(order.begin(), order.end(), 0);
  std::ranges::stable_sort(order, {}, [&](uint32_t face) { return first_face[materials[face]]; });
  mesh.data().reorder_triangles(order);
}

/// Generic attributes where the renderer's program reads them, the fixed ones of OpenGL 2 otherwise.
inline void choose_vertex_attribs(MeshData* record, Renderer* renderer) {
  if (!record || !renderer || renderer->get_api_type() != API3D_OPENGL) return;
  const GpuProgramData* program = renderer->gpu_program_get_active_program();
  record->set_use_generic_vertex_attribs_state(program && program->get_use_generic_vertex_attribs_state());
}

}  // namespace

// What runs for every mesh drawn is marked hot, which keeps it together with the rest of the draw.

[[gnu::hot]] void Mesh::render(Renderer* renderer, Node* start) {
  if (!renderer) [[unlikely]]
    return;
  if (get_render_state()) [[likely]] {
    if (!record_ || record_->subsets.empty()) [[likely]] {
      _render(renderer);
    } else {
      render_subsets(renderer);
    }
    render_helpers(renderer);
  }
  const Node& parent = start ? *start : *this;
  if (get_children_render_state() && parent.get_num_children() > 0) [[unlikely]]
    render_children(renderer, parent);
}

void Mesh::render_children(Renderer* renderer, const Node& parent) {
  for (Node* child : parent.children()) child->render(renderer, child);
}

void Mesh::render_subsets(Renderer* renderer) {
  for (size_t i = 0; i < get_num_subsets(); ++i) render_subset(renderer, i);
}

[[gnu::hot]] void Mesh::_render(Renderer* renderer) {
  const MaterialSubset* subset = record_ ? record_->active_subset : nullptr;
  render_with_material(renderer, subset ? get_material(subset->material_id) : get_material_by_index(0));
}

void Mesh::render_prepare_vertex_attribs(Renderer* renderer) { choose_vertex_attribs(record_, renderer); }

bool Mesh::draws_own_geometry() const { return record_ && get_mega_geometry_slab_id() == kNoSlab; }

[[gnu::hot]] void Mesh::render_geometry_prepare(Renderer* renderer) {
  if (!renderer || !record_) [[unlikely]]
    return;
  choose_vertex_attribs(record_, renderer);
  if (get_mega_geometry_slab_id() != kNoSlab) [[unlikely]]
    return;
  renderer->vertex_buffer_gcore_upload(nullptr, record_);
  renderer->vertex_buffer_gcore_update(record_);
  renderer->vertex_buffer_gcore_bind(record_);
}

[[gnu::hot]] void Mesh::render_geometry_draw(Renderer* renderer) {
  if (renderer && draws_own_geometry()) [[likely]]
    renderer->vertex_buffer_gcore_draw(record_);
}

[[gnu::hot]] void Mesh::render_geometry_finish(Renderer* renderer) {
  if (renderer && draws_own_geometry()) [[likely]]
    renderer->vertex_buffer_gcore_unbind(record_);
}

void Mesh::init_subsets() {
  group_faces_by_material(*this);
  data().subsets.assign(get_num_materials(), {});
  for (size_t i = 0; i < get_num_subsets(); ++i) _init_material_subset(i, &data().subsets[i]);
}

int Mesh::_init_material_subset(size_t index, MaterialSubset* subset) {
  const Material* material = get_material_by_index(index);
  if (!subset || !material) return 0;
  subset->material_id = material->getid();

  const std::span<const int> materials = data().get_face_materials();
  const auto first = std::ranges::find(materials, material->getid());
  if (first == materials.end()) return 0;
  const auto end = std::find(materials.rbegin(), materials.rend(), material->getid()).base();
  subset->first_face = first - materials.begin();
  subset->last_face = end - materials.begin() - 1;
  return 1;
}

void Mesh::in_subset(void (Mesh::*draw)(Renderer*), Renderer* renderer, size_t index) {
  if (!renderer || index >= get_num_subsets()) return;
  record_->active_subset = &record_->subsets[index];
  (this->*draw)(renderer);
  record_->active_subset = nullptr;
}

void Mesh::set_draw_start_end_vertex(size_t start, size_t end) {
  data().set_vertex_draw_range(start, end > start ? end - start : 0);
}

void Mesh::set_tessellation_state(bool state, Node* start) {
  data().tessellation = state;
  Object::set_tessellation_state(state, start);
}

unsigned Mesh::get_vertex_buffer_opengl_id() { return record_ ? record_->vb()->name : 0; }

}  // namespace tvc
