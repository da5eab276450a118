#include "core/render/gpu_program_uniform.h"

#include <cstring>

namespace tvc {

void GpuProgramUniform::store(GPU_SHADER_UNIFORM new_type, const void* components, std::size_t size, int new_count) {
  const auto* first = static_cast<const std::byte*>(components);
  if (size <= kInlineSize) {
    if (size > 0) std::memcpy(inline_.data(), first, size);
  } else {
    bytes_.assign(first, first + size);
  }
  size_ = size;
  type = new_type;
  count = new_count;
  upload_needed_ = true;
}

}  // namespace tvc
