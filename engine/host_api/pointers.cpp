#include "engine/host_api/pointers.h"

#include "engine/core/core3d.h"
#include "engine/core/window_registry.h"

namespace tve {

tvc::Renderer* checked(tvc::Renderer* renderer) {
  const Window3D* current = find_window(0);
  if (current && current->get_renderer() == renderer) return renderer;

  bool known = false;
  with_core([&](Core3D& core) {
    core.windows().for_each([&](Window3D& window) {
      known = known || (window.get_renderer() == renderer && window.get_thread() == tvc::Thread());
    });
  });
  return known ? renderer : nullptr;
}

}  // namespace tve
