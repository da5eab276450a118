#pragma once

#include "engine/host_api/lookup.h"

namespace tve {

/// A scene node under construction, with its core object of type `T`. It is killed again unless it is kept.
template <typename T, typename Kind>
class NewNode {
 public:
  /// `creator` is one of default_nodes.h.
  NewNode(Window3D& window, Kind* (*creator)(SceneData&)) : window_(window), node_(*create_node(&window, creator)) {}
  NewNode(const NewNode&) = delete;
  NewNode& operator=(const NewNode&) = delete;
  ~NewNode() {
    if (!kept_) discard_node(window_, &node_);
  }

  Kind& node() const { return node_; }
  T& object() const { return static_cast<T&>(*node_.get_TVC_node()); }

  /// Marks the node compiled, so that compiling the scene leaves it alone, writes its id and returns 1.
  int keep(int* id) {
    kept_ = true;
    node_.set_compiled(true);
    put(id, node_.getid());
    return 1;
  }

 private:
  Window3D& window_;
  Kind& node_;
  bool kept_ = false;
};

}  // namespace tve
