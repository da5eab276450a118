#pragma once

#include "engine/core/scene_data.h"

namespace tvc {
class Scene;
}

namespace tve {

/// The scene that all windows share: its nodes and the core library's scene.
class Scene3D {
 public:
  Scene3D();
  ~Scene3D();

  int getid() const { return id_; }
  SceneData* get_scene_data() { return &data_; }
  /// Null before `init`.
  tvc::Scene* get_TVC_scene() const { return core_scene_; }

  /// Creates the core scene when there is none.
  int init(tvc::Renderer* renderer);
  /// Empties the scene and kills the core scene. Nodes that a window still sees, its TERMINATE scripts among
  /// them, live until that window lets go of them.
  int cleanup(tvc::Renderer* renderer);

  /// In seconds.
  void set_elapsed_time(double seconds) { elapsed_time_ = seconds; }
  double get_elapsed_time() const { return elapsed_time_; }
  void update_elapsed_time(double dt) { elapsed_time_ += dt; }

  /// A core node of the scene data or of the core scene.
  tvc::Node* get_TVC_node(int id) const;
  /// Adds a node to the core scene and makes it findable by id, or undoes that. 0 for null.
  int add_TVC_node(tvc::Node* node);
  int remove_TVC_node(tvc::Node* node);
  /// Drops one reference of the node.
  static int kill_TVC_node(tvc::Renderer* renderer, tvc::Node* node);

 private:
  const int id_;
  SceneData data_;
  tvc::Scene* core_scene_ = nullptr;
  std::atomic<double> elapsed_time_ = 0;
};

}  // namespace tve
