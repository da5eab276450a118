#include "core/node/resource_mgr.h"
#include "core/render/renderer.h"

namespace tvc {

int renderer_id_of(const Renderer& renderer) { return renderer.getid(); }

}  // namespace tvc
