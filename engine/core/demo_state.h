#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "core/runtime/thread.h"

namespace tve {

/// Holds what families of host functions keep for as long as a demo runs, such as physics actor arrays or a node
/// editor's selection, so that the engine core can free it without knowing the types.
class DemoState {
 public:
  /// The demo's one T, made at first use and destroyed when the engine core stops. Any thread may ask for it; a T
  /// that several threads use brings its own lock.
  template <typename T>
  T& get() {
    const tvc::ScopedLock lock(lock_);
    std::shared_ptr<void>& object = objects_[typeid(T)];
    if (!object) object = std::make_shared<T>();
    return *static_cast<T*>(object.get());
  }

  /// Calls `action(T&)` on the demo's one T while holding a lock that belongs to that T, and returns what the action
  /// returns. For a T that several threads use and that has no lock of its own.
  template <typename T, typename Action>
  decltype(auto) with_locked(Action&& action) {
    Locked<T>& locked = get<Locked<T>>();
    const tvc::ScopedLock lock(locked.lock);
    return action(locked.value);
  }

  void clear() {
    const tvc::ScopedLock lock(lock_);
    objects_.clear();
  }

 private:
  template <typename T>
  struct Locked {
    tvc::ThreadLock lock;
    T value;
  };

  tvc::ThreadLock lock_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> objects_;
};

}  // namespace tve
