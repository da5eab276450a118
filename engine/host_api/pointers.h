#pragma once

// The `_ptr` host functions get their pointers from scripts, so a pointer may be null, that of a killed object, or
// one that some other function returned for something else. Nothing here reads through a pointer before it is known.
// Results are as in lookup.h.

#include "engine/host_api/lookup.h"

namespace tve {

/// `pointer` if it is a living node of the scene that is a `T` or derived from one, else null. One hash look-up.
template <typename T>
T* checked(T* pointer) {
  return tvc::node_cast<T>(SceneData::find_living_TVC_node(pointer));
}

/// `renderer` if it is that of the calling script's window, or of another window of the calling thread. Else null.
tvc::Renderer* checked(tvc::Renderer* renderer);

/// `action(T&)`.
template <typename T, typename Action>
auto with_pointer(T* pointer, Action action) {
  T* node = checked(pointer);
  return detail::act(action, node, node);
}

/// `action(T&, tvc::Renderer&)`.
template <typename T, typename Action>
auto with_pointer(tvc::Renderer* renderer, T* pointer, Action action) {
  return detail::act(action, checked(renderer) ? checked(pointer) : nullptr, renderer);
}

}  // namespace tve
