#include "engine/host_api/pointers.h"

#include "engine/core/core3d.h"
#include "engine/core/window_registry.h"

namespace tve {

tvc::Renderer* checked(tvc::Renderer* renderer) {
  const Window3D* current = find_window(0);
  if (current && current->get_renderer() == renderer) return renderer;

  bool known = false;
  with_core([&](Core3D& core) {
    // Only the calling thread's own windows have their renderer read: another thread may be tearing down that of
    // a window it renders.
    core.windows().for_each([&](Window3D& window) {
      known = known || (window.get_thread() == tvc::Thread() && window.get_renderer() == renderer);
    });
  });
  return known ? renderer : nullptr;
}

}  // namespace tve
