#include "engine/host_api/node.h"

#include "core/drawables/particle_system.h"
#include "core/render/renderer.h"
#include "engine/host_api/lookup.h"

using namespace tve;
using tvc::Node;

namespace {

/// `named` is a core node or a scene node, or null.
template <typename Named>
bool copy_name(const Named* named, char* name) {
  if (named) put_name(name, named->get_name());
  return named && name;
}

template <typename Named>
bool give_name(Named* named, const char* name) {
  if (named && name) named->set_name(name);
  return named && name;
}

/// `action(Node& parent, Node& child, Window3D&)`, whose result is returned.
template <typename Action>
int with_parent_and_child(int parent, int child, Action action) {
  return with<Node>(parent,
                    [&](Node& p, Window3D& w) { return with<Node>(child, [&](Node& c) { return action(p, c, w); }); });
}

void forget_emitters_and_actions(SceneData& scene, const tvc::ParticleSystem& system) {
  for (size_t i = 0; i < system.get_num_emitters(); ++i) scene.remove_TVC_node(system.get_emitter_by_index(i));
  for (size_t i = 0; i < system.get_num_actions(); ++i) scene.remove_TVC_node(system.get_action_by_index(i));
}

/// Kills a core node that has no scene node, and so no reference of the scene's: a model's mesh, material or texture.
void kill_bare_node(SceneData& scene, Node& node, tvc::Renderer* renderer) {
  scene.remove_TVC_node(&node);
  if (Node* parent = node.get_parent()) {
    parent->remove_child(&node, renderer);
  } else {
    node.add_ref();
    SceneNode::release_TVC_node(renderer, &node);
  }
}

}  // namespace

int tve_node_getid(int* node, const char* name) {
  return node && name && with_window(0, [&](Window3D& w) {
           const SceneNode* found = w.fetch_scene_node_from_cache(name);
           if (found) *node = found->getid();
           return found != nullptr;
         });
}

int tve_node_getptr(int node, void** pointer) {
  return pointer && with_window(0, [&](Window3D& w) {
           void* found = w.fetch_TVC_node_from_cache(node);
           if (!found) found = w.fetch_scene_node_from_cache(node);
           if (found) *pointer = found;
           return found != nullptr;
         });
}

int tve_node_get_name(int node, char* name) {
  const Window3D* w = find_window(0);
  return (w && (copy_name(w->fetch_TVC_node_from_cache(node), name) ||
                copy_name(w->fetch_scene_node_from_cache(node), name))) ||
         copy_name(Kernel::get()->find_scene_node(node), name);
}

int tve_node_get_name_core3d(int node, char* name) {
  return copy_name(Kernel::get()->fetch_TVC_node_from_cache(node), name) ||
         copy_name(Kernel::get()->find_scene_node(node), name);
}

int tve_node_set_name(int node, const char* name) {
  return give_name(Kernel::get()->find_scene_node(node), name) ||
         with<Node>(node, [&](Node& n) { return give_name(&n, name); });
}

int tve_node_set_name_core3d(int node, const char* name) {
  return give_name(Kernel::get()->find_scene_node(node), name) ||
         give_name(Kernel::get()->fetch_TVC_node_from_cache(node), name);
}

int tve_node_get_num_children(int node, size_t* count) {
  return count && with<Node>(node, [&](Node& n) { *count = n.get_num_children(); });
}

int tve_node_get_child_by_index(int node, size_t index, int* child) {
  return child && with_window(0, [&](Window3D& w) {
           const Node* parent = find<Node>(w, node);
           Node* found = parent ? parent->get_child(index) : nullptr;
           *child = found ? found->getid() : -1;
           if (found && !find<Node>(w, *child)) {
             Kernel::get()->add_TVC_node_to_cache(found);
             w.add_TVC_node(found);
           }
           return found != nullptr;
         });
}

int tve_node_add_child(int parent, int child) {
  return with_parent_and_child(parent, child, [](Node& p, Node& c, Window3D&) { return p.add_child(&c); });
}

int tve_node_remove_child(int parent, int child) {
  return with_parent_and_child(parent, child,
                               [](Node& p, Node& c, Window3D& w) { return p.remove_child(&c, w.get_renderer()); });
}

int tve_node_set_render_state(int node, int state, int recursive) {
  return with<Node>(node, [&](Node& n) { n.set_render_state(state != 0, recursive > 0 ? &n : nullptr); });
}

int tve_node_get_render_state(int node, int* state) {
  return state && with<Node>(node, [&](Node& n) { *state = n.get_render_state(); });
}

int tve_node_set_children_render_state(int node, int state, int recursive) {
  return with<Node>(node, [&](Node& n) { n.set_children_render_state(state != 0, recursive > 0 ? &n : nullptr); });
}

int tve_node_get_children_render_state(int node, int* state) {
  return state && with<Node>(node, [&](Node& n) { *state = n.get_children_render_state(); });
}

int tve_node_kill(int window, int node) {
  SceneData* scene = Kernel::get()->get_scene_data();
  return scene && with_renderer(window, [&](tvc::Renderer& renderer, Window3D& w) {
           Node* core_node = scene->get_TVC_node(node);
           if (const auto* system = tvc::node_cast<tvc::ParticleSystem>(core_node))
             forget_emitters_and_actions(*scene, *system);
           if (SceneNode* scene_node = scene->get_node(node)) {
             scene->kill_node(scene_node, &renderer, w.getid());
           } else if (core_node) {
             kill_bare_node(*scene, *core_node, &renderer);
           } else {
             return false;
           }
           renderer.flush_pipeline();
           return true;
         });
}
