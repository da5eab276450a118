#include "core/drawables/vertex_pool.h"

#include <algorithm>

#include "core/render/gpu_buffer.h"
#include "core/render/renderer.h"

namespace tvc {

int VertexPool::_cleanup(Renderer* renderer) {
  unmap_vertex_buffer(renderer);
  geometry().set_vb_source(nullptr);
  source_.reset(renderer);
  return GeometryObject::_cleanup(renderer);
}

int VertexPool::init_pool(std::size_t count, bool separate_arrays, int position_dimension) {
  GeometryCoreAllocParams* params = geometry().get_alloc_params_ptr();
  params->separate_arrays = separate_arrays;
  params->attrib_dims[VERTEX_ATTRIB_POSITION] = separate_arrays && position_dimension == 3 ? 3 : 4;
  const int allocated = allocate_vertices(count, PRIMITIVE_POINTS);
  render_first_ = 0;
  render_count_ = static_cast<long long>(get_pool_size());
  return allocated;
}

void VertexPool::set_dirty(bool state) {
  geometry().update_interleaved_vertex_array_set_state(state);
  for (std::size_t i = 0; i < geometry().get_num_vertex_attrib_arrays(); ++i) {
    geometry().get_vertex_attrib_array(i)->update_needed(state);
  }
}

int VertexPool::set_vertex_position_fast(std::size_t index, const vec4& position) {
  if (!geometry().get_vertex(index)) return 0;
  geometry().set_vertex_position_fast(index, position);
  return 1;
}

void VertexPool::set_render_start_offset(int first) {
  render_first_ = std::max(first, 0);
  apply_render_range();
}

void VertexPool::set_render_num_vertices(int count) {
  render_count_ = count;
  apply_render_range();
}

void VertexPool::apply_render_range() {
  long long count = render_count_;
  if (source_ && get_pool_ptr()) {
    count = std::min(count, static_cast<long long>(source_buffer()->size / sizeof(Vertex)) - render_first_);
  }
  set_vertex_draw_range(render_first_, count);
}

GpuBufferData* VertexPool::source_buffer() {
  if (GpuBuffer* buffer = node_cast<GpuBuffer>(source_.get())) return buffer->get_data();
  Object* mesh = node_cast<Object>(source_.get());
  return mesh && mesh->get_geometry_core() ? mesh->get_geometry_core()->vb() : geometry().vb();
}

void VertexPool::upload(Renderer* renderer) {
  Object* mesh = node_cast<Object>(source_.get());
  if (GeometryCore* borrowed = mesh ? mesh->get_geometry_core() : nullptr) {
    renderer->vertex_buffer_gcore_upload(nullptr, borrowed);
    renderer->vertex_buffer_gcore_update(borrowed);
  }
  GpuBufferData* buffer = source_buffer();
  if (buffer != geometry().get_vb_source()) geometry().set_vb_source(buffer == geometry().vb() ? nullptr : buffer);
  if (!source_) {
    renderer->vertex_buffer_gcore_upload(nullptr, &geometry());
    renderer->vertex_buffer_gcore_update(&geometry());
  }
}

void VertexPool::render_geometry_prepare(Renderer* renderer) {
  if (renderer && source_) {
    upload(renderer);
    apply_render_range();
  }
  GeometryObject::render_geometry_prepare(renderer);
}

void* VertexPool::map_vertex_buffer_v2(Renderer* renderer) {
  if (!renderer || get_pool_size() == 0) return nullptr;
  if (void* mapping = get_mapped_vertex_buffer()) return mapping;
  upload(renderer);
  renderer->gpu_buffer_bind(source_buffer());
  void* mapping = renderer->gpu_buffer_map(source_buffer(), "GL_READ_WRITE");
  mapped_ = mapping != nullptr;
  return mapping;
}

int VertexPool::unmap_vertex_buffer(Renderer* renderer) {
  if (renderer && get_mapped_vertex_buffer()) {
    renderer->gpu_buffer_bind(source_buffer());
    renderer->gpu_buffer_unmap(source_buffer());
    renderer->gpu_buffer_unbind(source_buffer());
  }
  mapped_ = false;
  return 1;
}

// The address is the buffer's to know: its owner may unmap a borrowed one at any time.
void* VertexPool::get_mapped_vertex_buffer() { return mapped_ ? source_buffer()->get_mapped_ptr() : nullptr; }

Vertex* VertexPool::get_mapped_vertex(std::size_t index) {
  auto* vertices = static_cast<Vertex*>(get_mapped_vertex_buffer());
  if (!vertices || !geometry().get_vertex(index)) return nullptr;
  return index < source_buffer()->get_mapped_size() / sizeof(Vertex) ? vertices + index : nullptr;
}

void* VertexPool::map_for_transfer(Renderer* renderer, GpuBuffer* buffer, const char* access) const {
  if (!buffer || !get_pool_ptr() || buffer->get_data()->size < geometry().get_interleaved_size()) return nullptr;
  return buffer->map(renderer, access);
}

int VertexPool::vertices_to_gpu_buffer(Renderer* renderer, GpuBuffer* buffer) {
  void* memory = map_for_transfer(renderer, buffer, "GL_WRITE_ONLY");
  if (!memory) return 0;
  geometry().interleaved_vertex_array_to_memory(memory);
  buffer->unmap(renderer);
  return 1;
}

int VertexPool::vertices_from_gpu_buffer(Renderer* renderer, GpuBuffer* buffer) {
  const void* memory = map_for_transfer(renderer, buffer, "GL_READ_ONLY");
  if (!memory) return 0;
  geometry().interleaved_vertex_array_from_memory(memory);
  set_dirty(true);
  buffer->unmap(renderer);
  return 1;
}

template <class T>
int VertexPool::copy_attrib(VERTEX_ATTRIB_TYPE attrib, const T* values, int count) {
  if (!values) return 0;
  const bool into_mapping = get_mapped_vertex(0) != nullptr;
  const std::size_t total = std::min<std::size_t>(std::max(count, 0), get_pool_size());
  for (std::size_t i = 0; i < total; ++i, values += 4) {
    const vec4 value(values[0], values[1], values[2], values[3]);
    if (!into_mapping) {
      geometry().set_attrib(attrib, i, value);
    } else if (Vertex* vertex = get_mapped_vertex(i)) {
      vertex->*kVertexParts[attrib] = value;
    }
  }
  return 1;
}

int VertexPool::vertices_position_from_vec4_buffer(Renderer*, const float* values, int count) {
  return copy_attrib(VERTEX_ATTRIB_POSITION, values, count);
}

int VertexPool::vertices_position_from_vec4d_buffer(Renderer*, const double* values, int count) {
  return copy_attrib(VERTEX_ATTRIB_POSITION, values, count);
}

int VertexPool::vertices_color_from_vec4_buffer(Renderer*, const float* values, int count) {
  return copy_attrib(VERTEX_ATTRIB_COLOR, values, count);
}

int VertexPool::vertices_color_from_vec4d_buffer(Renderer*, const double* values, int count) {
  return copy_attrib(VERTEX_ATTRIB_COLOR, values, count);
}

int VertexPool::set_vertex_source(GpuBuffer* buffer) { return use_source(buffer); }

int VertexPool::set_vertex_source_v2(Object* mesh) { return mesh == this ? 0 : use_source(mesh); }

int VertexPool::use_source(Node* source) {
  if (source == source_.get()) return 1;
  if (get_mapped_vertex_buffer()) return 0;
  geometry().set_vb_source(nullptr);
  source_ = Ref(source);
  apply_render_range();
  return 1;
}

}  // namespace tvc
