#pragma once

#include <cstddef>

namespace tvc::utils {

/// What a thread that creates a GPU context and compiles its first programs grows its heap to: Mesa's software driver
/// takes 8 MB for one small program, 19 MB for fifty and 25 MB for pyrotex's demo.
inline constexpr std::size_t kRenderThreadHeap = 32 << 20;

/// Grows the calling thread's own heap to about `bytes` at once, and gives the memory back. The C library grows a
/// thread's heap by as little as each allocation needs, each time with a system call that changes the thread's
/// mapping: a driver's first compile on a new thread makes some 2,000 of them, 3 ms for one small program. Grown
/// once, the heap keeps its size as address space, not as memory, and is not grown again until it passes it.
void grow_thread_heap(std::size_t bytes);

}  // namespace tvc::utils
