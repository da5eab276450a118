#pragma once

#include "plugins/vulkan2/device.h"

namespace tvc::vulkan {

/// Why a buffer or an image could not be made.
struct Failure {
  enum Step { kCreate, kFindMemory, kAllocate, kBind, kMap, kView, kFill };

  /// Records the outcome of a step, and tells whether it succeeded.
  bool passed(Step tried, VkResult outcome) {
    step = tried;
    result = outcome;
    return result == VK_SUCCESS;
  }
  const char* text() const { return vk_err_to_str(result); }

  Step step = kCreate;
  VkResult result = VK_SUCCESS;
  unsigned long size = 0;  ///< The bytes that were asked for.
};

/// Who reads and writes a block of memory. All but kDevice are coherent and stay mapped.
enum class MemoryUse { kDevice, kHostWrites, kHostReads };

/// The size of the heap that memory for `use` comes from; 0 when no memory type suits it.
VkDeviceSize heap_size_for(const vk_physical_device& gpu, MemoryUse use);

bool allocate_memory(vk_logical_device& device, const VkMemoryRequirements& needs, MemoryUse use, bool addressable,
                     Owned<VkDeviceMemory>& memory, Failure& failure);

/// A buffer with memory of its own.
struct vk_buffer_memory {
  /// Null on failure.
  static std::shared_ptr<vk_buffer_memory> create(vk_logical_device& device, VkDeviceSize size,
                                                  VkBufferUsageFlags usage, MemoryUse use, Failure& failure);

  Owned<VkDeviceMemory> memory;
  Owned<VkBuffer> buffer;
  VkDeviceSize size = 0;
  VkDeviceSize allocation_size = 0;  ///< At least `size`.
  std::byte* mapped = nullptr;       ///< The whole allocation; null for device memory.
  VkDeviceAddress address = 0;       ///< Only with the device-address usage.
};

/// Host buffers for data that is rewritten while the GPU may still read its earlier versions.
class BufferPool {
 public:
  /// A mapped buffer of at least `size` bytes that nobody else holds; null on failure. `usage` never varies.
  std::shared_ptr<vk_buffer_memory> take(vk_logical_device& device, VkDeviceSize size, VkBufferUsageFlags usage,
                                         Failure& failure);

 private:
  std::vector<std::shared_ptr<vk_buffer_memory>> buffers_;
};

}  // namespace tvc::vulkan
