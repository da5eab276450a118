#pragma once

#include <cstdint>
#include <map>
#include <span>

#include "core/runtime/bytes.h"
#include "core/runtime/thread.h"

namespace tve {

/// Owns the blocks of memory that scripts hold pointers to, until a script kills them or the engine core stops. Safe
/// on any thread.
class MemoryBuffers {
 public:
  /// Takes the bytes over and answers where they stay; an empty block is not kept.
  std::span<uint8_t> memory_buffer_new(tvc::Bytes bytes);

  /// Releases the block that starts at `data`; does nothing for any other pointer.
  void memory_buffer_del(const void* data);

  /// The bytes from `address` to the end of the block that it points into; empty when it points into none.
  std::span<uint8_t> bytes_from(const void* address);

  void clear();

 private:
  tvc::ThreadLock lock_;
  std::map<uintptr_t, tvc::Bytes> blocks_;  ///< By their address.
};

}  // namespace tve
