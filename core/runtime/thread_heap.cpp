#include "core/runtime/thread_heap.h"

#include <cstdlib>
#include <vector>

namespace tvc::utils {

void grow_thread_heap(std::size_t bytes) {
  // Blocks below the size that the library maps apart (128 kB at first) come from the thread's heap, each making more
  // of it writable. Given back together, they leave it so, and their pages to the system. A block is kept through a
  // volatile pointer: a compiler may leave out an allocation whose block is never used.
  constexpr std::size_t kBlock = 120 << 10;
  std::vector<void*> blocks;
  blocks.reserve(bytes / kBlock + 1);
  for (std::size_t taken = 0; taken < bytes; taken += kBlock) {
    void* volatile block = std::malloc(kBlock);
    blocks.push_back(static_cast<void*>(block));
  }
  for (void* block : blocks) std::free(block);
}

}  // namespace tvc::utils
