// GPU buffers: those with a GpuBufferData record, and vertex and storage buffers by their GL name.

#include <cstring>
#include <utility>

#include "core/opengl/enum_tables.h"
#include "core/opengl/renderer_opengl.h"
#include "core/render/gpu_buffer_data.h"

namespace tvc {
namespace {

constexpr unsigned kNoBindingPoint = ~0u;

/// In the order of GPU_BUFFER_TYPE.
constexpr struct BufferKind {
  GLenum target;
  gl::Feature feature{};
  const char* offset_alignment = nullptr;  ///< The capability that gives it.
} kBufferKinds[] = {
    {GL_ARRAY_BUFFER},
    {GL_ELEMENT_ARRAY_BUFFER},
    {GL_PIXEL_UNPACK_BUFFER},
    {GL_UNIFORM_BUFFER, {31, "GL_ARB_uniform_buffer_object"}, "GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT"},
    {GL_SHADER_STORAGE_BUFFER,
     {43, "GL_ARB_shader_storage_buffer_object"},
     "GL_SHADER_STORAGE_BUFFER_OFFSET_ALIGNMENT"},
    {GL_ATOMIC_COUNTER_BUFFER, {42, "GL_ARB_shader_atomic_counters"}},
    {GL_TEXTURE_BUFFER, {31, "GL_ARB_texture_buffer_object"}, "GL_TEXTURE_BUFFER_OFFSET_ALIGNMENT"},
};

constexpr GLenum kUsages[] = {GL_STATIC_DRAW,  GL_STATIC_DRAW,  GL_STATIC_READ, GL_STATIC_COPY, GL_DYNAMIC_DRAW,
                              GL_DYNAMIC_READ, GL_DYNAMIC_COPY, GL_STREAM_DRAW, GL_STREAM_READ, GL_STREAM_COPY};

constexpr gl::NamedConstant kAccessModes[] = {{"GL_READ_WRITE", GL_READ_WRITE}, {"GL_READ_ONLY", GL_READ_ONLY}};

constexpr gl::NamedConstant kAccessBits[] = {
    {"GL_MAP_READ_BIT", GL_MAP_READ_BIT},
    {"GL_MAP_WRITE_BIT", GL_MAP_WRITE_BIT},
    {"GL_MAP_INVALIDATE_RANGE_BIT", GL_MAP_INVALIDATE_RANGE_BIT},
    {"GL_MAP_INVALIDATE_BUFFER_BIT", GL_MAP_INVALIDATE_BUFFER_BIT},
    {"GL_MAP_FLUSH_EXPLICIT_BIT", GL_MAP_FLUSH_EXPLICIT_BIT},
    {"GL_MAP_UNSYNCHRONIZED_BIT", GL_MAP_UNSYNCHRONIZED_BIT},
    {"GL_MAP_PERSISTENT_BIT", GL_MAP_PERSISTENT_BIT},
    {"GL_MAP_COHERENT_BIT", GL_MAP_COHERENT_BIT},
};

bool is_buffer_type(GPU_BUFFER_TYPE type) { return static_cast<size_t>(type) < std::size(kBufferKinds); }

bool exists(const GpuBufferData* buffer) { return buffer && buffer->is_allocated(); }

/// What a buffer holds of the budget of the renderer that allocated it. Contexts share buffers, so another renderer
/// may free it, or free it after the renderer that allocated it is gone.
struct gl_buffer_grant final : BackendData {
  gl_buffer_grant(const std::shared_ptr<MemoryBudget>& budget, std::uint64_t bytes) : grant(budget, bytes) {}
  MemoryGrant grant;
};

bool contains(const GpuBufferData* buffer, size_t offset, size_t size) {
  return exists(buffer) && offset <= buffer->size && size <= buffer->size - offset;
}

GLbitfield storage_flags(const GpuBufferData& buffer) {
  return (buffer.dynamic_storage ? GL_DYNAMIC_STORAGE_BIT : 0) | (buffer.client_storage ? GL_CLIENT_STORAGE_BIT : 0) |
         (buffer.map_read ? GL_MAP_READ_BIT : 0) | (buffer.map_write ? GL_MAP_WRITE_BIT : 0) |
         (buffer.map_persistent ? GL_MAP_PERSISTENT_BIT : 0) | (buffer.map_coherent ? GL_MAP_COHERENT_BIT : 0);
}

}  // namespace

GLenum RendererOpenGL::buffer_target(GPU_BUFFER_TYPE type) {
  if (type == GPU_BUFFER_INDEX) state_.settle_vertex_array();  // That binding is part of a vertex array.
  return is_buffer_type(type) ? kBufferKinds[type].target : GL_NONE;
}

GLenum RendererOpenGL::bind_buffer(GPU_BUFFER_TYPE type, GLuint name) {
  const GLenum target = buffer_target(type);
  gl_.glBindBuffer(target, name);
  return target;
}

GLenum RendererOpenGL::buffer_usage(GPU_BUFFER_TYPE type, BUFFER_OBJECT_USAGE usage) {
  const int forced = gpu_buffer_get_global_usage(type);
  return gl::translate(kUsages, forced ? forced : usage, GL_STATIC_DRAW);
}

int RendererOpenGL::gpu_buffer_set_global_usage(GPU_BUFFER_TYPE type, BUFFER_OBJECT_USAGE usage) {
  if (is_buffer_type(type)) forced_usages_[type] = usage;
  return is_buffer_type(type);
}

int RendererOpenGL::gpu_buffer_get_global_usage(GPU_BUFFER_TYPE type) {
  return is_buffer_type(type) ? forced_usages_[type] : BUFFER_USAGE_NONE;
}

void RendererOpenGL::force_buffer_object_usage(BUFFER_OBJECT_USAGE vertex, BUFFER_OBJECT_USAGE index) {
  gpu_buffer_set_global_usage(GPU_BUFFER_VERTEX, vertex);
  gpu_buffer_set_global_usage(GPU_BUFFER_INDEX, index);
}

void RendererOpenGL::force_shader_storage_buffer_object_usage(BUFFER_OBJECT_USAGE usage) {
  gpu_buffer_set_global_usage(GPU_BUFFER_SHADER_STORAGE, usage);
}

int RendererOpenGL::gpu_buffer_alloc(RendererGpu*, GpuBufferData* buffer, GPU_BUFFER_TYPE type,
                                     BUFFER_OBJECT_USAGE usage, unsigned size, const void* initial_data) {
  if (exists(buffer)) return 1;
  if (!buffer || !is_buffer_type(type) || !context_.offers(kBufferKinds[type].feature)) return 0;
  buffer->type = type;
  buffer->usage = usage;
  buffer->renderer_id = get_id();
  buffer->offset_alignment = limit(kBufferKinds[type].offset_alignment);
  buffer->size = std::max(size, buffer->offset_alignment);
  if (!buffer_budget().take(*this, buffer->size)) return 0;
  buffer->backend = std::make_unique<gl_buffer_grant>(buffer_budget_, buffer->size);

  std::vector<std::byte> padded;
  if (initial_data && buffer->size > size) {
    padded.resize(buffer->size);
    initial_data = std::memcpy(padded.data(), initial_data, size);
  }
  gl_.glGenBuffers(1, &buffer->name);
  const GLenum target = bind_buffer(type, buffer->name);
  if (buffer->immutable_storage && gl_.glBufferStorage) {
    gl_.glBufferStorage(target, buffer->size, initial_data, storage_flags(*buffer));
  } else {
    gl_.glBufferData(target, buffer->size, initial_data, buffer_usage(type, usage));
  }
  GLint granted = 0;
  gl_.glGetBufferParameteriv(target, GL_BUFFER_SIZE, &granted);
  bind_buffer(type, 0);
  if (granted == 0 && buffer->size > 0) {
    k_log_error("GPU buffer - the driver could not allocate %u bytes", buffer->size);
    gpu_buffer_free(buffer);
  }
  return buffer->is_allocated();
}

int RendererOpenGL::gpu_buffer_free(GpuBufferData* buffer) {
  if (!exists(buffer)) return 0;
  buffer->backend.reset();
  gl_.glDeleteBuffers(1, &buffer->name);
  state_.delete_vertex_array(buffer->vao);
  buffer->name = buffer->vao = 0;
  buffer->bound.store(false, std::memory_order_relaxed);
  buffer->clear_mapped();
  return 1;
}

int RendererOpenGL::uniform_buffer_alloc(GpuBufferData* buffer, BUFFER_OBJECT_USAGE usage, GpuProgramData* program,
                                         const char* block_name, const void* initial_data) {
  const unsigned index = gpu_program_get_uniform_block_index(program, block_name);
  return uniform_buffer_alloc_v2(buffer, usage, program, index, initial_data);
}

int RendererOpenGL::uniform_buffer_alloc_v2(GpuBufferData* buffer, BUFFER_OBJECT_USAGE usage, GpuProgramData* program,
                                            unsigned block_index, const void* initial_data) {
  const int size = gpu_program_get_uniform_block_size(program, nullptr, block_index);
  if (!buffer || size == 0) return 0;
  buffer->uniform_block_index = block_index;
  return gpu_buffer_alloc(nullptr, buffer, GPU_BUFFER_UNIFORM, usage, size, initial_data);
}

int RendererOpenGL::shader_storage_buffer_alloc(GpuBufferData* buffer, BUFFER_OBJECT_USAGE usage, unsigned size,
                                                const void* initial_data) {
  return gpu_buffer_alloc(nullptr, buffer, GPU_BUFFER_SHADER_STORAGE, usage, size, initial_data);
}

int RendererOpenGL::gpu_buffer_sub_data_write(GpuBufferData* buffer, size_t offset, size_t size, const void* source) {
  if (!source || !contains(buffer, offset, size)) return 0;
  gl_.glBufferSubData(buffer_target(buffer->type), offset, size, source);
  return 1;
}

int RendererOpenGL::gpu_buffer_sub_data_read(GpuBufferData* buffer, size_t offset, size_t size, void* destination) {
  if (!destination || !contains(buffer, offset, size)) return 0;
  gl_.glGetBufferSubData(buffer_target(buffer->type), offset, size, destination);
  return 1;
}

int RendererOpenGL::atomic_counter_set_value(GpuBufferData* buffer, size_t counter_index, unsigned value) {
  return gpu_buffer_sub_data_write(buffer, counter_index * sizeof value, sizeof value, &value);
}

int RendererOpenGL::atomic_counter_get_value(GpuBufferData* buffer, size_t counter_index, unsigned* value) {
  return gpu_buffer_sub_data_read(buffer, counter_index * sizeof *value, sizeof *value, value);
}

int RendererOpenGL::gpu_buffer_copy(GpuBufferData* source, GpuBufferData* destination, size_t source_offset,
                                    size_t destination_offset, size_t size) {
  if (!gl_.glCopyBufferSubData) return 0;
  if (!contains(source, source_offset, size) || !contains(destination, destination_offset, size)) return 0;
  gl_.glBindBuffer(GL_COPY_READ_BUFFER, source->name);
  gl_.glBindBuffer(GL_COPY_WRITE_BUFFER, destination->name);
  gl_.glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, source_offset, destination_offset, size);
  return 1;
}

void RendererOpenGL::gpu_buffer_bind(GpuBufferData* buffer) {
  if (!exists(buffer)) return;
  bind_buffer(buffer->type, buffer->name);
  buffer->bound.store(true, std::memory_order_relaxed);
}

void RendererOpenGL::gpu_buffer_unbind(GpuBufferData* buffer) {
  if (!buffer) return;
  bind_buffer(buffer->type, 0);
  buffer->bound.store(false, std::memory_order_relaxed);
}

void RendererOpenGL::gpu_buffer_bind_base(GpuBufferData* buffer, unsigned index) {
  if (!buffer || index == kNoBindingPoint) return;
  buffer->binding_point = index;
  if (!exists(buffer)) return;
  gl_.glBindBufferBase(buffer_target(buffer->type), index, buffer->name);
  buffer->bound.store(true, std::memory_order_relaxed);
}

void RendererOpenGL::gpu_buffer_bind_range(GpuBufferData* buffer, unsigned index, int offset, unsigned size) {
  if (!buffer || index == kNoBindingPoint) return;
  buffer->binding_point = index;
  if (!exists(buffer)) return;
  gl_.glBindBufferRange(buffer_target(buffer->type), index, buffer->name, offset, size);
  buffer->bound.store(true, std::memory_order_relaxed);
}

void RendererOpenGL::gpu_buffer_bind_vao(GpuBufferData* buffer) {
  if (!use_vertex_arrays_ || !buffer) return;
  if (!buffer->vao) gl_.glGenVertexArrays(1, &buffer->vao);
  state_.bind_vertex_array(buffer->vao);
}

void RendererOpenGL::gpu_buffer_unbind_vao(GpuBufferData*) {
  if (use_vertex_arrays_) state_.unbind_vertex_array_later();
}

void* RendererOpenGL::gpu_buffer_map(GpuBufferData* buffer, const char* access) {
  if (!exists(buffer)) return nullptr;
  if (buffer->get_mapped_ptr()) return buffer->get_mapped_ptr();
  const GLenum mode = gl::value_named(kAccessModes, access, GL_WRITE_ONLY);
  if (gl_.glMapNamedBuffer) {
    buffer->set_mapped(gl_.glMapNamedBuffer(buffer->name, mode), buffer->size);
  } else if (buffer->bound.load(std::memory_order_relaxed)) {
    // Another buffer may have taken the target since this one was bound.
    buffer->set_mapped(gl_.glMapBuffer(bind_buffer(buffer->type, buffer->name), mode), buffer->size);
  }
  return buffer->get_mapped_ptr();
}

void* RendererOpenGL::gpu_buffer_map_range(GpuBufferData* buffer, size_t offset, size_t length,
                                           const char* access_bits) {
  if (!contains(buffer, offset, length) || buffer->get_mapped_ptr()) return nullptr;
  const GLenum target = bind_buffer(buffer->type, buffer->name);
  buffer->set_mapped(gl_.glMapBufferRange(target, offset, length, gl::bits_named_in(kAccessBits, access_bits)), length);
  return buffer->get_mapped_ptr();
}

void RendererOpenGL::gpu_buffer_flush_mapped_range(GpuBufferData* buffer, size_t offset, size_t length) {
  if (!buffer || !buffer->get_mapped_ptr()) return;
  gl_.glFlushMappedBufferRange(bind_buffer(buffer->type, buffer->name), offset, length);
}

void RendererOpenGL::gpu_buffer_unmap(GpuBufferData* buffer) {
  if (!buffer || !buffer->get_mapped_ptr()) return;
  if (gl_.glUnmapNamedBuffer) {
    gl_.glUnmapNamedBuffer(buffer->name);
  } else {
    gl_.glUnmapBuffer(bind_buffer(buffer->type, buffer->name));
  }
  buffer->clear_mapped();
}

void RendererOpenGL::specify_buffer(GPU_BUFFER_TYPE type, GLuint name, size_t size, BUFFER_OBJECT_USAGE usage,
                                    const void* data) {
  gl_.glBufferData(bind_buffer(type, name), size, data, buffer_usage(type, usage));
  bind_buffer(type, 0);
}

int RendererOpenGL::vertex_buffer_create(size_t size, BUFFER_OBJECT_USAGE usage) {
  GLuint name = 0;
  gl_.glGenBuffers(1, &name);
  vertex_buffer_invalidate(name, size, usage);
  return name;
}

void RendererOpenGL::vertex_buffer_invalidate(unsigned vbo, size_t size, BUFFER_OBJECT_USAGE usage) {
  if (vbo) specify_buffer(GPU_BUFFER_VERTEX, vbo, size, usage, nullptr);
}

int RendererOpenGL::vertex_buffer_kill(unsigned vbo) {
  gl_.glDeleteBuffers(1, &vbo);
  return vbo != 0;
}

void* RendererOpenGL::vertex_buffer_map(unsigned vbo) {
  return vbo ? gl_.glMapBuffer(bind_buffer(GPU_BUFFER_VERTEX, vbo), GL_WRITE_ONLY) : nullptr;
}

void* RendererOpenGL::vertex_buffer_map_range(unsigned vbo, size_t offset, size_t length) {
  constexpr GLbitfield kAccess = GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
  return vbo ? gl_.glMapBufferRange(bind_buffer(GPU_BUFFER_VERTEX, vbo), offset, length, kAccess) : nullptr;
}

void RendererOpenGL::vertex_buffer_unmap(unsigned) {
  gl_.glUnmapBuffer(GL_ARRAY_BUFFER);
  bind_buffer(GPU_BUFFER_VERTEX, 0);
}

void RendererOpenGL::vertex_buffer_bind_vbo_gl(unsigned buffer) { bind_buffer(GPU_BUFFER_VERTEX, buffer); }

void RendererOpenGL::vertex_buffer_bind_ibo_gl(unsigned buffer) { bind_buffer(GPU_BUFFER_INDEX, buffer); }

void RendererOpenGL::vertex_buffer_bind_vao_gl(unsigned array) { state_.bind_vertex_array(array); }

int RendererOpenGL::shader_storage_buffer_create(size_t size, BUFFER_OBJECT_USAGE usage, const void* initial_data) {
  if (!context_.offers(kBufferKinds[GPU_BUFFER_SHADER_STORAGE].feature)) return 0;
  GLuint name = 0;
  gl_.glGenBuffers(1, &name);
  specify_buffer(GPU_BUFFER_SHADER_STORAGE, name, size, usage, initial_data);
  return name;
}

int RendererOpenGL::shader_storage_buffer_kill(unsigned buffer) { return vertex_buffer_kill(buffer); }

void* RendererOpenGL::shader_storage_buffer_map(unsigned buffer) {
  return buffer ? gl_.glMapBuffer(bind_buffer(GPU_BUFFER_SHADER_STORAGE, buffer), GL_READ_WRITE) : nullptr;
}

void* RendererOpenGL::shader_storage_buffer_map_range(unsigned buffer, size_t offset, size_t length) {
  constexpr GLbitfield kAccess = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
  return buffer ? gl_.glMapBufferRange(bind_buffer(GPU_BUFFER_SHADER_STORAGE, buffer), offset, length, kAccess)
                : nullptr;
}

void RendererOpenGL::shader_storage_buffer_unmap(unsigned) { gl_.glUnmapBuffer(GL_SHADER_STORAGE_BUFFER); }

void RendererOpenGL::shader_storage_buffer_bind(unsigned buffer) { bind_buffer(GPU_BUFFER_SHADER_STORAGE, buffer); }

void RendererOpenGL::shader_storage_buffer_bind_base(unsigned buffer, unsigned index) {
  gl_.glBindBufferBase(GL_SHADER_STORAGE_BUFFER, index, buffer);
}

}  // namespace tvc
