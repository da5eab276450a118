#include "core/render/gpu_buffer.h"

#include <array>
#include <cstring>
#include <type_traits>

#include "core/render/renderer.h"

namespace tvc {
namespace {

/// The `size` mapped bytes at `offset`; null unless all of them are mapped.
std::byte* mapped_bytes(const GpuBufferData& buffer, std::size_t offset, std::size_t size) {
  const std::size_t mapped = buffer.get_mapped_size();
  return offset < mapped && size <= mapped - offset ? static_cast<std::byte*>(buffer.get_mapped_ptr()) + offset
                                                    : nullptr;
}

template <typename T>
int write(const GpuBufferData& buffer, std::size_t offset, const T& value) {
  std::byte* bytes = mapped_bytes(buffer, offset, sizeof(T));
  if (bytes) std::memcpy(bytes, &value, sizeof(T));
  return bytes != nullptr;
}

/// Reads one value after the other, skipping those whose output is null.
template <typename T, std::size_t N>
int read(const GpuBufferData& buffer, std::size_t offset, T* const (&outputs)[N]) {
  static_assert(std::is_trivially_copyable_v<T>);
  const std::byte* bytes = mapped_bytes(buffer, offset, N * sizeof(T));
  if (!bytes) return 0;
  for (std::size_t i = 0; i < N; ++i) {
    if (outputs[i]) std::memcpy(static_cast<void*>(outputs[i]), bytes + i * sizeof(T), sizeof(T));
  }
  return 1;
}

}  // namespace

GpuBuffer::GpuBuffer() { set_type(kType); }

int GpuBuffer::_cleanup(Renderer* renderer) {
  free(renderer);
  return 1;
}

int GpuBuffer::alloc(Renderer* renderer, GPU_BUFFER_TYPE type, BUFFER_OBJECT_USAGE usage, unsigned size,
                     const void* initial_data) {
  return renderer ? renderer->gpu_buffer_alloc(nullptr, &data_, type, usage, size, initial_data) : 0;
}

int GpuBuffer::alloc_uniform_buffer(Renderer* renderer, BUFFER_OBJECT_USAGE usage, GpuProgramData* program,
                                    const char* block_name, const void* initial_data) {
  return renderer ? renderer->uniform_buffer_alloc(&data_, usage, program, block_name, initial_data) : 0;
}

int GpuBuffer::alloc_uniform_buffer_v2(Renderer* renderer, BUFFER_OBJECT_USAGE usage, GpuProgramData* program,
                                       unsigned block_index, const void* initial_data) {
  return renderer ? renderer->uniform_buffer_alloc_v2(&data_, usage, program, block_index, initial_data) : 0;
}

int GpuBuffer::free(Renderer* renderer) { return renderer ? renderer->gpu_buffer_free(&data_) : 1; }

void GpuBuffer::sub_data_write(Renderer* renderer, std::size_t offset, std::size_t size, const void* source) {
  if (renderer) renderer->gpu_buffer_sub_data_write(&data_, offset, size, source);
}

void GpuBuffer::sub_data_read(Renderer* renderer, std::size_t offset, std::size_t size, void* destination) {
  if (renderer) renderer->gpu_buffer_sub_data_read(&data_, offset, size, destination);
}

void GpuBuffer::copy(Renderer* renderer, GpuBuffer* destination, std::size_t read_offset, std::size_t write_offset,
                     std::size_t size) {
  if (renderer && destination) renderer->gpu_buffer_copy(&data_, &destination->data_, read_offset, write_offset, size);
}

void GpuBuffer::bind(Renderer* renderer) {
  if (!renderer) return;
  renderer->gpu_buffer_bind_vao(&data_);
  renderer->gpu_buffer_bind(&data_);
}

void GpuBuffer::bind_base(Renderer* renderer, unsigned index) {
  if (!renderer) return;
  renderer->gpu_buffer_bind_vao(&data_);
  renderer->gpu_buffer_bind_base(&data_, index);
}

void GpuBuffer::bind_range(Renderer* renderer, unsigned index, int offset, unsigned size) {
  if (!renderer) return;
  renderer->gpu_buffer_bind_vao(&data_);
  renderer->gpu_buffer_bind_range(&data_, index, offset, size);
}

void GpuBuffer::unbind(Renderer* renderer) {
  if (!renderer) return;
  renderer->gpu_buffer_unbind(&data_);
  renderer->gpu_buffer_unbind_vao(&data_);
}

void* GpuBuffer::map(Renderer* renderer, const char* access) {
  return renderer ? renderer->gpu_buffer_map(&data_, access) : nullptr;
}

void* GpuBuffer::map_range(Renderer* renderer, std::size_t offset, std::size_t length, const char* access_bits) {
  return renderer ? renderer->gpu_buffer_map_range(&data_, offset, length, access_bits) : nullptr;
}

void GpuBuffer::unmap(Renderer* renderer) {
  if (renderer) renderer->gpu_buffer_unmap(&data_);
}

int GpuBuffer::atomic_counter_set_value(Renderer* renderer, std::size_t index, unsigned value) {
  return renderer ? renderer->atomic_counter_set_value(&data_, index, value) : 0;
}

int GpuBuffer::atomic_counter_get_value(Renderer* renderer, std::size_t index, unsigned* value) {
  return renderer && value ? renderer->atomic_counter_get_value(&data_, index, value) : 0;
}

int GpuBuffer::set_value_1f(Renderer*, std::size_t offset, float x) { return write(data_, offset, x); }

int GpuBuffer::set_value_2f(Renderer*, std::size_t offset, float x, float y) {
  return write(data_, offset, std::array{x, y});
}

int GpuBuffer::set_value_3f(Renderer*, std::size_t offset, float x, float y, float z) {
  return write(data_, offset, std::array{x, y, z});
}

int GpuBuffer::set_value_4f(Renderer*, std::size_t offset, float x, float y, float z, float w) {
  return write(data_, offset, std::array{x, y, z, w});
}

int GpuBuffer::set_value_4f_v2(Renderer* renderer, std::size_t offset, float x, float y, float z, float w) {
  return set_value_4f(renderer, offset, x, y, z, w);
}

int GpuBuffer::set_value_vec4(Renderer*, std::size_t offset, const vec4& value) { return write(data_, offset, value); }

int GpuBuffer::set_value_mat4(Renderer*, std::size_t offset, const mat4& value) { return write(data_, offset, value); }

int GpuBuffer::set_value_4x4f(Renderer*, std::size_t offset, const float* matrix) {
  return matrix && write(data_, offset, mat4(matrix));
}

int GpuBuffer::set_value_1ui(Renderer*, std::size_t offset, unsigned value) { return write(data_, offset, value); }

int GpuBuffer::set_value_ui64(Renderer*, std::size_t offset, std::uint64_t value) {
  return write(data_, offset, value);
}

int GpuBuffer::get_value_1f(Renderer*, std::size_t offset, float* x) { return read(data_, offset, {x}); }

int GpuBuffer::get_value_2f(Renderer*, std::size_t offset, float* x, float* y) { return read(data_, offset, {x, y}); }

int GpuBuffer::get_value_3f(Renderer*, std::size_t offset, float* x, float* y, float* z) {
  return read(data_, offset, {x, y, z});
}

int GpuBuffer::get_value_4f(Renderer*, std::size_t offset, float* x, float* y, float* z, float* w) {
  return read(data_, offset, {x, y, z, w});
}

int GpuBuffer::get_value_vec4(Renderer*, std::size_t offset, vec4& value) { return read(data_, offset, {&value}); }

int GpuBuffer::get_value_mat4(Renderer*, std::size_t offset, mat4& value) { return read(data_, offset, {&value}); }

int GpuBuffer::get_value_4x4f(Renderer*, std::size_t offset, float* matrix) {
  mat4 value;
  if (!matrix || !read(data_, offset, {&value})) return 0;
  value.to_float_array(matrix);
  return 1;
}

int GpuBuffer::get_value_1ui(Renderer*, std::size_t offset, unsigned* value) {
  return value && read(data_, offset, {value});
}

int GpuBuffer::get_value_ui64(Renderer*, std::size_t offset, std::uint64_t* value) {
  return read(data_, offset, {value});
}

}  // namespace tvc
