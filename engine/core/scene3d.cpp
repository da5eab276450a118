#include "engine/core/scene3d.h"

#include <utility>

#include "core/drawables/scene.h"
#include "core/runtime/id.h"

namespace tve {

Scene3D::Scene3D() : id_(tvc::utils::gen_id()) {}

Scene3D::~Scene3D() { cleanup(nullptr); }

int Scene3D::init(tvc::Renderer*) {
  if (!core_scene_) core_scene_ = tvc::SceneMgr::get()->create_scene();
  return 1;
}

int Scene3D::cleanup(tvc::Renderer* renderer) {
  if (core_scene_) tvc::SceneMgr::get()->kill_scene(renderer, std::exchange(core_scene_, nullptr));
  data_.clear();
  return 1;
}

tvc::Node* Scene3D::get_TVC_node(int id) const {
  if (tvc::Node* node = data_.get_TVC_node(id)) return node;
  return core_scene_ ? core_scene_->get_node(id) : nullptr;
}

int Scene3D::add_TVC_node(tvc::Node* node) {
  if (node && core_scene_) core_scene_->add_node(node);
  return data_.add_TVC_node(node);
}

int Scene3D::remove_TVC_node(tvc::Node* node) {
  if (!data_.remove_TVC_node(node)) return 0;
  if (core_scene_) core_scene_->remove_node(node);
  return 1;
}

int Scene3D::kill_TVC_node(tvc::Renderer* renderer, tvc::Node* node) {
  if (!node) return 0;
  node->release(renderer);
  return 1;
}

}  // namespace tve
