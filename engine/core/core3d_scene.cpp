// Core3D's shared scene.

#include <algorithm>

#include "core/drawables/scene.h"
#include "core/render/texture_mgr.h"
#include "core/scene/material_mgr.h"
#include "engine/core/core3d.h"
#include "engine/core/scene3d.h"
#include "engine/core/scene_node_window.h"
#include "engine/core/window3d.h"
#include "engine/core/window_registry.h"

namespace tve {

SceneData* Core3D::get_scene_data() const { return scene_ ? scene_->get_scene_data() : nullptr; }

int Core3D::init_scene3d(Window3D* window) { return scene_ && window && scene_->init(window->get_renderer()); }

int Core3D::cleanup_scene3d(Window3D* window) { return scene_ && (!window || scene_->cleanup(window->get_renderer())); }

int Core3D::cleanup_server_scene_graph() {
  const Window3D* server = windows_->get_server_window3d();
  return scene_ && scene_->cleanup(server ? server->get_renderer() : nullptr);
}

int Core3D::update_window3d_scene_data(Window3D* window) const {
  return scene_ && window && window->update_scene_data(get_scene_data());
}

void Core3D::inc_scene_data_version() {
  if (scene_) get_scene_data()->inc_data_version();
}

SceneNode* Core3D::get_node(int id) const { return scene_ ? get_scene_data()->get_node(id) : nullptr; }

int Core3D::TVC_add_node_to_scene_graph(tvc::Node* node) {
  tvc::Scene* graph = scene_ ? scene_->get_TVC_scene() : nullptr;
  return graph && graph->add_node(node);
}

int Core3D::add_tvc_node_to_scene_data_cache(tvc::Node* node) { return scene_ && get_scene_data()->add_TVC_node(node); }

int Core3D::remove_tvc_node_from_scene_data_cache(tvc::Node* node) {
  return scene_ && get_scene_data()->remove_TVC_node(node);
}

tvc::Node* Core3D::fetch_tvc_node_from_scene_data_cache(int id) const {
  return scene_ ? get_scene_data()->get_TVC_node(id) : nullptr;
}

int Core3D::update_scenegraph_material_texture_nodes() {
  Window3D* window = get_win3d(0);
  if (!window) return 0;
  const auto add_unknown = [&](const tvc::ResourceMgr& manager) {
    for (const int id : manager.get_resource_ids()) {
      if (window->fetch_TVC_node_from_cache(id)) continue;
      tvc::Resource* resource = manager.get_resource(id);
      window->add_TVC_node(resource);
      add_tvc_node_to_scene_data_cache(resource);
    }
  };
  add_unknown(*tvc::TextureMgr::get());
  add_unknown(*tvc::MaterialMgr::get());
  return 1;
}

int Core3D::get_num_active_scripts(SCRIPT_RUN_MODE mode) const {
  if (!scene_) return 0;
  return static_cast<int>(std::ranges::count_if(get_scene_data()->nodes<SceneNodeScript>(), [mode](const auto& node) {
    return node->get_active_state() && node->get_run_mode() == mode;
  }));
}

const char* Core3D::get_name() const {
  const SceneNodeWindow* node = scene_ ? get_scene_data()->at<SceneNodeWindow>(0) : nullptr;
  return node ? node->get_name() : nullptr;
}

int Core3D::set_name(const char* name) {
  SceneNodeWindow* node = scene_ ? get_scene_data()->at<SceneNodeWindow>(0) : nullptr;
  if (node) node->set_name(name);
  return node != nullptr;
}

}  // namespace tve
