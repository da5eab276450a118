#include "engine/core/memory_buffers.h"

#include <utility>

namespace tve {

std::span<uint8_t> MemoryBuffers::memory_buffer_new(tvc::Bytes bytes) {
  if (bytes.empty()) return {};
  const auto address = reinterpret_cast<uintptr_t>(bytes.data());
  const tvc::ScopedLock lock(lock_);
  return blocks_[address] = std::move(bytes);
}

void MemoryBuffers::memory_buffer_del(const void* data) {
  const tvc::ScopedLock lock(lock_);
  blocks_.erase(reinterpret_cast<uintptr_t>(data));
}

std::span<uint8_t> MemoryBuffers::bytes_from(const void* address) {
  const auto position = reinterpret_cast<uintptr_t>(address);
  const tvc::ScopedLock lock(lock_);
  const auto next = blocks_.upper_bound(position);
  if (next == blocks_.begin()) return {};
  auto& [start, bytes] = *std::prev(next);
  const size_t offset = position - start;
  return offset < bytes.size() ? std::span(bytes).subspan(offset) : std::span<uint8_t>();
}

void MemoryBuffers::clear() {
  const tvc::ScopedLock lock(lock_);
  blocks_.clear();
}

}  // namespace tve
