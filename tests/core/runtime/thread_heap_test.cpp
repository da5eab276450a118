#include "core/runtime/thread_heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace tvc::utils {
namespace {

/// Of the mapping that holds `address`: the bytes that may be written from there on, and the bytes in memory.
struct Mapping {
  std::uintptr_t writable = 0;
  std::uintptr_t resident = 0;
};

Mapping mapping_of(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  Mapping found;
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    std::uintptr_t start = 0, end = 0;
    char permissions[5] = {};
    if (std::sscanf(line.c_str(), "%lx-%lx %4s", &start, &end, permissions) == 3) {
      if (inside) break;
      inside = start <= at && at < end;
      if (inside && std::string(permissions).starts_with("rw")) found.writable = end - at;
    } else if (std::uintptr_t kilobytes = 0; inside && std::sscanf(line.c_str(), "Rss: %lu kB", &kilobytes) == 1) {
      found.resident = kilobytes << 10;
    }
  }
  return found;
}

TEST(ThreadHeap, IsMadeWritableAtOnceAndItsPagesAreGivenBack) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__GLIBC__)
  GTEST_SKIP() << "only glibc's own allocator keeps a heap for each thread";
#endif
  Mapping heap;
  std::thread([&] {
    grow_thread_heap(kRenderThreadHeap);
    void* volatile block = std::malloc(64);
    heap = mapping_of(block);
    std::free(block);
  }).join();
  // A thread's heap starts with some 132 kB that may be written; a page of each block left in memory would be 1 MB.
  EXPECT_GT(heap.writable, kRenderThreadHeap / 2);
  EXPECT_LT(heap.resident, 256u << 10);
}

}  // namespace
}  // namespace tvc::utils
