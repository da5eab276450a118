#include "core/runtime/huge_pages.h"

#include <sys/mman.h>

#include <memory>

#include "core/runtime/bytes.h"

namespace tvc::utils {

void prefer_huge_pages(void* block, std::size_t size) {
  constexpr std::size_t kHugePageSize = 2 << 20;
  if (std::align(kHugePageSize, 2 * kHugePageSize, block, size)) {
    madvise(block, align_down_u64(size, kHugePageSize), MADV_HUGEPAGE);
  }
}

}  // namespace tvc::utils
