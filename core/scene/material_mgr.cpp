#include "core/scene/material_mgr.h"

namespace tvc {

MaterialMgr* MaterialMgr::get() {
  static MaterialMgr manager;
  return &manager;
}

Material* MaterialMgr::create_material(const char* name) {
  const Ref<Material> material = make_ref<Material>();
  material->set_name(name);
  add_resource(material.get());
  return material.get();
}

Material* MaterialMgr::get_material(const char* name) const {
  return name && *name ? node_cast<Material>(get_resource(name)) : nullptr;
}

}  // namespace tvc
