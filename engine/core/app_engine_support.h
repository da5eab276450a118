#pragma once

// What the source files of AppEngine share.

#include <type_traits>

#include "engine/core/core3d.h"
#include "engine/core/kernel.h"

namespace tve {

/// The result of `action(Core3D&)`; zero or null without an engine core.
template <typename Action>
auto with_core(Action action) {
  using Result = std::invoke_result_t<Action, Core3D&>;
  Core3D* core = Kernel::get()->get_core3d();
  return core ? action(*core) : Result();
}

/// The result of `action(Window3D&)`; zero or null when there is no such window.
template <typename Action>
auto with_window3d(int id, Action action) {
  using Result = std::invoke_result_t<Action, Window3D&>;
  Window3D* window = Kernel::get()->core3d_get_window3d(id);
  return window ? action(*window) : Result();
}

}  // namespace tve
