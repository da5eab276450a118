#pragma once

// Uniform, shader-storage and atomic-counter buffers. Offsets and sizes are in bytes. Each function gives 1, or 0 for
// an unknown window or buffer and for an access that leaves the buffer, which changes nothing.

#include <cstddef>

/// Creates a buffer. `kind` is "UNIFORM", "SHADER_STORAGE" (or "STORAGE") or "ATOMIC_COUNTER", and `usage` an OpenGL
/// name such as "GL_DYNAMIC_DRAW". `options` may hold the words "map_read", "map_write", "map_invalidate_range",
/// "map_invalidate_buffer", "map_flush_explicit", "map_unsynchronized", "map_persistent", "map_coherent",
/// "immutable_storage", "dynamic_storage" and "client_storage".
int tve_gpu_buffer_create(int window, int* buffer, const char* kind, const char* usage, unsigned size,
                          const char* options);

/// Creates a uniform buffer as large as one of a program's uniform blocks.
int tve_gpu_buffer_create_uniform(int window, int* buffer, const char* usage, int program, unsigned block_index,
                                  const char* options);

/// Makes a buffer the current one of its kind, as mapping and transfers need, or ends that.
int tve_gpu_buffer_bind(int window, int buffer);
int tve_gpu_buffer_unbind(int window, int buffer);

/// Attaches a buffer, or a range of it, to a binding point that shaders read.
int tve_gpu_buffer_bind_base(int window, int buffer, unsigned binding);
int tve_gpu_buffer_bind_range(int window, int buffer, unsigned binding, int offset, unsigned size);

/// Maps a buffer and gives the address, or null. `access` is "GL_READ_ONLY", "GL_READ_WRITE" or "GL_WRITE_ONLY", the
/// default. `size` gets the buffer's size.
void* tve_gpu_buffer_map(int window, int buffer, const char* access, size_t* size);

/// Maps a range and gives its address, or null. `access` holds words such as "GL_MAP_READ_BIT" and "GL_MAP_WRITE_BIT".
/// `size` gets the size of the whole buffer. A range that is empty or goes past the buffer's end is refused with a
/// warning.
void* tve_gpu_buffer_map_range(int window, int buffer, size_t offset, size_t length, const char* access, size_t* size);

/// Ends a mapping, so that shaders can use the buffer.
int tve_gpu_buffer_unmap(int window, int buffer);

// --- Transfers without a mapping. On OpenGL the buffer must be bound.

/// Writes one unsigned integer, or one to four floats, to the bound buffer.
int tve_gpu_buffer_sub_data_write_1ui(int window, int buffer, size_t offset, const unsigned* value);
int tve_gpu_buffer_sub_data_write_1f(int window, int buffer, size_t offset, const float* value);
int tve_gpu_buffer_sub_data_write_2f(int window, int buffer, size_t offset, const float* values);
int tve_gpu_buffer_sub_data_write_3f(int window, int buffer, size_t offset, const float* values);
int tve_gpu_buffer_sub_data_write_4f(int window, int buffer, size_t offset, const float* values);

/// Reads one unsigned integer, or one to four floats, from the bound buffer.
int tve_gpu_buffer_sub_data_read_1ui(int window, int buffer, size_t offset, unsigned* value);
int tve_gpu_buffer_sub_data_read_1f(int window, int buffer, size_t offset, float* value);
int tve_gpu_buffer_sub_data_read_2f(int window, int buffer, size_t offset, float* values);
int tve_gpu_buffer_sub_data_read_3f(int window, int buffer, size_t offset, float* values);
int tve_gpu_buffer_sub_data_read_4f(int window, int buffer, size_t offset, float* values);

/// Sets or gets a counter of the bound buffer. `index` counts counters, of four bytes each.
int tve_gpu_buffer_atomic_counter_set_value(int window, int buffer, size_t index, unsigned value);
int tve_gpu_buffer_atomic_counter_get_value(int window, int buffer, size_t index, unsigned* value);

// --- Values in mapped memory. Offsets count from the start of the mapped range.

/// Writes one unsigned integer, or one to four floats, to a mapped buffer.
int tve_gpu_buffer_set_value_1ui(int window, int buffer, size_t offset, unsigned value);
int tve_gpu_buffer_set_value_1f(int window, int buffer, size_t offset, float x);
int tve_gpu_buffer_set_value_2f(int window, int buffer, size_t offset, float x, float y);
int tve_gpu_buffer_set_value_3f(int window, int buffer, size_t offset, float x, float y, float z);
int tve_gpu_buffer_set_value_4f(int window, int buffer, size_t offset, float x, float y, float z, float w);
int tve_gpu_buffer_set_value_4f_v2(int window, int buffer, size_t offset, float x, float y, float z, float w);

/// Reads one to four floats from a mapped buffer.
int tve_gpu_buffer_get_value_1f(int window, int buffer, size_t offset, float* x);
int tve_gpu_buffer_get_value_2f(int window, int buffer, size_t offset, float* x, float* y);
int tve_gpu_buffer_get_value_3f(int window, int buffer, size_t offset, float* x, float* y, float* z);
int tve_gpu_buffer_get_value_4f(int window, int buffer, size_t offset, float* x, float* y, float* z, float* w);

/// Writes sixteen floats to a mapped buffer.
int tve_gpu_buffer_set_value_4x4f(int window, int buffer, size_t offset, const float* matrix);

/// Writes the 64-bit handle of a resident texture to a mapped buffer.
int tve_gpu_buffer_set_value_1ui64_bindless_texture(int window, int buffer, size_t offset, int texture);

/// Writes a matrix of a camera or an object to a mapped buffer. `description` is "camera_" followed by "view",
/// "inv_view", "projection", "inv_projection" or "view_projection" (the last three with "_vk" for Vulkan's clip space),
/// or "object_" followed by "local_transform", "global_transform", "global_transform_inv" or
/// "global_transform_inv_transp".
int tve_gpu_buffer_set_matrix4x4(int window, int buffer, size_t offset, int node, const char* description);
