#pragma once

#include <unordered_map>
#include <vector>

#include "core/mesh/mesh_data.h"
#include "core/node/ref.h"

namespace tvc {

class Camera;
class Model;

/// The nodes that make up a scene, and the models and cameras that a loader found in a scene file. It has one
/// reference on each, but is not their parent. Not locked.
class Scene {
 public:
  /// Releases everything. The destructor does the same without a renderer.
  void clear(Renderer* renderer);

  /// 0 for null; a node is held once however often it is added.
  int add_node(Node* node);
  /// Releases the node, which destroys it unless others refer to it. 0 when the scene does not hold it.
  int remove_node(Node* node, Renderer* renderer = nullptr);
  /// Null when there is none.
  Node* get_node(int id) const;
  std::size_t get_num_nodes() const { return nodes_.size(); }

  /// How the meshes of the models made from now on store their vertices.
  void set_mesh_vertex_alloc_params(const MeshDataVertexAttribsAllocParams& params) { alloc_params_ = params; }

  Model* model_create();
  Camera* camera_create();
  /// Null past the end.
  Model* model_get_by_index(std::size_t index) const;
  Camera* camera_get_by_index(std::size_t index) const;
  /// Give up the scene's reference without destroying the object: the caller keeps or releases it. 0 when unlisted.
  int model_remove(Model* model);
  int camera_remove(Camera* camera);

 private:
  MeshDataVertexAttribsAllocParams alloc_params_;
  std::unordered_map<int, Ref<Node>> nodes_;
  std::vector<Ref<Model>> models_;
  std::vector<Ref<Camera>> cameras_;
};

/// Makes and ends scenes for those who keep them by raw pointer.
class SceneMgr {
 public:
  static SceneMgr* get();

  Scene* create_scene();
  /// Releases the scene's nodes through the renderer and deletes it; nothing for null.
  void kill_scene(Renderer* renderer, Scene* scene);
};

}  // namespace tvc
