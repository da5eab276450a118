#include "core/drawables/model.h"

#include "core/mesh/mesh.h"
#include "core/scene/material.h"

namespace tvc {
namespace {

void draw_whole(Mesh& mesh, Renderer* renderer) { mesh.render(renderer, &mesh); }

void draw_geometry(Mesh& mesh, Renderer* renderer) { mesh.render_with_material(renderer, nullptr); }

bool is_transparent(const Mesh& mesh, float threshold) {
  for (std::size_t i = 0; i < mesh.get_num_materials(); ++i) {
    if (mesh.get_material_by_index(i)->get_opacity() < threshold) return true;
  }
  return false;
}

}  // namespace

Mesh* Model::create_mesh() const {
  Ref<Mesh> mesh = make_ref<Mesh>();
  mesh->set_vertex_alloc_params(alloc_params_);
  return mesh.detach();
}

void Model::init_meshes_subsets() {
  for_each_child<Mesh>(this, [](Mesh& mesh) { mesh.init_subsets(); });
}

void Model::render_geometry(Renderer* renderer) {
  if (get_render_state()) for_each_child<Mesh>(this, [&](Mesh& mesh) { draw_geometry(mesh, renderer); });
}

void Model::update_meshes_lists(float opacity_threshold) {
  opaque_ids_.clear();
  transparent_ids_.clear();
  for_each_child<Mesh>(this, [&](Mesh& mesh) {
    (is_transparent(mesh, opacity_threshold) ? transparent_ids_ : opaque_ids_).push_back(mesh.getid());
  });
}

void Model::draw_mesh(int id, Draw draw, Renderer* renderer) {
  Mesh* mesh = node_cast<Mesh>(children().find(id));
  if (mesh && renderer) draw(*mesh, renderer);
}

void Model::draw_list(MeshList list, Draw draw, Renderer* renderer, Node* start) {
  for (int id : this->*list) draw_mesh(id, draw, renderer);
  for_each_child<Model>(start, [&](Model& child) { child.draw_list(list, draw, renderer, &child); });
}

void Model::render_opaque_mesh(std::size_t index, Renderer* renderer) {
  if (index < opaque_ids_.size()) draw_mesh(opaque_ids_[index], draw_whole, renderer);
}

void Model::render_transparent_mesh(std::size_t index, Renderer* renderer) {
  if (index < transparent_ids_.size()) draw_mesh(transparent_ids_[index], draw_whole, renderer);
}

void Model::render_opaque_meshes(Renderer* renderer, Node* start) {
  draw_list(&Model::opaque_ids_, draw_whole, renderer, start);
}

void Model::render_transparent_meshes(Renderer* renderer, Node* start) {
  draw_list(&Model::transparent_ids_, draw_whole, renderer, start);
}

void Model::render_opaque_meshes_geometry(Renderer* renderer, Node* start) {
  draw_list(&Model::opaque_ids_, draw_geometry, renderer, start);
}

void Model::render_transparent_meshes_geometry(Renderer* renderer, Node* start) {
  draw_list(&Model::transparent_ids_, draw_geometry, renderer, start);
}

}  // namespace tvc
