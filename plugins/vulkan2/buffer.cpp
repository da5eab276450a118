#include "plugins/vulkan2/buffer.h"

#include "plugins/vulkan2/choices.h"

namespace tvc::vulkan {
namespace {

std::optional<uint32_t> memory_type_for(const vk_physical_device& gpu, uint32_t type_bits, MemoryUse use) {
  // Vulkan guarantees a coherent type for every buffer, which spares all flushing.
  constexpr VkMemoryPropertyFlags kHost = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
  if (use == MemoryUse::kDevice) {
    return vk_memory_type_from_properties(gpu.memory, type_bits, 0, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
  }
  return vk_memory_type_from_properties(gpu.memory, type_bits, kHost,
                                        use == MemoryUse::kHostReads ? VK_MEMORY_PROPERTY_HOST_CACHED_BIT : 0);
}

}  // namespace

VkDeviceSize heap_size_for(const vk_physical_device& gpu, MemoryUse use) {
  const auto type = memory_type_for(gpu, ~0u, use);
  return type ? gpu.memory.memoryHeaps[gpu.memory.memoryTypes[*type].heapIndex].size : 0;
}

bool allocate_memory(vk_logical_device& device, const VkMemoryRequirements& needs, MemoryUse use, bool addressable,
                     Owned<VkDeviceMemory>& memory, Failure& failure) {
  failure.size = needs.size;
  const auto type = memory_type_for(device.gpu, needs.memoryTypeBits, use);
  if (!type) return failure.passed(Failure::kFindMemory, VK_ERROR_FEATURE_NOT_PRESENT);
  const VkMemoryAllocateFlagsInfo flags{.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_FLAGS_INFO,
                                        .flags = VK_MEMORY_ALLOCATE_DEVICE_ADDRESS_BIT};
  const VkMemoryAllocateInfo info{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO, addressable ? &flags : nullptr, needs.size,
                                  *type};
  return failure.passed(Failure::kAllocate,
                        device.create(device.vk.vkAllocateMemory, device.vk.vkFreeMemory, info, memory));
}

std::shared_ptr<vk_buffer_memory> vk_buffer_memory::create(vk_logical_device& device, VkDeviceSize size,
                                                           VkBufferUsageFlags usage, MemoryUse use, Failure& failure) {
  const DeviceCommands& vk = device.vk;
  const bool addressable = usage & VK_BUFFER_USAGE_SHADER_DEVICE_ADDRESS_BIT;
  auto made = std::make_shared<vk_buffer_memory>();
  made->size = failure.size = size;
  const VkBufferCreateInfo info{.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO, .size = size, .usage = usage};
  const VkResult created = size == 0 ? VK_ERROR_INITIALIZATION_FAILED
                                     : device.create(vk.vkCreateBuffer, vk.vkDestroyBuffer, info, made->buffer);
  if (!failure.passed(Failure::kCreate, created)) return nullptr;

  VkMemoryRequirements needs{};
  vk.vkGetBufferMemoryRequirements(device.handle(), made->buffer.get(), &needs);
  made->allocation_size = needs.size;
  if (!allocate_memory(device, needs, use, addressable, made->memory, failure) ||
      !failure.passed(Failure::kBind,
                      vk.vkBindBufferMemory(device.handle(), made->buffer.get(), made->memory.get(), 0))) {
    return nullptr;
  }
  if (use != MemoryUse::kDevice) {
    void* mapped = nullptr;
    if (!failure.passed(Failure::kMap,
                        vk.vkMapMemory(device.handle(), made->memory.get(), 0, VK_WHOLE_SIZE, 0, &mapped)))
      return nullptr;
    made->mapped = static_cast<std::byte*>(mapped);
  }
  if (addressable) {
    const VkBufferDeviceAddressInfo query{.sType = VK_STRUCTURE_TYPE_BUFFER_DEVICE_ADDRESS_INFO,
                                          .buffer = made->buffer.get()};
    made->address = vk.vkGetBufferDeviceAddress(device.handle(), &query);
  }
  return made;
}

std::shared_ptr<vk_buffer_memory> BufferPool::take(vk_logical_device& device, VkDeviceSize size,
                                                   VkBufferUsageFlags usage, Failure& failure) {
  const auto is_free = [](const auto& buffer) { return buffer.use_count() == 1; };
  for (const auto& buffer : buffers_) {
    if (is_free(buffer) && buffer->size >= size) return buffer;
  }
  // The free ones are too small. Data that has outgrown a buffer is likely to go on growing.
  if (std::erase_if(buffers_, is_free) != 0) size += size / 2;
  auto buffer = vk_buffer_memory::create(device, size, usage, MemoryUse::kHostWrites, failure);
  if (buffer) buffers_.push_back(buffer);
  return buffer;
}

}  // namespace tvc::vulkan
