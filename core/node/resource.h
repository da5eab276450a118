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

  /// Tells the manager too, which finds its resources by name.
  void set_name(const char* name) override;

 private:
  friend class ResourceMgr;

  std::atomic<ResourceMgr*> manager_ = nullptr;
  /// When the manager listed it: of two that bear one name, the earlier is found.
  std::uint64_t listed_at_ = 0;
};

}  // namespace tvc
