#include "core/render/aligned_block.h"

#include <algorithm>
#include <new>
#include <numeric>

#include "core/runtime/huge_pages.h"

namespace tvc {

bool AlignedBlock::allocate(std::size_t count, std::size_t element_size, int alignment) {
  reset();
  if (count > kMaxGpuBufferSize / element_size) return false;

  // Whatever is asked for, the block must suit floats.
  const std::size_t step = std::lcm<std::size_t>(std::max(alignment, 1), alignof(float));
  base_.reset(new (std::nothrow) std::byte[count * element_size + step - 1]);
  if (!base_) return false;
  utils::prefer_huge_pages(base_.get(), count * element_size);
  const std::size_t excess = reinterpret_cast<std::uintptr_t>(base_.get()) % step;
  data_ = base_.get() + (step - excess) % step;
  return true;
}

void AlignedBlock::reset() {
  base_.reset();
  data_ = nullptr;
}

}  // namespace tvc
