#include "core/node/resource.h"

#include "core/node/resource_mgr.h"

namespace tvc {

Resource::~Resource() {
  if (ResourceMgr* manager = manager_) manager->unlist(this);
}

}  // namespace tvc
