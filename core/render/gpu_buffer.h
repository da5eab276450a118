#pragma once

#include <cstddef>

#include "core/math/mat4.h"
#include "core/math/vec.h"
#include "core/node/resource.h"
#include "core/render/gpu_buffer_data.h"

namespace tvc {

class GpuProgramData;
class Renderer;

/// GPU memory that scripts use as a uniform, storage, atomic-counter or vertex buffer. Offsets and sizes are in
/// bytes. Without a renderer the GPU operations do nothing and give 0 or null (`free` gives 1).
class GpuBuffer : public Resource {
 public:
  static constexpr NodeType kType = NodeType::kGpuBuffer;

  GpuBuffer();

  GpuBufferData* get_data() { return &data_; }
  int set_state(const char* words, bool value) { return data_.set_state(words, value); }

  int alloc(Renderer* renderer, GPU_BUFFER_TYPE type, BUFFER_OBJECT_USAGE usage, unsigned size,
            const void* initial_data);
  /// Allocates a uniform buffer of the size of one of a program's blocks.
  int alloc_uniform_buffer(Renderer* renderer, BUFFER_OBJECT_USAGE usage, GpuProgramData* program,
                           const char* block_name, const void* initial_data);
  int alloc_uniform_buffer_v2(Renderer* renderer, BUFFER_OBJECT_USAGE usage, GpuProgramData* program,
                              unsigned block_index, const void* initial_data);
  /// Releases the GPU object; the destructor does not.
  int free(Renderer* renderer);

  void sub_data_write(Renderer* renderer, std::size_t offset, std::size_t size, const void* source);
  void sub_data_read(Renderer* renderer, std::size_t offset, std::size_t size, void* destination);
  void copy(Renderer* renderer, GpuBuffer* destination, std::size_t read_offset, std::size_t write_offset,
            std::size_t size);

  void bind(Renderer* renderer);
  void bind_base(Renderer* renderer, unsigned index);
  void bind_range(Renderer* renderer, unsigned index, int offset, unsigned size);
  void unbind(Renderer* renderer);

  /// `access` is "GL_READ_ONLY", "GL_READ_WRITE" or, like any other text, "GL_WRITE_ONLY".
  void* map(Renderer* renderer, const char* access);
  /// `access_bits` holds names such as "GL_MAP_WRITE_BIT".
  void* map_range(Renderer* renderer, std::size_t offset, std::size_t length, const char* access_bits);
  void unmap(Renderer* renderer);

  int atomic_counter_set_value(Renderer* renderer, std::size_t index, unsigned value);
  int atomic_counter_get_value(Renderer* renderer, std::size_t index, unsigned* value);

  // Typed access to the mapped memory; `offset` counts from its start. Each gives 0 and touches nothing when the
  // buffer is not mapped or the value does not lie inside the mapping. Null float outputs are skipped.
  int set_value_1f(Renderer*, std::size_t offset, float x);
  int set_value_2f(Renderer*, std::size_t offset, float x, float y);
  int set_value_3f(Renderer*, std::size_t offset, float x, float y, float z);
  int set_value_4f(Renderer*, std::size_t offset, float x, float y, float z, float w);
  int set_value_4f_v2(Renderer*, std::size_t offset, float x, float y, float z, float w);
  int set_value_vec4(Renderer*, std::size_t offset, const vec4& value);
  int set_value_mat4(Renderer*, std::size_t offset, const mat4& value);
  int set_value_4x4f(Renderer*, std::size_t offset, const float* matrix);
  int set_value_1ui(Renderer*, std::size_t offset, unsigned value);
  int set_value_ui64(Renderer*, std::size_t offset, std::uint64_t value);
  int get_value_1f(Renderer*, std::size_t offset, float* x);
  int get_value_2f(Renderer*, std::size_t offset, float* x, float* y);
  int get_value_3f(Renderer*, std::size_t offset, float* x, float* y, float* z);
  int get_value_4f(Renderer*, std::size_t offset, float* x, float* y, float* z, float* w);
  int get_value_vec4(Renderer*, std::size_t offset, vec4& value);
  int get_value_mat4(Renderer*, std::size_t offset, mat4& value);
  int get_value_4x4f(Renderer*, std::size_t offset, float* matrix);
  int get_value_1ui(Renderer*, std::size_t offset, unsigned* value);
  int get_value_ui64(Renderer*, std::size_t offset, std::uint64_t* value);

  int _cleanup(Renderer* renderer) override;
  int get_renderer_id() const override { return static_cast<int>(data_.renderer_id); }

 private:
  GpuBufferData data_;
};

}  // namespace tvc
