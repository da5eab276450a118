// Uniform and storage buffers. They live in coherent host memory that stays mapped, so mapping only hands out a
// pointer and nothing needs flushing.

#include <cstring>

#include "plugins/vulkan2/plugin.h"

namespace tvc::vulkan {
namespace {

/// Null unless the range lies within the buffer's memory.
std::byte* bytes_at(const GpuBufferData* data, size_t offset, size_t size) {
  const auto* part = part_of<vk_gpu_buffer>(data);
  if (!part || offset > part->buffer->allocation_size || size > part->buffer->allocation_size - offset) return nullptr;
  return part->buffer->mapped + offset;
}

/// As `bytes_at`, once shaders have finished writing the buffer.
const std::byte* settled_bytes_at(const GpuBufferData* data, size_t offset, size_t size) {
  const std::byte* bytes = bytes_at(data, offset, size);
  if (!bytes || data->type != GPU_BUFFER_SHADER_STORAGE) return bytes;
  // An empty submission is just the barrier that makes their writes visible to the host, and the wait for it.
  return part_of<vk_gpu_buffer>(data)->device.run_once([](VkCommandBuffer) {}) == VK_SUCCESS ? bytes : nullptr;
}

int copy_bytes(void* destination, const void* source, size_t size) {
  if (destination && source) std::memmove(destination, source, size);
  return destination && source;
}

void log_failure(Plugin& log, const Failure& failure) {
  if (failure.step == Failure::kCreate) {
    log.tracef_error("GPU buffer - unable to create a buffer objet (required size: %lu bytes) - err: %s.", failure.size,
                     failure.text());
  } else if (failure.step == Failure::kFindMemory) {
    log.tracef_error("GPU buffer - unable to find a memory type (required size: %lu bytes)", failure.size);
  } else {
    log.tracef_error("GPU buffer - unable to allocate memory (alloc size: %lu bytes) - err: %s.", failure.size,
                     failure.text());
  }
}

}  // namespace

vk_gpu_buffer::~vk_gpu_buffer() {
  if (buffer) device.buffer_budget.give_back(buffer->size);
}

void vk_gpu_buffer::detach() {
  owner.clear_mapped();
  owner.name = 0;
  owner.bound = false;
  owner.backend.reset();
}

int VulkanPLugin::gpu_buffer_alloc(RendererGpu* gpu, GpuBufferData* buffer, GPU_BUFFER_TYPE type,
                                   BUFFER_OBJECT_USAGE usage, unsigned size, const void* initial_data) {
  vk_logical_device* device = device_of(gpu);
  if (!device || !buffer || (type != GPU_BUFFER_UNIFORM && type != GPU_BUFFER_SHADER_STORAGE)) return 0;
  if (!device->buffer_budget.take(*this, size)) return 0;
  Failure failure;
  auto part = std::make_unique<vk_gpu_buffer>(*device, *buffer);
  // Both usages, since a descriptor keeps its type when it is given another buffer.
  part->buffer =
      vk_buffer_memory::create(*device, size, VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT | VK_BUFFER_USAGE_STORAGE_BUFFER_BIT,
                               MemoryUse::kHostWrites, failure);
  if (!part->buffer) {
    device->buffer_budget.give_back(size);
    log_failure(*this, failure);
    return 0;
  }
  // Without initial data the contents stay undefined until written.
  copy_bytes(part->buffer->mapped, initial_data, size);
  buffer->clear_mapped();
  buffer->backend = std::move(part);
  buffer->name = buffer->id;
  buffer->renderer_id = get_id();
  buffer->size = size;
  buffer->type = type;
  buffer->usage = usage;
  buffer->bound = true;
  return 1;
}

int VulkanPLugin::gpu_buffer_free(GpuBufferData* buffer) {
  if (auto* part = part_of<vk_gpu_buffer>(buffer)) part->detach();
  return buffer != nullptr;
}

void VulkanPLugin::gpu_buffer_bind(GpuBufferData* buffer) {
  if (part_of<vk_gpu_buffer>(buffer)) buffer->bound = true;
}

void VulkanPLugin::gpu_buffer_unbind(GpuBufferData* buffer) {
  if (part_of<vk_gpu_buffer>(buffer)) buffer->bound = false;
}

int VulkanPLugin::gpu_buffer_sub_data_write(GpuBufferData* buffer, size_t offset, size_t size, const void* source) {
  return copy_bytes(bytes_at(buffer, offset, size), source, size);
}

int VulkanPLugin::gpu_buffer_sub_data_read(GpuBufferData* buffer, size_t offset, size_t size, void* destination) {
  return copy_bytes(destination, settled_bytes_at(buffer, offset, size), size);
}

int VulkanPLugin::gpu_buffer_copy(GpuBufferData* source, GpuBufferData* destination, size_t source_offset,
                                  size_t destination_offset, size_t size) {
  return copy_bytes(bytes_at(destination, destination_offset, size), settled_bytes_at(source, source_offset, size),
                    size);
}

void* VulkanPLugin::gpu_buffer_map(GpuBufferData* buffer, const char* access) {
  return gpu_buffer_map_range(buffer, 0, SIZE_MAX, access);
}

void* VulkanPLugin::gpu_buffer_map_range(GpuBufferData* buffer, size_t offset, size_t length, const char*) {
  std::byte* bytes = bytes_at(buffer, offset, 1);
  if (bytes)
    buffer->set_mapped(bytes,
                       std::min<size_t>(length, part_of<vk_gpu_buffer>(buffer)->buffer->allocation_size - offset));
  return bytes;
}

void VulkanPLugin::gpu_buffer_unmap(GpuBufferData* buffer) {
  if (part_of<vk_gpu_buffer>(buffer)) buffer->clear_mapped();
}

}  // namespace tvc::vulkan
