#pragma once

// The last step of the host functions that create scene objects. For an unknown window an object is created all the
// same, in none. Both give 0, and write no id, while the engine core is not running.

#include "engine/core/default_nodes.h"
#include "engine/host_api/lookup.h"

namespace tve {

/// Creates an object with one of the creators of default_nodes.h, and writes its id.
template <typename Kind>
int create_default(int window, Kind* (*creator)(SceneData&), int* id) {
  return put_id(id, create_node(find_window(window), creator));
}

/// Puts a core object that is ready for use into the scene, in a scene node of a `Kind`, and writes its id.
template <typename Kind>
int adopt(int window, tvc::Node& object, int* id) {
  SceneData* scene = Kernel::get()->get_scene_data();
  if (!scene) return 0;
  Kind* node = scene->create_node<Kind>(&object);
  with_window(window, [&](Window3D& w) { w.add_scene_node(node); });
  return put_id(id, node);
}

}  // namespace tve
