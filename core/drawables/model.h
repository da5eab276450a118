#pragma once

#include <vector>

#include "core/mesh/mesh_data.h"
#include "core/scene/object.h"

namespace tvc {

class Mesh;

/// An object whose children are the meshes that a loader found in a file.
class Model : public Object {
 public:
  static constexpr NodeType kType = NodeType::kModel;

  explicit Model(const MeshDataVertexAttribsAllocParams& params = {}) : alloc_params_(params) { set_type(kType); }

  /// How the meshes made from now on store their vertices.
  void set_mesh_vertex_alloc_params(const MeshDataVertexAttribsAllocParams& params) { alloc_params_ = params; }
  const MeshDataVertexAttribsAllocParams& get_mesh_vertex_alloc_params() const { return alloc_params_; }
  /// A new mesh without references, which is not yet a child: the caller adds or releases it.
  Mesh* create_mesh() const;
  void init_meshes_subsets();

  /// The geometry of every mesh child, without materials, each under its own transform.
  void render_geometry(Renderer* renderer) override;

  /// Sorts the mesh children into two lists. A mesh is transparent when one of its materials has an opacity below
  /// the threshold. A listed mesh that has left the model since is not drawn.
  void update_meshes_lists(float opacity_threshold);
  std::size_t get_num_opaque_meshes() const { return opaque_ids_.size(); }
  std::size_t get_num_transparent_meshes() const { return transparent_ids_.size(); }

  /// Nothing past the end of the list.
  void render_opaque_mesh(std::size_t index, Renderer* renderer);
  void render_transparent_mesh(std::size_t index, Renderer* renderer);
  /// With a `start`, the same follows for the models among its children.
  void render_opaque_meshes(Renderer* renderer, Node* start = nullptr);
  void render_transparent_meshes(Renderer* renderer, Node* start = nullptr);
  void render_opaque_meshes_geometry(Renderer* renderer, Node* start = nullptr);
  void render_transparent_meshes_geometry(Renderer* renderer, Node* start = nullptr);

 private:
  using MeshList = std::vector<int> Model::*;
  using Draw = void (*)(Mesh&, Renderer*);

  void draw_mesh(int id, Draw draw, Renderer* renderer);
  void draw_list(MeshList list, Draw draw, Renderer* renderer, Node* start);

  MeshDataVertexAttribsAllocParams alloc_params_;
  std::vector<int> opaque_ids_;
  std::vector<int> transparent_ids_;
};

}  // namespace tvc
