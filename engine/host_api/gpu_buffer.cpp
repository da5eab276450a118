#include "engine/host_api/gpu_buffer.h"

#include "core/render/gpu_buffer.h"
#include "core/render/gpu_program.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/runtime/log.h"
#include "core/runtime/text.h"
#include "engine/core/default_nodes.h"
#include "engine/host_api/lookup.h"
#include "engine/host_api/named_matrix.h"

using namespace tve;
using tvc::GpuBuffer;
using tvc::Renderer;

namespace {

constexpr std::pair<std::string_view, tvc::BUFFER_OBJECT_USAGE> kUsages[] = {
    {"GL_STATIC_DRAW", tvc::BUFFER_USAGE_STATIC_DRAW},   {"GL_STATIC_READ", tvc::BUFFER_USAGE_STATIC_READ},
    {"GL_STATIC_COPY", tvc::BUFFER_USAGE_STATIC_COPY},   {"GL_DYNAMIC_DRAW", tvc::BUFFER_USAGE_DYNAMIC_DRAW},
    {"GL_DYNAMIC_READ", tvc::BUFFER_USAGE_DYNAMIC_READ}, {"GL_DYNAMIC_COPY", tvc::BUFFER_USAGE_DYNAMIC_COPY},
    {"GL_STREAM_DRAW", tvc::BUFFER_USAGE_STREAM_DRAW},   {"GL_STREAM_READ", tvc::BUFFER_USAGE_STREAM_READ},
    {"GL_STREAM_COPY", tvc::BUFFER_USAGE_STREAM_COPY},
};

tvc::BUFFER_OBJECT_USAGE usage_named(const char* text, tvc::BUFFER_OBJECT_USAGE otherwise) {
  if (tvc::utils::is_empty(text)) return tvc::BUFFER_USAGE_STATIC_READ;
  for (const auto& [name, usage] : kUsages) {
    if (name == text) return usage;
  }
  return otherwise;
}

tvc::GPU_BUFFER_TYPE kind_named(std::string_view text) {
  if (text == "SHADER_STORAGE" || text == "STORAGE") return tvc::GPU_BUFFER_SHADER_STORAGE;
  return text == "ATOMIC_COUNTER" ? tvc::GPU_BUFFER_ATOMIC_COUNTER : tvc::GPU_BUFFER_UNIFORM;
}

/// Makes a buffer and has `Allocate` give it its memory. When that fails nothing is left of it.
template <auto Allocate, typename... Arguments>
int create(Window3D& window, int* id, const char* options, Arguments... arguments) {
  SceneNode* node = id ? create_node(&window, scene_graph_create_default_node_gpu_buffer) : nullptr;
  if (!node) return 0;
  GpuBuffer& buffer = *tvc::node_cast<GpuBuffer>(node->get_TVC_node());
  buffer.set_state(options, true);
  if (!(buffer.*Allocate)(window.get_renderer(), arguments..., nullptr)) return discard_node(window, node);
  *id = node->getid();
  return 1;
}

/// Calls an operation of a buffer with its window's renderer.
template <auto Operation, typename... Arguments>
auto use(int window, int buffer, Arguments... arguments) {
  return with<GpuBuffer>(window, buffer,
                         [&](GpuBuffer& b, Window3D& w) { return (b.*Operation)(w.get_renderer(), arguments...); });
}

template <auto Map, typename... Arguments>
void* map(int window, int buffer, size_t* size, Arguments... arguments) {
  with<GpuBuffer>(window, buffer, [&](GpuBuffer& b) { put(size, b.get_data()->size); });
  return use<Map>(window, buffer, arguments...);
}

/// Copies `count` values to the buffer when they are constant, otherwise from it.
template <typename Value>
int transfer(int window, int buffer, size_t offset, Value* values, size_t count) {
  return values && with<GpuBuffer>(window, buffer, [&](GpuBuffer& b, Window3D& w) {
           if constexpr (std::is_const_v<Value>) {
             return w.get_renderer()->gpu_buffer_sub_data_write(b.get_data(), offset, count * sizeof(Value), values);
           } else {
             return w.get_renderer()->gpu_buffer_sub_data_read(b.get_data(), offset, count * sizeof(Value), values);
           }
         });
}

}  // namespace

int tve_gpu_buffer_create(int window, int* buffer, const char* kind, const char* usage, unsigned size,
                          const char* options) {
  if (!kind || size == 0) return 0;
  return with_window(window, [&](Window3D& w) {
    return create<&GpuBuffer::alloc>(w, buffer, options, kind_named(kind), usage_named(usage, tvc::BUFFER_USAGE_NONE),
                                     size);
  });
}

int tve_gpu_buffer_create_uniform(int window, int* buffer, const char* usage, int program, unsigned block_index,
                                  const char* options) {
  return with<tvc::GpuProgram>(window, program, [&](tvc::GpuProgram& p, Window3D& w) {
    return create<&GpuBuffer::alloc_uniform_buffer_v2>(
        w, buffer, options, usage_named(usage, tvc::BUFFER_USAGE_STATIC_READ), p.get_data_ptr(), block_index);
  });
}

int tve_gpu_buffer_bind(int window, int buffer) { return use<&GpuBuffer::bind>(window, buffer); }

int tve_gpu_buffer_unbind(int window, int buffer) { return use<&GpuBuffer::unbind>(window, buffer); }

int tve_gpu_buffer_bind_base(int window, int buffer, unsigned binding) {
  return use<&GpuBuffer::bind_base>(window, buffer, binding);
}

int tve_gpu_buffer_bind_range(int window, int buffer, unsigned binding, int offset, unsigned size) {
  return use<&GpuBuffer::bind_range>(window, buffer, binding, offset, size);
}

void* tve_gpu_buffer_map(int window, int buffer, const char* access, size_t* size) {
  return map<&GpuBuffer::map>(window, buffer, size, access);
}

void* tve_gpu_buffer_map_range(int window, int buffer, size_t offset, size_t length, const char* access, size_t* size) {
  const char* entry = __func__;
  const bool inside = with<GpuBuffer>(window, buffer, [&](GpuBuffer& b) {
    const size_t whole = b.get_data()->size;
    put(size, whole);
    if (length != 0 && offset <= whole && length <= whole - offset) return true;
    // A script's -1 reads as the largest size.
    tvc::tracef_warning("%s refused: %td bytes from byte %td, which a buffer of %zu bytes does not hold", entry,
                        static_cast<ptrdiff_t>(length), static_cast<ptrdiff_t>(offset), whole);
    return false;
  });
  return inside ? use<&GpuBuffer::map_range>(window, buffer, offset, length, access) : nullptr;
}

int tve_gpu_buffer_unmap(int window, int buffer) { return use<&GpuBuffer::unmap>(window, buffer); }

int tve_gpu_buffer_sub_data_write_1ui(int window, int buffer, size_t offset, const unsigned* value) {
  return transfer(window, buffer, offset, value, 1);
}

int tve_gpu_buffer_sub_data_write_1f(int window, int buffer, size_t offset, const float* value) {
  return transfer(window, buffer, offset, value, 1);
}

int tve_gpu_buffer_sub_data_write_2f(int window, int buffer, size_t offset, const float* values) {
  return transfer(window, buffer, offset, values, 2);
}

int tve_gpu_buffer_sub_data_write_3f(int window, int buffer, size_t offset, const float* values) {
  return transfer(window, buffer, offset, values, 3);
}

int tve_gpu_buffer_sub_data_write_4f(int window, int buffer, size_t offset, const float* values) {
  return transfer(window, buffer, offset, values, 4);
}

int tve_gpu_buffer_sub_data_read_1ui(int window, int buffer, size_t offset, unsigned* value) {
  return transfer(window, buffer, offset, value, 1);
}

int tve_gpu_buffer_sub_data_read_1f(int window, int buffer, size_t offset, float* value) {
  return transfer(window, buffer, offset, value, 1);
}

int tve_gpu_buffer_sub_data_read_2f(int window, int buffer, size_t offset, float* values) {
  return transfer(window, buffer, offset, values, 2);
}

int tve_gpu_buffer_sub_data_read_3f(int window, int buffer, size_t offset, float* values) {
  return transfer(window, buffer, offset, values, 3);
}

int tve_gpu_buffer_sub_data_read_4f(int window, int buffer, size_t offset, float* values) {
  return transfer(window, buffer, offset, values, 4);
}

int tve_gpu_buffer_atomic_counter_set_value(int window, int buffer, size_t index, unsigned value) {
  return use<&GpuBuffer::atomic_counter_set_value>(window, buffer, index, value);
}

int tve_gpu_buffer_atomic_counter_get_value(int window, int buffer, size_t index, unsigned* value) {
  return use<&GpuBuffer::atomic_counter_get_value>(window, buffer, index, value);
}

int tve_gpu_buffer_set_value_1ui(int window, int buffer, size_t offset, unsigned value) {
  return use<&GpuBuffer::set_value_1ui>(window, buffer, offset, value);
}

int tve_gpu_buffer_set_value_1f(int window, int buffer, size_t offset, float x) {
  return use<&GpuBuffer::set_value_1f>(window, buffer, offset, x);
}

int tve_gpu_buffer_set_value_2f(int window, int buffer, size_t offset, float x, float y) {
  return use<&GpuBuffer::set_value_2f>(window, buffer, offset, x, y);
}

int tve_gpu_buffer_set_value_3f(int window, int buffer, size_t offset, float x, float y, float z) {
  return use<&GpuBuffer::set_value_3f>(window, buffer, offset, x, y, z);
}

int tve_gpu_buffer_set_value_4f(int window, int buffer, size_t offset, float x, float y, float z, float w) {
  return use<&GpuBuffer::set_value_4f>(window, buffer, offset, x, y, z, w);
}

int tve_gpu_buffer_set_value_4f_v2(int window, int buffer, size_t offset, float x, float y, float z, float w) {
  return use<&GpuBuffer::set_value_4f_v2>(window, buffer, offset, x, y, z, w);
}

int tve_gpu_buffer_get_value_1f(int window, int buffer, size_t offset, float* x) {
  return use<&GpuBuffer::get_value_1f>(window, buffer, offset, x);
}

int tve_gpu_buffer_get_value_2f(int window, int buffer, size_t offset, float* x, float* y) {
  return use<&GpuBuffer::get_value_2f>(window, buffer, offset, x, y);
}

int tve_gpu_buffer_get_value_3f(int window, int buffer, size_t offset, float* x, float* y, float* z) {
  return use<&GpuBuffer::get_value_3f>(window, buffer, offset, x, y, z);
}

int tve_gpu_buffer_get_value_4f(int window, int buffer, size_t offset, float* x, float* y, float* z, float* w) {
  return use<&GpuBuffer::get_value_4f>(window, buffer, offset, x, y, z, w);
}

int tve_gpu_buffer_set_value_4x4f(int window, int buffer, size_t offset, const float* matrix) {
  return use<&GpuBuffer::set_value_4x4f>(window, buffer, offset, matrix);
}

int tve_gpu_buffer_set_value_1ui64_bindless_texture(int window, int buffer, size_t offset, int texture) {
  return with<tvc::Texture>(window, texture, [&](tvc::Texture& t) {
    return use<&GpuBuffer::set_value_ui64>(window, buffer, offset, t.get_data_ptr()->bindless_handle);
  });
}

int tve_gpu_buffer_set_matrix4x4(int window, int buffer, size_t offset, int node, const char* description) {
  return with<GpuBuffer>(window, buffer, [&](GpuBuffer& b, Window3D& w) {
    const NamedMatrix matrix = find_named_matrix(w, node, tvc::utils::view(description), MatrixNames::kOfBuffers);
    return matrix.value && b.set_value_mat4(w.get_renderer(), offset, *matrix.value);
  });
}
