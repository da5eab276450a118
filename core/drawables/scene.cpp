#include "core/drawables/scene.h"

#include <algorithm>

#include "core/drawables/model.h"
#include "core/scene/camera.h"

namespace tvc {
namespace {

template <class T>
T* element_or_null(const std::vector<Ref<T>>& list, std::size_t index) {
  return index < list.size() ? list[index].get() : nullptr;
}

template <class T>
int hand_over(std::vector<Ref<T>>& list, T* object) {
  const auto found = std::ranges::find(list, object, &Ref<T>::get);
  if (found == list.end()) return 0;
  found->detach();
  list.erase(found);
  return 1;
}

}  // namespace

void Scene::clear(Renderer* renderer) {
  for (auto& [id, node] : std::exchange(nodes_, {})) node.reset(renderer);
  for (Ref<Model>& model : std::exchange(models_, {})) model.reset(renderer);
  for (Ref<Camera>& camera : std::exchange(cameras_, {})) camera.reset(renderer);
}

int Scene::add_node(Node* node) {
  if (!node) return 0;
  nodes_.try_emplace(node->getid(), node);
  return 1;
}

int Scene::remove_node(Node* node, Renderer* renderer) {
  if (!node) return 0;
  const auto entry = nodes_.extract(node->getid());
  if (!entry) return 0;
  entry.mapped().reset(renderer);
  return 1;
}

Node* Scene::get_node(int id) const {
  const auto found = nodes_.find(id);
  return found == nodes_.end() ? nullptr : found->second.get();
}

Model* Scene::model_create() { return models_.emplace_back(make_ref<Model>(alloc_params_)).get(); }

Camera* Scene::camera_create() { return cameras_.emplace_back(make_ref<Camera>()).get(); }

Model* Scene::model_get_by_index(std::size_t index) const { return element_or_null(models_, index); }

Camera* Scene::camera_get_by_index(std::size_t index) const { return element_or_null(cameras_, index); }

int Scene::model_remove(Model* model) { return hand_over(models_, model); }

int Scene::camera_remove(Camera* camera) { return hand_over(cameras_, camera); }

SceneMgr* SceneMgr::get() {
  static SceneMgr manager;
  return &manager;
}

Scene* SceneMgr::create_scene() { return new Scene; }

void SceneMgr::kill_scene(Renderer* renderer, Scene* scene) {
  const std::unique_ptr<Scene> owned(scene);
  if (owned) owned->clear(renderer);
}

}  // namespace tvc
