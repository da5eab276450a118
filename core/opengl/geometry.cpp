// The GL buffers and the vertex layout of a GeometryCore.

#include <climits>
#include <utility>

#include "core/opengl/enum_tables.h"
#include "core/opengl/pixel_formats.h"
#include "core/opengl/renderer_opengl.h"
#include "core/render/geometry_core.h"

namespace tvc {
namespace {

using Gl = TVC_Renderer_OpenGL_Func;

/// By VERTEX_ATTRIB_TYPE.
constexpr GLenum kClientArrays[] = {GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY};

void point_client_array(const Gl& gl, size_t part, const VertexAttrib& attrib) {
  const void* offset = gl::buffer_offset(static_cast<unsigned>(attrib.offset));
  if (part == VERTEX_ATTRIB_UV0) gl.glClientActiveTexture(GL_TEXTURE0);
  glEnableClientState(kClientArrays[part]);
  switch (part) {
    case VERTEX_ATTRIB_POSITION:
      return glVertexPointer(attrib.dimension, GL_FLOAT, attrib.stride, offset);
    case VERTEX_ATTRIB_UV0:
      return glTexCoordPointer(attrib.dimension, GL_FLOAT, attrib.stride, offset);
    case VERTEX_ATTRIB_NORMAL:
      return glNormalPointer(GL_FLOAT, attrib.stride, offset);
    default:
      return glColorPointer(attrib.dimension, GL_FLOAT, attrib.stride, offset);
  }
}

/// Calls `visit(number, attrib)` for each stream of the vertex buffer: the parts of the interleaved vertex, if there
/// is one, and then the arrays. Numbers 0 to 3 are thus the standard attributes in either layout.
template <typename Visit>
void for_each_stream(const GeometryCore& geometry, Visit visit) {
  size_t number = 0;
  for (; geometry.get_vertex_ptr() && number < kNumStandardVertexAttribs; ++number) {
    const VertexAttribData& part = geometry.get_interleaved_attrib(number);
    visit(number, VertexAttrib{.location = part.location,
                               .dimension = part.dimension,
                               .stride = sizeof(Vertex),
                               .offset = static_cast<int>(number * sizeof(vec4))});
  }
  size_t offset = geometry.get_interleaved_size();
  for (size_t i = 0; i < geometry.get_num_vertex_attrib_arrays(); ++i, ++number) {
    const VertexAttribArray& array = *geometry.get_vertex_attrib_array(i);
    if (array.get_size() == 0) continue;
    visit(number, VertexAttrib{.location = array.get_location(),
                               .dimension = array.get_element_dim(),
                               .stride = array.get_element_size(),
                               .offset = static_cast<int>(offset),
                               .divisor = array.get_divisor()});
    offset += array.get_size();
  }
}

void send_arrays(const Gl& gl, GeometryCore& geometry) {
  size_t offset = geometry.get_interleaved_size();
  for (size_t i = 0; i < geometry.get_num_vertex_attrib_arrays(); ++i) {
    VertexAttribArray& array = *geometry.get_vertex_attrib_array(i);
    if (array.is_update_needed()) {
      const size_t skipped = array.get_update_first() * array.get_element_size();
      gl.glBufferSubData(GL_ARRAY_BUFFER, offset + skipped, array.get_update_count() * array.get_element_size(),
                         static_cast<const std::byte*>(array.get_data_ptr()) + skipped);
      array.update_needed(false);
    }
    offset += array.get_size();
  }
}

/// Contexts share buffers but not vertex arrays, so only the renderer that uploaded a geometry keeps one for it.
bool is_uploaded_by_another(const GeometryCore& geometry, unsigned renderer_id) {
  return geometry.renderer_id != 0 && geometry.renderer_id != renderer_id;
}

}  // namespace

void RendererOpenGL::vertex_buffer_enable_attribs(const VertexAttrib* attribs, size_t count) {
  state_.require_vertex_array();
  for (const VertexAttrib& attrib : std::span(attribs, attribs ? count : 0)) {
    if (attrib.location < 0 || attrib.location >= max_vertex_attribs_) continue;
    // GL would refuse the pointer, and the attribute be enabled without one.
    constexpr int kMaxStride = 2048;
    if (attrib.dimension < 1 || attrib.dimension > 4 || attrib.stride < 0 || attrib.stride > kMaxStride) continue;
    const void* offset = gl::buffer_offset(static_cast<unsigned>(attrib.offset));
    if (attrib.type == VertexAttrib::kFloat) {
      gl_.glVertexAttribPointer(attrib.location, attrib.dimension, GL_FLOAT, GL_FALSE, attrib.stride, offset);
    } else if (attrib.type == VertexAttrib::kUnsignedInt && gl_.glVertexAttribIPointer) {
      gl_.glVertexAttribIPointer(attrib.location, attrib.dimension, GL_UNSIGNED_INT, attrib.stride, offset);
    } else {
      continue;  // Enabled without a buffer, GL would read it from address 0.
    }
    gl_.glEnableVertexAttribArray(attrib.location);
    gl_.glVertexAttribDivisorARB(attrib.location, std::max(attrib.divisor, 0));
  }
}

void RendererOpenGL::vertex_buffer_disable_attribs(const VertexAttrib* attribs, size_t count) {
  state_.require_vertex_array();
  for (const VertexAttrib& attrib : std::span(attribs, attribs ? count : 0)) {
    if (attrib.location >= 0 && attrib.location < max_vertex_attribs_) gl_.glDisableVertexAttribArray(attrib.location);
  }
}

// What runs for every geometry drawn is marked hot, which keeps it together with the rest of the draw.

[[gnu::hot]] int RendererOpenGL::vertex_buffer_gcore_upload(RendererGpu* gpu, GeometryCore* geometry) {
  // Every draw asks; most find both buffers in place.
  if (geometry && geometry->is_vb_uploaded() && geometry->is_ib_uploaded()) [[likely]]
    return 1;
  return allocate_buffers(gpu, geometry);
}

int RendererOpenGL::allocate_buffers(RendererGpu* gpu, GeometryCore* geometry) {
  const int vertices = vertex_buffer_gcore_alloc(gpu, geometry);
  return index_buffer_gcore_alloc(gpu, geometry) && vertices;
}

int RendererOpenGL::vertex_buffer_gcore_alloc(RendererGpu* gpu, GeometryCore* geometry) {
  if (!geometry) return 0;
  if (geometry->is_vb_uploaded()) return 1;
  if (!geometry->is_external_vb_source()) {
    const size_t size = geometry->get_total_vertex_buffer_size();
    gpu_buffer_free(geometry->vb());
    if (size == 0 || size > UINT_MAX) return 0;
    gpu_buffer_alloc(gpu, geometry->vb(), geometry->get_vb_type(), geometry->get_vb_usage(), size, nullptr);
  }
  if (!geometry->get_vb_source()->is_allocated()) return 0;
  geometry->vb_uploaded_set_state(false);  // Marks everything for the new buffer.
  geometry->vb_uploaded_set_state(true);
  if (is_uploaded_by_another(*geometry, get_id())) geometry->vao = 0;
  geometry->renderer_id = get_id();
  geometry->update_thread();
  return 1;
}

// Indices are sent through the vertex target, because the index binding belongs to whichever vertex array is bound.

int RendererOpenGL::index_buffer_gcore_alloc(RendererGpu*, GeometryCore* geometry) {
  if (!geometry) return 0;
  if (geometry->is_ib_uploaded()) return 1;
  const size_t size = geometry->get_total_index_buffer_size();
  if (size == 0) return 0;
  if (!geometry->ibo) gl_.glGenBuffers(1, &geometry->ibo);
  gl_.glBufferData(bind_buffer(GPU_BUFFER_VERTEX, geometry->ibo), size, nullptr,
                   buffer_usage(GPU_BUFFER_INDEX, geometry->get_ib_usage()));
  bind_buffer(GPU_BUFFER_VERTEX, 0);
  geometry->ib_uploaded_set_state(true);
  geometry->ib_update_faces_list_set_state(true);
  geometry->layout_changed = true;
  return 1;
}

int RendererOpenGL::index_buffer_gcore_update(GeometryCore* geometry) {
  if (!geometry || !geometry->is_ib_update_faces_list_needed() || !geometry->is_ib_uploaded()) return 0;
  geometry->ib_update_faces_list_set_state(false);
  gl_.glBufferSubData(bind_buffer(GPU_BUFFER_VERTEX, geometry->ibo), 0, geometry->get_total_index_buffer_size(),
                      geometry->get_index_buffer_data_ptr());
  bind_buffer(GPU_BUFFER_VERTEX, 0);
  return 1;
}

[[gnu::hot]] int RendererOpenGL::vertex_buffer_gcore_update(GeometryCore* geometry) {
  if (!geometry || !geometry->is_vb_uploaded()) [[unlikely]]
    return 0;
  // Every draw asks; most find nothing changed.
  const bool vertices = !geometry->is_external_vb_source() && geometry->is_update_vertex_buffer_needed();
  if (vertices || geometry->is_ib_update_faces_list_needed()) [[unlikely]]
    send_changes(*geometry, vertices);
  return 1;
}

void RendererOpenGL::send_changes(GeometryCore& geometry, bool vertices) {
  if (vertices) {
    vertex_buffer_gcore_update_interleaved_array(&geometry);
    vertex_buffer_gcore_update_separate_arrays(&geometry);
  }
  if (geometry.is_ib_update_faces_list_needed()) index_buffer_gcore_update(&geometry);
}

int RendererOpenGL::vertex_buffer_gcore_update_interleaved_array(GeometryCore* geometry) {
  if (!geometry || !geometry->get_vertex_ptr()) return 0;
  if (!geometry->is_update_interleaved_vertex_array_needed() || !geometry->vb()->is_allocated()) return 1;
  // Before the vertices are read: an edit that another thread makes meanwhile is sent by the next draw.
  geometry->update_interleaved_vertex_array_set_state(false);
  bind_buffer(GPU_BUFFER_VERTEX, geometry->vb()->name);
  gl_.glBufferSubData(GL_ARRAY_BUFFER, 0, geometry->get_interleaved_size(), geometry->get_vertex_ptr());
  bind_buffer(GPU_BUFFER_VERTEX, 0);
  return 1;
}

int RendererOpenGL::vertex_buffer_gcore_update_separate_arrays(GeometryCore* geometry) {
  if (!geometry) return 0;
  bool pending = false;
  for (size_t i = 0; i < geometry->get_num_vertex_attrib_arrays(); ++i) {
    pending |= geometry->get_vertex_attrib_array(i)->is_update_needed();
  }
  if (!pending || !geometry->vb()->is_allocated()) return 1;
  bind_buffer(GPU_BUFFER_VERTEX, geometry->vb()->name);
  send_arrays(gl_, *geometry);
  bind_buffer(GPU_BUFFER_VERTEX, 0);
  return 1;
}

size_t RendererOpenGL::vertex_buffer_gcore_get_max_separate_vertex_attribs(const GeometryCore* geometry) const {
  if (!geometry) return 0;
  const int bound = max_vertex_attribs_ - (geometry->get_vertex_ptr() ? kNumStandardVertexAttribs : 0);
  return std::min(geometry->get_num_vertex_attrib_arrays(), static_cast<size_t>(std::max(bound, 0)));
}

bool RendererOpenGL::uses_built_in_attribs(const GeometryCore& geometry) const {
  return context_.fixed_function && geometry.use_gl2_built_in_vertex_attribs_get_state();
}

void RendererOpenGL::set_vertex_layout(GeometryCore& geometry, bool enabled) {
  bind_buffer(GPU_BUFFER_VERTEX, enabled ? geometry.get_vb_source()->name : 0);
  bind_buffer(GPU_BUFFER_INDEX, enabled ? geometry.ibo : 0);
  set_vertex_streams(geometry, enabled, Streams::kAll, uses_built_in_attribs(geometry));
}

void RendererOpenGL::set_vertex_streams(const GeometryCore& geometry, bool enabled, Streams streams, bool built_in) {
  const size_t interleaved = geometry.get_vertex_ptr() ? kNumStandardVertexAttribs : 0;
  const size_t last_separate = interleaved + vertex_buffer_gcore_get_max_separate_vertex_attribs(&geometry);
  state_.require_vertex_array();
  for_each_stream(geometry, [&](size_t number, const VertexAttrib& attrib) {
    const bool wanted = number < interleaved ? streams != Streams::kSeparate
                                             : streams != Streams::kInterleaved && number < last_separate;
    if (!wanted) return;
    if (!built_in || number >= kNumStandardVertexAttribs) {
      enabled ? vertex_buffer_enable_attribs(&attrib, 1) : vertex_buffer_disable_attribs(&attrib, 1);
    } else if (enabled) {
      point_client_array(gl_, number, attrib);
    } else {
      glDisableClientState(kClientArrays[number]);
    }
  });
}

int RendererOpenGL::vertex_buffer_gcore_bind_vb(GeometryCore* geometry) {
  if (!geometry) return 0;
  bind_buffer(GPU_BUFFER_VERTEX, geometry->get_vb_source()->name);
  geometry->get_vb_source()->bound.store(true, std::memory_order_relaxed);
  return 1;
}

int RendererOpenGL::vertex_buffer_gcore_unbind_vb(GeometryCore* geometry) {
  if (!geometry) return 0;
  bind_buffer(GPU_BUFFER_VERTEX, 0);
  geometry->get_vb_source()->bound.store(false, std::memory_order_relaxed);
  return 1;
}

int RendererOpenGL::vertex_buffer_gcore_setup_vertex_attributes(GeometryCore* geometry) {
  if (!geometry) return 0;
  vertex_buffer_gcore_setup_interleaved_vertex_attributes(geometry);
  return vertex_buffer_gcore_setup_separate_vertex_attributes(geometry);
}

int RendererOpenGL::vertex_buffer_gcore_setup_interleaved_vertex_attributes(GeometryCore* geometry) {
  if (!geometry || !geometry->get_vertex_ptr()) return 0;
  set_vertex_streams(*geometry, true, Streams::kInterleaved, uses_built_in_attribs(*geometry));
  return 1;
}

int RendererOpenGL::vertex_buffer_gcore_setup_interleaved_vertex_attributes_gl2(GeometryCore* geometry) {
  if (!geometry || !geometry->get_vertex_ptr() || !context_.fixed_function) return 0;
  set_vertex_streams(*geometry, true, Streams::kInterleaved, true);
  return 1;
}

int RendererOpenGL::vertex_buffer_gcore_setup_separate_vertex_attributes(GeometryCore* geometry) {
  if (!geometry) return 0;
  set_vertex_streams(*geometry, true, Streams::kSeparate, uses_built_in_attribs(*geometry));
  return 1;
}

int RendererOpenGL::vertex_buffer_gcore_setup_separate_vertex_attributes_gl2(VertexAttribArray* array,
                                                                             unsigned long offset, int index) {
  if (!array || index < 0 || index >= static_cast<int>(kNumStandardVertexAttribs) || !context_.fixed_function ||
      offset > INT_MAX) {
    return 0;
  }
  state_.require_vertex_array();
  point_client_array(gl_, index,
                     {.dimension = array->get_element_dim(),
                      .stride = static_cast<int>(array->get_element_size()),
                      .offset = static_cast<int>(offset)});
  return 1;
}

int RendererOpenGL::vertex_buffer_gcore_cleanup_vertex_attributes(GeometryCore* geometry) {
  if (!geometry) return 0;
  set_vertex_streams(*geometry, false, Streams::kAll, uses_built_in_attribs(*geometry));
  return 1;
}

void RendererOpenGL::set_point_sprites(const GeometryCore& geometry, bool enabled) {
  if (geometry.get_primitive_type() != PRIMITIVE_POINTS || !geometry.get_point_sprite_state()) return;
  if (context_.fixed_function && geometry.use_gl2_built_in_vertex_attribs_get_state()) {
    gl::set_enabled(GL_POINT_SPRITE, enabled);
  }
  gl::set_enabled(GL_VERTEX_PROGRAM_POINT_SIZE, enabled);
}

[[gnu::hot]] int RendererOpenGL::vertex_buffer_gcore_bind(GeometryCore* geometry) {
  // A borrowed buffer may have been freed since the upload.
  if (!geometry || !geometry->is_vb_uploaded()) [[unlikely]]
    return 0;
  GpuBufferData& source = *geometry->get_vb_source();
  if (!source.is_allocated()) [[unlikely]]
    return 0;
  const bool keeps_array = use_vertex_arrays_ && !is_uploaded_by_another(*geometry, get_id());
  // Mostly the geometry's vertex array is in place and already bound.
  if (keeps_array && geometry->vao && !geometry->layout_changed) [[likely]] {
    state_.bind_vertex_array(geometry->vao);
  } else {
    describe_vertex_layout(*geometry, keeps_array);
  }
  source.bound.store(true, std::memory_order_relaxed);
  bound_geometry_ = {.vertex_array = keeps_array ? geometry->vao : 0, .has_indices = geometry->is_ib_uploaded()};
  if (geometry->get_primitive_type() == PRIMITIVE_POINTS) [[unlikely]]
    set_point_sprites(*geometry, true);
  return 1;
}

void RendererOpenGL::describe_vertex_layout(GeometryCore& geometry, bool keeps_array) {
  if (keeps_array) {
    state_.delete_vertex_array(geometry.vao);
    gl_.glGenVertexArrays(1, &geometry.vao);
    state_.bind_vertex_array(geometry.vao);
  } else {
    if (use_vertex_arrays_) state_.unbind_vertex_array_later();
    state_.require_vertex_array();
  }
  set_vertex_layout(geometry, true);
  if (keeps_array) geometry.layout_changed = false;
}

[[gnu::hot]] int RendererOpenGL::vertex_buffer_gcore_unbind(GeometryCore* geometry) {
  if (!geometry) [[unlikely]]
    return 0;
  if (geometry->get_primitive_type() == PRIMITIVE_POINTS) [[unlikely]]
    set_point_sprites(*geometry, false);
  if (use_vertex_arrays_ && !is_uploaded_by_another(*geometry, get_id())) [[likely]] {
    state_.unbind_vertex_array_later();
  } else {
    set_vertex_layout(*geometry, false);
  }
  geometry->get_vb_source()->bound.store(false, std::memory_order_relaxed);
  bound_geometry_ = {};
  return 1;
}

int RendererOpenGL::index_buffer_gcore_bind(GeometryCore* geometry) {
  if (geometry && geometry->ibo) bind_buffer(GPU_BUFFER_INDEX, geometry->ibo);
  return geometry != nullptr;
}

int RendererOpenGL::index_buffer_gcore_unbind(GeometryCore* geometry) {
  if (geometry) bind_buffer(GPU_BUFFER_INDEX, 0);
  return geometry != nullptr;
}

int RendererOpenGL::vertex_buffer_gcore_kill(GeometryCore* geometry) {
  if (!geometry || !geometry->check_thread()) return 0;
  if (is_uploaded_by_another(*geometry, get_id())) geometry->vao = 0;
  if (bound_geometry_.vertex_array == geometry->vao) bound_geometry_ = {};
  state_.delete_vertex_array(std::exchange(geometry->vao, 0));
  gpu_buffer_free(geometry->vb());
  vertex_buffer_kill(std::exchange(geometry->ibo, 0));
  geometry->vb_uploaded_set_state(false);
  geometry->ib_uploaded_set_state(false);
  return 1;
}

}  // namespace tvc
