#pragma once

#include "core/node/node.h"

namespace tvc {

class ResourceMgr;

/// A node that belongs to a renderer and is listed by a manager: a texture, a material, a GPU program or buffer.
class Resource : public Node {
 public:
  static constexpr NodeType kType = NodeType::kResource;

  Resource() { set_type(kType); }
  /// Leaves the manager's list, however it came to be destroyed.
  ~Resource() override;

  /// The manager that lists it, or null.
  ResourceMgr* get_manager() const { return manager_; }

 private:
  friend class ResourceMgr;

  std::atomic<ResourceMgr*> manager_ = nullptr;
};

}  // namespace tvc
