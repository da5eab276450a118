#include <algorithm>
#include <cstring>

#include "core/mesh/mesh.h"
#include "core/render/gpu_buffer.h"
#include "core/render/renderer.h"

namespace tvc {
namespace {

constexpr const char* kReadOnly = "GL_READ_ONLY";
constexpr const char* kWriteOnly = "GL_WRITE_ONLY";

/// Where evenly spaced elements lie in a block of memory.
struct Elements {
  size_t offset, stride, size, count;

  static Elements block(size_t offset, size_t size) { return {offset, size, size, 1}; }
  size_t at(size_t index) const { return offset + index * stride; }
  bool is_packed() const { return stride == size; }
  bool fit_in(size_t bytes) const { return count == 0 || (size <= bytes && at(count - 1) <= bytes - size); }
};

/// Copies the elements of `from`, each as far as both sides have room for.
void copy_elements(const std::byte* source, const Elements& from, std::byte* target, const Elements& to) {
  if (from.is_packed() && to.is_packed() && from.size == to.size) {
    std::copy_n(source + from.offset, from.count * from.size, target + to.offset);
    return;
  }
  for (size_t i = 0; i < from.count; ++i)
    std::memcpy(target + to.at(i), source + from.at(i), std::min(from.size, to.size));
}

/// A GPU buffer's memory for as long as this exists. A buffer that was already mapped stays so.
class Mapping {
 public:
  Mapping(Renderer* renderer, GpuBuffer* buffer, const char* access) : renderer_(renderer) {
    if (!buffer) return;
    const GpuBufferData& record = *buffer->get_data();
    if (!record.get_mapped_ptr() && buffer->map(renderer, access)) mapped_here_ = buffer;
    memory_ = {static_cast<std::byte*>(record.get_mapped_ptr()), record.get_mapped_size()};
  }
  ~Mapping() {
    if (mapped_here_) mapped_here_->unmap(renderer_);
  }
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;

  std::byte* data() const { return memory_.data(); }
  bool holds(const Elements& elements) const { return data() && elements.fit_in(memory_.size()); }

 private:
  Renderer* renderer_;
  GpuBuffer* mapped_here_ = nullptr;
  std::span<std::byte> memory_;
};

/// Copies elements into the record's own vertex buffer, unless that cannot be mapped or has no room for them yet.
void copy_to_vertex_buffer(Renderer* renderer, MeshData& record, const std::byte* source, const Elements& from,
                           const Elements& to) {
  GpuBufferData* buffer = record.vb();
  if (!renderer || !buffer->is_allocated()) return;
  const bool maps = !buffer->get_mapped_ptr();
  // Before OpenGL 4.5 only a bound buffer can be mapped.
  const bool binds = maps && (renderer->get_api_version_major() < 4 || renderer->get_api_version_minor() < 5);

  if (binds) renderer->gpu_buffer_bind(buffer);
  void* memory = maps ? renderer->gpu_buffer_map(buffer, kWriteOnly) : buffer->get_mapped_ptr();
  if (memory && to.fit_in(buffer->get_mapped_size())) copy_elements(source, from, static_cast<std::byte*>(memory), to);
  if (maps) renderer->gpu_buffer_unmap(buffer);
  if (binds) renderer->gpu_buffer_unbind(buffer);
}

/// The place of a standard attribute in the vertex buffer; nothing when the record lacks it. An array is entered at
/// the start of its update range.
std::optional<Elements> place_of(const MeshData& record, VERTEX_ATTRIB_TYPE type) {
  if (type < VERTEX_ATTRIB_POSITION || type > VERTEX_ATTRIB_COLOR) return std::nullopt;
  if (record.get_vertex_ptr())
    return Elements{type * sizeof(vec4), sizeof(Vertex), sizeof(vec4), record.get_num_vertices()};

  const VertexAttribArray* array = record.get_stream(type);
  if (!array) return std::nullopt;
  const size_t size = array->get_element_size(), first = array->get_update_first();
  Elements place{first * size, size, size, array->get_num_elements() - first};
  for (int earlier = 0; earlier < type; ++earlier) place.offset += record.get_vertex_attrib_array(earlier)->get_size();
  return place;
}

/// Sets an attribute of the record's first vertices, which must exist.
void store_attrib(MeshData& record, VERTEX_ATTRIB_TYPE type, const std::byte* source, const Elements& from) {
  if (VertexAttribArray* array = record.get_stream(type)) {
    const size_t size = array->get_element_size();
    copy_elements(source, from, static_cast<std::byte*>(array->get_data_ptr()), {0, size, size, from.count});
    array->whole_update_needed();
  } else {
    copy_elements(source, from, reinterpret_cast<std::byte*>(record.get_vertex_ptr()), *place_of(record, type));
    record.update_interleaved_vertex_array_set_state(true);
  }
}

int transfer_attrib(Renderer* renderer, MeshData& record, VERTEX_ATTRIB_TYPE type, const std::byte* source,
                    const Elements& from, bool to_cpu, bool to_gpu) {
  std::optional<Elements> place = place_of(record, type);
  if (!place || (to_gpu && place->count < from.count)) return 0;
  place->count = from.count;
  if (to_cpu) store_attrib(record, type, source, from);
  if (to_gpu) copy_to_vertex_buffer(renderer, record, source, from, *place);
  return 1;
}

size_t vertices_among(int count, const MeshData& record) {
  return std::min<size_t>(std::max(count, 0), record.get_num_vertices());
}

}  // namespace

void* Mesh::map_vertex_buffer(Renderer* renderer) {
  if (!renderer || !record_) return nullptr;
  return record_->mapped_vb = renderer->gpu_buffer_map(record_->vb(), kWriteOnly);
}

vec4* Mesh::map_vertex_buffer_vec4(Renderer* renderer) {
  return data().has_separate_vertex_arrays() ? static_cast<vec4*>(map_vertex_buffer(renderer)) : nullptr;
}

int Mesh::unmap_vertex_buffer(Renderer* renderer) {
  if (!renderer || !record_) return 0;
  renderer->gpu_buffer_unmap(record_->vb());
  record_->mapped_vb = nullptr;
  return 1;
}

int Mesh::set_vertex_source(GpuBufferData* source) {
  data().set_vb_source(source);
  return 1;
}

int Mesh::set_vertex_source_buffer(Renderer* renderer, GpuBuffer* buffer) {
  set_vertex_source(buffer ? buffer->get_data() : nullptr);
  data().vertex_source.reset(renderer, buffer);
  return 1;
}

int Mesh::vertices_to_gpu_buffer(Renderer* renderer, GpuBuffer* buffer, int offset, size_t) {
  if (offset < 0 || !data().get_vertex_ptr()) return 0;
  const Mapping target(renderer, buffer, kWriteOnly);
  if (!target.holds(Elements::block(offset, data().get_total_vertex_buffer_size()))) return 0;
  return data().vertex_arrays_to_memory(target.data() + offset);
}

int Mesh::vertices_from_gpu_buffer(Renderer* renderer, GpuBuffer* buffer, int offset, size_t size, bool to_cpu,
                                   bool to_gpu) {
  MeshData& record = data();
  const size_t room = to_cpu ? record.get_interleaved_size() : record.get_total_vertex_buffer_size();
  if (offset < 0 || !record.get_vertex_ptr() || size > room) return 0;
  const Elements from = Elements::block(offset, size), to = Elements::block(0, size);
  const Mapping source(renderer, buffer, kReadOnly);
  if (!source.holds(from)) return 0;

  if (to_cpu) {
    copy_elements(source.data(), from, reinterpret_cast<std::byte*>(record.get_vertex_ptr()), to);
    record.update_interleaved_vertex_array_set_state(true);
  }
  if (to_gpu) copy_to_vertex_buffer(renderer, record, source.data(), from, to);
  return 1;
}

int Mesh::vertices_attrib_to_gpu_buffer(Renderer* renderer, GpuBuffer* buffer, int offset, int stride,
                                        VERTEX_ATTRIB_TYPE type) {
  const MeshData& record = data();
  if (offset < 0 || stride < 0 || !place_of(record, type)) return 0;
  const Mapping target(renderer, buffer, kWriteOnly);

  if (stride == 0) {
    const VertexAttribArray* array = record.get_stream(type);
    const size_t size = array ? array->get_size() : record.get_interleaved_size();
    if (!target.holds(Elements::block(offset, size))) return 0;
    std::memcpy(target.data() + offset, array ? array->get_data_ptr() : record.get_vertex_ptr(), size);
    return 1;
  }
  const Elements to{size_t(offset), size_t(stride), sizeof(vec4), record.get_num_vertices()};
  if (!target.holds(to)) return 0;
  for (size_t i = 0; i < to.count; ++i) {
    const vec4 value = record.get_attrib(type, i);
    std::memcpy(target.data() + to.at(i), &value, sizeof value);
  }
  return 1;
}

int Mesh::vertices_attrib_from_gpu_buffer(Renderer* renderer, GpuBuffer* buffer, int offset, int stride, size_t size,
                                          VERTEX_ATTRIB_TYPE type, bool to_cpu, bool to_gpu) {
  MeshData& record = data();
  const std::optional<Elements> place = place_of(record, type);
  if (offset < 0 || stride < 0 || !place) return 0;
  const Mapping source(renderer, buffer, kReadOnly);

  if (stride != 0 || record.get_vertex_ptr()) {
    const Elements from = stride != 0
                              ? Elements{size_t(offset), size_t(stride), sizeof(vec4), record.get_num_vertices()}
                              : Elements{offset + place->offset, place->stride, place->size, place->count};
    return source.holds(from) && transfer_attrib(renderer, record, type, source.data(), from, to_cpu, to_gpu);
  }
  // A packed array: the CPU takes all of it and the GPU `size` bytes.
  const Elements all{size_t(offset), place->size, place->size, to_cpu ? record.get_num_vertices() : 0};
  const Elements sent = Elements::block(offset, to_gpu ? size : 0);
  if (!source.holds(all) || !source.holds(sent) || sent.size > place->count * place->size) return 0;
  if (to_cpu) store_attrib(record, type, source.data(), all);
  if (to_gpu) copy_to_vertex_buffer(renderer, record, source.data(), sent, Elements::block(place->offset, size));
  return 1;
}

int Mesh::vertices_attrib_from_vec4_buffer(Renderer* renderer, const float* values, int count, VERTEX_ATTRIB_TYPE type,
                                           bool to_cpu, bool to_gpu) {
  if (!values) return 0;
  const Elements from{0, sizeof(vec4), sizeof(vec4), vertices_among(count, data())};
  return from.count == 0 ||
         transfer_attrib(renderer, data(), type, reinterpret_cast<const std::byte*>(values), from, to_cpu, to_gpu);
}

int Mesh::vertices_attrib_from_vec4d_buffer(Renderer* renderer, const double* values, int count,
                                            VERTEX_ATTRIB_TYPE type, bool to_cpu, bool to_gpu) {
  if (!values) return 0;
  const std::vector<float> floats(values, values + 4 * vertices_among(count, data()));
  return floats.empty() || vertices_attrib_from_vec4_buffer(renderer, floats.data(), count, type, to_cpu, to_gpu);
}

}  // namespace tvc
