#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <span>

namespace tve {

/// A block of memory that was handed to a script.
struct tve_Memory_Buffer {
  /// Where the block came from, which decides how it is released.
  enum class Kind {
    kNew = 1,   ///< `new unsigned char[]`
    kFile = 2,  ///< tvc::utils::file_content_read
    kZip = 3,   ///< one of the zip extractors
  };

  unsigned char* data = nullptr;
  size_t size = 0;
  Kind kind = Kind::kNew;
};

/// Owns the blocks that scripts hold pointers to, until a script kills them or the engine core stops. Safe on any
/// thread.
class MemoryBuffers {
 public:
  ~MemoryBuffers() { clear(); }

  /// Takes a block over; a null one is ignored.
  void memory_buffer_new(const tve_Memory_Buffer& buffer);

  /// Releases the block that starts at `data`; does nothing for any other pointer.
  void memory_buffer_del(const void* data);

  /// The bytes from `address` to the end of the block that it points into; empty when it points into none.
  std::span<unsigned char> bytes_from(const void* address) const;

  void clear();

 private:
  mutable std::mutex mutex_;
  std::map<const void*, tve_Memory_Buffer> buffers_;
};

}  // namespace tve
