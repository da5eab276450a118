#include "engine/core/scene_node.h"

#include <cstring>
#include <exception>

#include "core/interfaces/imagemagick.h"
#include "core/render/gpu_program.h"
#include "core/render/gpu_program_mgr.h"
#include "core/render/texture.h"
#include "core/render/texture_mgr.h"
#include "core/runtime/id.h"
#include "core/runtime/thread.h"
#include "core/scene/material.h"
#include "core/scene/material_mgr.h"
#include "engine/core/globals.h"
#include "engine/core/scene_data.h"

namespace tve {
namespace {

tvc::ThreadLock g_names_lock;

/// The manager that lists the node, if any.
tvc::ResourceMgr* manager_of(const tvc::Node& node) {
  tvc::ResourceMgr* manager = nullptr;
  if (node.get_type() == tvc::Texture::kType) manager = tvc::TextureMgr::get();
  if (node.get_type() == tvc::GpuProgram::kType) manager = tvc::GpuProgramMgr::get();
  if (node.get_type() == tvc::Material::kType) manager = tvc::MaterialMgr::get();
  return manager && manager->get_resource(node.getid()) ? manager : nullptr;
}

}  // namespace

SceneNode::SceneNode(SCENE_NODE_TYPE type)
    : type_(type), serial_(tvc::utils::gen_id()), id_(serial_), name_("node_" + std::to_string(serial_)) {}

SceneNode::~SceneNode() { set_TVC_node(nullptr, nullptr); }

void SceneNode::setid(int id) {
  const int old_id = id_.exchange(id);
  if (old_id != id) SceneData::refile(*this, old_id);
}

void SceneNode::set_name(const char* name) {
  if (!name) return;
  {
    const tvc::ScopedLock lock(g_names_lock);
    name_ = name;
    if (tvc::Node* core_node = core_node_) core_node->set_name(name_.c_str());
  }
  // Not under the lock above, which look-ups take under a scene data's.
  SceneData::rename(*this);
}

std::string SceneNode::name_key() const {
  const tvc::ScopedLock lock(g_names_lock);
  return name_.substr(0, tvc::Node::kMaxNameLength);
}

bool SceneNode::has_name(const char* name) const {
  const tvc::ScopedLock lock(g_names_lock);
  return name && std::strncmp(name_.c_str(), name, tvc::Node::kMaxNameLength) == 0;
}

void SceneNode::make_default_name(const char* prefix) {
  set_name((std::string(prefix ? prefix : "node") + '_' + std::to_string(id_)).c_str());
}

void SceneNode::set_xml_name(const char* name) {
  if (name) xml_name_ = name;
}

void SceneNode::set_window3d_name(const char* name) {
  if (name) window_name_ = name;
}

void SceneNode::set_layer_id(int layer) {
  layer_ = layer;
  if (tvc::Node* core_node = core_node_) core_node->set_layer(layer);
}

void SceneNode::set_TVC_node(tvc::Renderer* renderer, tvc::Node* node) {
  // The new reference comes first, in case the old node is the same one or holds it.
  if (node) node->add_ref();
  tvc::Node* const old = core_node_.exchange(node);
  SceneData::count_change();
  release_TVC_node(renderer, old);
  if (!node) return;
  SceneData::watch(*node);
  setid(node->getid());
  set_name(node->get_name());
}

void SceneNode::release_TVC_node(tvc::Renderer* renderer, tvc::Node* node) {
  const tvc::Texture* texture = tvc::node_cast<tvc::Texture>(node);
  if (tvc::Plugin* plugin = G.imagemagick_plugin; plugin && texture) {
    static_cast<tvc::ImageMagickPlugin*>(plugin)->texture_cleanup(texture->get_data_ptr());
  }
  if (!node || node->release(renderer) <= 0) return;
  if (tvc::ResourceMgr* manager = manager_of(*node)) {
    manager->release_resource(renderer, static_cast<tvc::Resource*>(node));
  }
}

int SceneNodeVertexPool::nbody_alloc(size_t count) {
  nbody_free();
  try {
    nbody.positions.resize(count);
    nbody.velocities.resize(count);
    nbody.forces.resize(count);
    nbody.masses.resize(count);
    nbody.velocity_damping.resize(count);
    return 1;
  } catch (const std::exception&) {
    nbody_free();
    return 0;
  }
}

}  // namespace tve
