#pragma once

// The steps that host functions share: finding the window, finding the id and testing its kind.
//
// Each `with` function calls `action` on what it found and returns the action's result, or 1 when the action has
// none. When something is missing it calls nothing and returns 0, or the null of the action's result type.
// Window id 0 names the calling script's own window.

#include <type_traits>

#include "core/node/node.h"
#include "core/runtime/text.h"
#include "engine/core/kernel.h"
#include "engine/core/scene_data.h"
#include "engine/core/window3d.h"
#include "engine/core/window_registry.h"

namespace tve {

namespace detail {

/// Calls `action(*first, *second)`, or `action(*first)` when that is all it takes; see above for the result.
template <typename Action, typename First, typename Second>
auto act(Action& action, First* first, Second* second) {
  const auto call = [&] {
    if constexpr (std::is_invocable_v<Action&, First&>) {
      return action(*first);
    } else {
      return action(*first, *second);
    }
  };
  using Result = decltype(call());
  // Misuse is rare: the path that finds something is kept short and together.
  if (!first) [[unlikely]] {
    return std::conditional_t<std::is_void_v<Result>, int, Result>{};
  }
  if constexpr (std::is_void_v<Result>) {
    call();
    return 1;
  } else {
    return call();
  }
}

/// `find_window` for any window but the calling script's own. Out of line, and cold, so that every host function
/// keeps its common path short and moves this one away.
[[gnu::cold]] Window3D* find_registered_window(int window);

}  // namespace detail

/// Null without an engine core or for an unknown id. Id 0 from a running script is its window, found first.
inline Window3D* find_window(int window) {
  if (window == 0) [[likely]] {
    if (Window3D* current = CurrentWindow::get()) [[likely]] {
      return current;
    }
  }
  return detail::find_registered_window(window);
}

/// The core object of that id in a window's view of the scene, if it is a `T` or derived from one. Else null.
/// Asks the view itself, whose look-up takes no lock when it is repeated.
template <typename T>
T* find(const Window3D& window, int id) {
  const SceneData* view = window.get_scene_data();
  if (!view) [[unlikely]] {
    return nullptr;
  }
  return tvc::node_cast<T>(view->get_TVC_node(id));
}

/// `action(Core3D&)`.
template <typename Action>
auto with_core(Action action) {
  Core3D* core = Kernel::get()->get_core3d();
  return detail::act(action, core, core);
}

/// `action(Window3D&)`.
template <typename Action>
auto with_window(int window, Action action) {
  Window3D* found = find_window(window);
  return detail::act(action, found, found);
}

/// `action(tvc::Renderer&)` or `action(tvc::Renderer&, Window3D&)`.
template <typename Action>
auto with_renderer(int window, Action action) {
  Window3D* found = find_window(window);
  return detail::act(action, found ? found->get_renderer() : nullptr, found);
}

/// `action(T&)` or `action(T&, Window3D&)`.
template <typename T, typename Action>
auto with(int window, int id, Action action) {
  Window3D* found = find_window(window);
  return detail::act(action, found ? find<T>(*found, id) : nullptr, found);
}

/// The same in the calling script's own window.
template <typename T, typename Action>
auto with(int id, Action action) {
  return with<T>(0, id, action);
}

/// `action(A&, B&)` for two ids of one window.
template <typename A, typename B, typename Action>
auto with_both(int window, int a, int b, Action action) {
  Window3D* found = find_window(window);
  B* second = found ? find<B>(*found, b) : nullptr;
  return detail::act(action, second ? find<A>(*found, a) : nullptr, second);
}

/// Writes an out-parameter, which a caller may leave null.
template <typename T, typename Value>
void put(T* out, const Value& value) {
  if (out) *out = static_cast<T>(value);
}

/// Writes the id of `found` unless that is null, and returns 1 if it is not.
template <typename T>
int put_id(int* out, const T* found) {
  if (found) put(out, found->getid());
  return found != nullptr;
}

inline void put(float* x, float* y, float* z, const tvc::vec3& value) {
  put(x, value.x);
  put(y, value.y);
  put(z, value.z);
}

inline void put(float* xyz, const tvc::vec3& value) {
  if (xyz) put(xyz, xyz + 1, xyz + 2, value);
}

inline void put(float* xyzw, const tvc::vec4& value) { value.to_float_array(xyzw); }

inline void put(float* x, float* y, float* z, float* w, const tvc::vec4& value) {
  put(x, value.x);
  put(y, value.y);
  put(z, value.z);
  put(w, value.w);
}

/// Fills a caller's buffer of 128 characters. A null buffer or a null name changes nothing.
inline void put_name(char* out, const char* name) {
  if (name) tvc::utils::copy_text(out, tvc::Node::kMaxNameLength + 1, name);
}

/// Makes a scene node with one of the creators of default_nodes.h, and gives it to `window` unless that is null.
/// Null while the engine core is not running.
template <typename Kind>
Kind* create_node(Window3D* window, Kind* (*creator)(SceneData&)) {
  SceneData* scene = Kernel::get()->get_scene_data();
  Kind* node = scene ? creator(*scene) : nullptr;
  if (node && window) window->add_scene_node(node);
  return node;
}

/// Undoes `create_node` for a creator that has failed, and returns that creator's result, 0.
inline int discard_node(Window3D& window, SceneNode* node) {
  Kernel::get()->get_scene_data()->kill_node(node, window.get_renderer(), window.getid());
  return 0;
}

}  // namespace tve
