#include "core/render/render_target.h"

#include "core/runtime/id.h"

namespace tvc {

GpuRenderTarget::GpuRenderTarget() : id(utils::gen_id()), name("GpuRenderTarget_" + std::to_string(id)) {}

int GpuRenderTarget::d3d12_set_color_handle_index(size_t index, size_t value) {
  if (index >= kMaxColorTargets) return 0;
  d3d12.color_handle_indices[index] = value;
  return 1;
}

}  // namespace tvc
