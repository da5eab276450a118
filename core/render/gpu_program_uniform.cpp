#include "core/render/gpu_program_uniform.h"

namespace tvc {

void GpuProgramUniform::store(GPU_SHADER_UNIFORM new_type, const void* components, std::size_t size, int new_count) {
  const auto* first = static_cast<const std::byte*>(components);
  bytes_.assign(first, first + size);
  type = new_type;
  count = new_count;
  upload_needed_ = true;
}

}  // namespace tvc
