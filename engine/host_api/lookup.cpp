#include "engine/host_api/lookup.h"

#include "engine/core/script_threads.h"

namespace tve::detail {

Window3D* find_registered_window(int window) {
  // A script thread that was left behind finds its way here, having lost its own window, and goes no further.
  ScriptThreads::stay_if_left_behind();
  return Kernel::get()->core3d_get_window3d(window);
}

}  // namespace tve::detail
