#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tvc {

/// GPU buffer sizes are 32-bit, so no vertex or index array may be larger.
inline constexpr std::size_t kMaxGpuBufferSize = UINT32_MAX;

/// Uninitialised memory for vertex data that starts at a chosen alignment.
class AlignedBlock {
 public:
  /// Replaces the block by one for `count` elements. `alignment` need not be a power of two; below 1 it asks for
  /// nothing special. False, with the block empty, when there is no memory or it would exceed kMaxGpuBufferSize.
  bool allocate(std::size_t count, std::size_t element_size, int alignment);
  void reset();

  /// Null while empty.
  void* data() const { return data_; }

 private:
  std::unique_ptr<std::byte[]> base_;
  void* data_ = nullptr;
};

}  // namespace tvc
