#pragma once

#include "core/node/resource_mgr.h"
#include "core/scene/material.h"

namespace tvc {

/// The list of all materials.
class MaterialMgr : public ResourceMgr {
 public:
  static MaterialMgr* get();

  /// A new material whose one reference is the manager's. A null name keeps the default one.
  Material* create_material(const char* name);
  /// The first material of that name; null when there is none or the name is null or empty.
  Material* get_material(const char* name) const;
};

}  // namespace tvc
