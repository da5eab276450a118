// Draw calls.

#include "core/opengl/enum_tables.h"
#include "core/opengl/pixel_formats.h"
#include "core/opengl/renderer_opengl.h"
#include "core/render/geometry_core.h"
#include "core/render/gpu_program_data.h"
#include "core/render/mega_geometry.h"

namespace tvc {
namespace {

constexpr size_t kTriangleIndices = 3;

/// In the order of PRIMITIVE_TYPE.
constexpr GLenum kModes[] = {GL_TRIANGLES,
                             GL_TRIANGLE_STRIP,
                             GL_LINES,
                             GL_LINE_STRIP,
                             GL_LINE_LOOP,
                             GL_LINES_ADJACENCY,
                             GL_LINE_STRIP_ADJACENCY,
                             GL_PATCHES,
                             GL_POINTS,
                             GL_TRIANGLE_FAN,
                             GL_QUADS,
                             GL_QUAD_STRIP};

GLenum _get_GL_primitive_type(int primitive) { return gl::translate(kModes, primitive, GL_TRIANGLES); }

GLenum mode_of(const GeometryCore& geometry) {
  return geometry.tessellation ? GL_PATCHES : _get_GL_primitive_type(geometry.get_primitive_type());
}

size_t indices_per_face(const GeometryCore& geometry) { return geometry.has_index_list() ? 1 : kTriangleIndices; }

GLenum index_type(const GeometryCore& geometry) {
  return geometry.get_face_index_bits() == 16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
}

const void* index_offset(const GeometryCore& geometry, size_t index) {
  return gl::buffer_offset(index * geometry.get_face_index_bits() / 8);
}

[[gnu::noinline]] void draw_subset(const TVC_Renderer_OpenGL_Func& gl, const GeometryCore& geometry,
                                   const MaterialSubset& subset) {
  const size_t end = std::min<size_t>(std::max(subset.last_face, -1) + 1L, geometry.get_num_faces());
  if (end <= subset.first_face) return;
  const size_t per_face = indices_per_face(geometry);
  gl.glDrawRangeElements(mode_of(geometry), 0, geometry.get_num_vertices() - 1, (end - subset.first_face) * per_face,
                         index_type(geometry), index_offset(geometry, subset.first_face * per_face));
}

}  // namespace

bool RendererOpenGL::outputs_drawable() {
  return !active_program_ || active_program_->lowest_pixel_output.load(std::memory_order_relaxed) <= 0 ||
         outputs_reach_draw_buffers();
}

bool RendererOpenGL::prepare_other_draw(const GeometryCore& geometry) {
  // Binding a GPU buffer in between changes the vertex array.
  bound_geometry_.vertex_array ? state_.bind_vertex_array(bound_geometry_.vertex_array) : state_.require_vertex_array();
  // Without an index buffer, GL would take the offset for an address.
  return geometry.get_num_faces() == 0 || bound_geometry_.has_indices ||
         gl::get_integer(GL_ELEMENT_ARRAY_BUFFER_BINDING) != 0;
}

// What runs for every geometry drawn is marked hot, which keeps it together with the rest of the draw.

[[gnu::always_inline]] inline void RendererOpenGL::draw_range(const GeometryCore& geometry, size_t first_vertex,
                                                              size_t first_face, bool instanced) {
  const GLenum mode = mode_of(geometry);
  const GLsizei instances = geometry.num_instances_to_render;
  if (const GLsizei count = geometry.get_num_indices()) [[likely]] {
    const void* offset = index_offset(geometry, first_face * kTriangleIndices);
    if (instanced) [[unlikely]]
      return gl_.glDrawElementsInstancedARB(mode, count, index_type(geometry), offset, instances);
    glDrawElements(mode, count, index_type(geometry), offset);
  } else {
    const GLint first = first_vertex + geometry.get_vertex_draw_first();
    instanced ? gl_.glDrawArraysInstancedARB(mode, first, geometry.get_vertex_draw_count(), instances)
              : glDrawArrays(mode, first, geometry.get_vertex_draw_count());
  }
}

void RendererOpenGL::draw_instances(const GeometryCore& geometry, size_t first_vertex, size_t first_face) {
  draw_range(geometry, first_vertex, first_face, is_geometry_instancing_supported());
}

[[gnu::always_inline]] inline void RendererOpenGL::draw_whole(const GeometryCore& geometry, size_t first_vertex,
                                                              size_t first_face) {
  if (geometry.num_instances > 1) [[unlikely]]
    return draw_instances(geometry, first_vertex, first_face);
  draw_range(geometry, first_vertex, first_face, false);
}

void RendererOpenGL::draw_in_subset(const GeometryCore& geometry) {
  if (geometry.get_num_faces() > 0) return draw_subset(gl_, geometry, *geometry.active_subset);
  draw_whole(geometry, 0, 0);
}

[[gnu::hot]] void RendererOpenGL::vertex_buffer_gcore_draw(GeometryCore* geometry) {
  if (!geometry || !prepare_draw(*geometry)) [[unlikely]]
    return;
  if (geometry->active_subset) [[unlikely]]
    return draw_in_subset(*geometry);
  draw_whole(*geometry, 0, 0);
}

void RendererOpenGL::vertex_buffer_gcore_draw_slab(GeometrySlab* slab) {
  if (slab && slab->geometry && prepare_draw(*slab->geometry))
    draw_whole(*slab->geometry, slab->first_vertex, slab->first_face);
}

void RendererOpenGL::draw_primitives(int primitive, int first, int count) {
  draw_primitives_instancing(primitive, first, count, 0);
}

void RendererOpenGL::draw_primitives_instancing(int primitive, int first, int count, int instances) {
  if (!outputs_drawable()) return;
  state_.require_vertex_array();
  const GLenum mode = _get_GL_primitive_type(primitive);
  instances > 0 && gl_.glDrawArraysInstancedARB ? gl_.glDrawArraysInstancedARB(mode, first, count, instances)
                                                : glDrawArrays(mode, first, count);
}

void RendererOpenGL::draw_points(unsigned count, unsigned first) { draw_primitives(PRIMITIVE_POINTS, first, count); }

void RendererOpenGL::draw_lines(unsigned count, unsigned first) { draw_primitives(PRIMITIVE_LINES, first, count); }

void RendererOpenGL::draw_lines_strip(unsigned count, unsigned first) {
  draw_primitives(PRIMITIVE_LINE_STRIP, first, count);
}

void RendererOpenGL::draw_lines_loop(unsigned count, unsigned first) {
  draw_primitives(PRIMITIVE_LINE_LOOP, first, count);
}

void RendererOpenGL::draw_triangles(unsigned count, unsigned first) {
  draw_primitives(PRIMITIVE_TRIANGLES, first, count);
}

void RendererOpenGL::draw_triangles_strip(unsigned count, unsigned first) {
  draw_primitives(PRIMITIVE_TRIANGLE_STRIP, first, count);
}

void RendererOpenGL::draw_triangles_fan(unsigned count, unsigned first) {
  draw_primitives(PRIMITIVE_TRIANGLE_FAN, first, count);
}

void RendererOpenGL::draw_mesh_tasks(RendererGpu*, unsigned first, unsigned count) {
  if (!gl_.glDrawMeshTasksNV) return;
  state_.require_vertex_array();
  gl_.glDrawMeshTasksNV(first, count);
}

}  // namespace tvc
