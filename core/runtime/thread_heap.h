#pragma once

#include <cstddef>

namespace tvc::utils {

/// What a thread that creates a GPU context and compiles its first programs grows its heap to: Mesa's software driver
/// takes 8 MB for one small program, 19 MB for fifty and 25 MB for pyrotex's demo.
inline constexpr std::size_t kRenderThreadHeap = 32 << 20;

/// Makes about `bytes` of the calling thread's own heap writable at once, and gives the memory back. glibc's
/// allocator makes a thread's heap writable by as little as each allocation needs, each time with a system call that
/// changes the thread's mapping: a driver's first compile on a new thread makes some 2,000 of them, 3 ms for one small
/// program. Once made writable, the heap stays so when its top is given back, and is not changed again until it passes
/// that size. That holds for a thread with a heap of its own, where blocks of 120 kB come from the heap and a free top
/// of that size is trimmed, as by default; elsewhere it costs some 270 allocations and leaves at most a page of each
/// (1 MB) in memory: where the heaps are shared or trimmed later, or where overcommit is strict and a trimmed heap is
/// made inaccessible again.
void grow_thread_heap(std::size_t bytes);

}  // namespace tvc::utils
