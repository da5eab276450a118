#pragma once

#include <memory>
#include <vector>

#include "core/node/ref.h"

namespace tvc {

class Camera;
class Model;
struct MeshDataVertexAttribsAllocParams;

/// The nodes that make up a scene, and the models and cameras that a loader found in a scene file. It has one
/// reference on each, but is not their parent. Not locked.
class Scene {
 public:
  Scene();
  /// Releases what it still holds, without a renderer.
  ~Scene();

  /// Releases everything.
  void clear(Renderer* renderer);

  /// 0 for null; a node is held once however often it is added.
  int add_node(Node* node);
  /// Releases the node, which destroys it unless others refer to it. 0 when the scene does not hold it.
  int remove_node(Node* node, Renderer* renderer = nullptr);
  /// Null when there is none.
  Node* get_node(int id) const { return nodes_.find(id); }
  std::size_t get_num_nodes() const { return nodes_.size(); }

  /// How the meshes of the models made from now on store their vertices.
  void set_mesh_vertex_alloc_params(const MeshDataVertexAttribsAllocParams& params);

  Model* model_create();
  Camera* camera_create();
  /// Null past the end.
  Model* model_get_by_index(std::size_t index) const;
  Camera* camera_get_by_index(std::size_t index) const;
  /// Give up the scene's reference without destroying the object: the caller keeps or releases it. 0 when unlisted.
  int model_remove(Model* model);
  int camera_remove(Camera* camera);

 private:
  std::unique_ptr<MeshDataVertexAttribsAllocParams> alloc_params_;
  NodeList nodes_;
  NodeList models_;
  NodeList cameras_;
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
