#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "core/render/renderer_types.h"

namespace tvc {

/// What the system knows about one block of GPU memory: the record behind a GpuBuffer and behind every geometry's
/// vertex buffer. Renderers fill it in. Destroying it releases no GPU object.
class GpuBufferData {
 public:
  GpuBufferData();

  bool is_allocated() const { return name != 0; }

  /// Sets every storage and mapping flag whose name occurs in `words`. 0 for a null text.
  int set_state(const char* words, bool value);

  /// Saves and restores `type`, for binding the buffer as another kind for a moment.
  void push_buffer_type();
  void pop_buffer_type();

  /// Steps round the ring of blocks 0 to `last_block_index`.
  void inc_block_index() { block_index = block_index < last_block_index ? block_index + 1 : 0; }
  std::size_t get_current_block_index() const { return block_index; }
  std::size_t get_block_offset_in_bytes() const { return block_index * block_size; }

  /// For renderers: records the `length` bytes that are now mapped. Typed access is checked against them.
  void set_mapped(void* memory, std::size_t length) {
    mapped_ptr_ = memory;
    mapped_size_ = memory ? length : 0;
  }
  void clear_mapped() { set_mapped(nullptr, 0); }
  /// Null and 0 while the buffer is not mapped.
  void* get_mapped_ptr() const { return mapped_ptr_; }
  std::size_t get_mapped_size() const { return mapped_size_; }

  unsigned id;
  unsigned size = 0;  ///< In bytes; a renderer may raise it to `offset_alignment`.
  GPU_BUFFER_TYPE type = GPU_BUFFER_UNIFORM;
  BUFFER_OBJECT_USAGE usage = BUFFER_USAGE_STATIC_READ;
  unsigned renderer_id = 0;  ///< Plug-in id of the renderer that allocated the buffer.
  unsigned name = 0;         ///< The GPU object; every renderer makes it non-zero while the buffer exists.
  unsigned vao = 0;          ///< OpenGL vertex array object.
  /// Set by a bind and cleared by an unbind, of whichever window: windows that share objects draw a geometry, and so
  /// bind its buffer, on their own threads. It publishes nothing, so it is read and written with relaxed order.
  std::atomic<bool> bound = false;
  int binding_point = -1;  ///< Index given to the last bind_base or bind_range.
  int uniform_block_index = -1;
  unsigned offset_alignment = 0;

  bool immutable_storage = false;
  bool dynamic_storage = true;
  bool client_storage = false;

  bool map_read = false;
  bool map_write = true;
  bool map_invalidate_range = false;
  bool map_invalidate_buffer = true;
  bool map_flush_explicit = false;
  bool map_unsynchronized = false;
  bool map_persistent = false;
  bool map_coherent = false;

  std::size_t last_block_index = 0;
  std::size_t block_size = 0;
  std::size_t block_index = 0;

  std::unique_ptr<BackendData> backend;  ///< The renderer's own state for this buffer.

 private:
  void* mapped_ptr_ = nullptr;
  std::size_t mapped_size_ = 0;
  std::vector<GPU_BUFFER_TYPE> type_stack_;
};

}  // namespace tvc
