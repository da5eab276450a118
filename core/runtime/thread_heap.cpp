#include "core/runtime/thread_heap.h"

#include <cstdlib>
#include <vector>

namespace tvc::utils {

void grow_thread_heap(std::size_t bytes) {
  // Blocks below the size that the library maps apart (128 kB at first) come from the thread's heap, each growing
  // it. Given back together, they leave the heap at its size, and their pages to the system.
  constexpr std::size_t kBlock = 120 << 10;
  std::vector<void*> blocks;
  blocks.reserve(bytes / kBlock + 1);
  for (std::size_t taken = 0; taken < bytes; taken += kBlock) blocks.push_back(std::malloc(kBlock));
  for (void* block : blocks) std::free(block);
}

}  // namespace tvc::utils
