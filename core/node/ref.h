#pragma once

#include <utility>

#include "core/node/node.h"

namespace tvc {

/// A pointer that holds one reference on a node, so that the node lives at least as long as it does.
///
/// Its destructor and assignment have no renderer to free GPU objects with. An owner that has one calls
/// `reset(renderer)` first, usually in its `_cleanup`. `T` need only be complete where a `Ref` is filled or read.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(T* node) : node_(node) {
    if (node_) node_->hold();
  }
  Ref(const Ref& other) : node_(other.node_) {
    if (node_) node_->hold();
  }
  Ref(Ref&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
  template <class Derived>
  Ref(const Ref<Derived>& other) : Ref(other.get()) {}
  ~Ref() { reset(nullptr); }

  Ref& operator=(Ref other) noexcept {
    std::swap(node_, other.node_);
    return *this;
  }

  /// Lets go of the node and returns the references that it has left; at 0 it was destroyed through `renderer`.
  int reset(Renderer* renderer) { return node_ ? std::exchange(node_, nullptr)->let_go(renderer) : 0; }
  /// Holds `node` instead, which may be null or the node already held.
  void reset(Renderer* renderer, T* node) {
    Ref next(node);
    reset(renderer);
    *this = std::move(next);
  }
  /// Lets go of the node without destroying it, for a function that hands a raw pointer to a new owner.
  T* detach() {
    if (node_) node_->count(0, -1);
    return static_cast<T*>(std::exchange(node_, nullptr));
  }

  T* get() const { return static_cast<T*>(node_); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return node_ != nullptr; }
  bool operator==(const Ref&) const = default;

 private:
  Node* node_ = nullptr;
};

/// A new node with one reference, which the result holds.
template <class T, class... Args>
Ref<T> make_ref(Args&&... args) {
  return Ref<T>(new T(std::forward<Args>(args)...));
}

}  // namespace tvc
