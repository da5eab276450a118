#include "core/node/resource.h"

#include "core/node/resource_mgr.h"

namespace tvc {

Resource::~Resource() {
  if (ResourceMgr* manager = manager_) manager->unlist(this);
}

void Resource::set_name(const char* name) {
  ResourceMgr* manager = manager_;
  if (manager && name) {
    manager->rename(*this, name);
  } else {
    Node::set_name(name);
  }
}

}  // namespace tvc
