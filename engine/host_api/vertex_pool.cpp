#include "engine/host_api/vertex_pool.h"

#include "core/drawables/vertex_pool.h"
#include "core/mesh/mesh.h"
#include "core/render/gpu_buffer.h"
#include "engine/core/default_nodes.h"
#include "engine/core/utils.h"
#include "engine/host_api/pointers.h"

using namespace tve;
using tvc::GpuBuffer;
using tvc::vec4;
using tvc::Vertex;
using tvc::VertexPool;

namespace {

using Part = vec4 Vertex::*;

/// Null for an unknown window or id.
VertexPool* find_pool(int window, int pool) {
  return with<VertexPool>(window, pool, [](VertexPool& p) { return &p; });
}

int set_mapped(VertexPool* pool, size_t index, Part part, const vec4& value) {
  Vertex* vertex = pool ? pool->get_mapped_vertex(index) : nullptr;
  if (vertex) vertex->*part = value;
  return vertex != nullptr;
}

int get_mapped(VertexPool* pool, size_t index, Part part, float* x, float* y, float* z, float* w) {
  const Vertex* vertex = pool ? pool->get_mapped_vertex(index) : nullptr;
  if (vertex) put(x, y, z, w, vertex->*part);
  return vertex != nullptr;
}

int get_attrib(int pool, size_t index, tvc::VERTEX_ATTRIB_TYPE attrib, float* values) {
  return values && with<VertexPool>(pool, [&](VertexPool& p) {
           if (index >= p.get_pool_size()) return 0;
           put(values, p.get_vertex_pool_data()->get_attrib(attrib, index));
           return 1;
         });
}

template <typename T>
int copy_in(int window, int pool, int (VertexPool::*copy)(tvc::Renderer*, const T*, int), const T* values, int count) {
  return with<VertexPool>(window, pool,
                          [&](VertexPool& p, Window3D& w) { return (p.*copy)(w.get_renderer(), values, count); });
}

}  // namespace

int TVE_C_VertexPool_Init(size_t count, bool nbody, bool separate_arrays, int position_dimension, int* pool) {
  SceneNodeVertexPool* node = create_node(find_window(0), scene_graph_create_default_node_vertex_pool);
  if (!node) return 0;
  auto& made = static_cast<VertexPool&>(*node->get_TVC_node());
  made.init_pool(count, separate_arrays, position_dimension);
  if (nbody) node->nbody_alloc(made.get_pool_size());
  put(pool, node->getid());
  return 1;
}

int TVE_C_VertexPool_Render(int window, int pool, int first, int count) {
  return with<VertexPool>(window, pool, [&](VertexPool& p, Window3D& w) {
    p.set_render_start_offset(first);
    p.set_render_num_vertices(count);
    p.render(w.get_renderer(), &p);
  });
}

int tve_vertex_pool_set_point_sprite_state(int window, int pool, int state) {
  return with<VertexPool>(window, pool, [&](VertexPool& p) { p.set_point_sprite_state(state != 0); });
}

int TVE_C_VertexPool_SetVertexPosition(int pool, size_t index, float x, float y, float z, float w) {
  return with<VertexPool>(pool, [&](VertexPool& p) { return p.set_vertex_position(index, {x, y, z, w}); });
}

int TVE_C_VertexPool_SetVertexPosition_ptr(VertexPool* pool, size_t index, float x, float y, float z, float w) {
  return with_pointer(pool, [&](VertexPool& p) { return p.set_vertex_position(index, {x, y, z, w}); });
}

int tve_vertexpool_set_vertex_position_fast(int pool, size_t index, float x, float y, float z, float w) {
  return with<VertexPool>(pool, [&](VertexPool& p) { return p.set_vertex_position_fast(index, {x, y, z, w}); });
}

int TVE_C_VertexPool_SetVertexColor(int pool, size_t index, float r, float g, float b, float a) {
  return with<VertexPool>(pool, [&](VertexPool& p) { return p.set_vertex_color(index, {r, g, b, a}); });
}

int TVE_C_VertexPool_SetVertexColor_ptr(VertexPool* pool, size_t index, float r, float g, float b, float a) {
  return with_pointer(pool, [&](VertexPool& p) { return p.set_vertex_color(index, {r, g, b, a}); });
}

int tve_vertex_pool_get_vertex_position(int pool, size_t index, float* xyzw) {
  return get_attrib(pool, index, tvc::VERTEX_ATTRIB_POSITION, xyzw);
}

int tve_vertex_pool_get_vertex_color(int pool, size_t index, float* rgba) {
  return get_attrib(pool, index, tvc::VERTEX_ATTRIB_COLOR, rgba);
}

void* tve_vertex_pool_get_vertices_buffer(int pool, size_t* count) {
  return with<VertexPool>(pool, [&](VertexPool& p) {
    put(count, p.get_pool_size());
    return p.get_pool_ptr();
  });
}

void* tve_vertex_pool_get_vertex_buffer(int window, int pool) {
  return with<VertexPool>(window, pool, [](VertexPool& p) { return p.get_pool_ptr(); });
}

void* tve_vertex_pool_get_position_buffer(int window, int pool) {
  return with<VertexPool>(window, pool, [](VertexPool& p) { return p.get_position_ptr(); });
}

void* tve_vertex_pool_get_color_buffer(int window, int pool) {
  return with<VertexPool>(window, pool, [](VertexPool& p) { return p.get_color_ptr(); });
}

void tve_vertex_pool_set_dirty(int pool, bool state) {
  with<VertexPool>(pool, [&](VertexPool& p) { p.set_dirty(state); });
}

void* tve_vertex_pool_map_vb(int window, int pool, size_t* count) {
  return with<VertexPool>(window, pool, [&](VertexPool& p, Window3D& w) {
    put(count, p.get_pool_size());
    return p.map_vertex_buffer_v2(w.get_renderer());
  });
}

int tve_vertex_pool_unmap_vb(int window, int pool) {
  return with<VertexPool>(window, pool, [](VertexPool& p, Window3D& w) { p.unmap_vertex_buffer(w.get_renderer()); });
}

void* tve_vertex_pool_get_mapped_vertex_buffer(int window, int pool) {
  return with<VertexPool>(window, pool, [](VertexPool& p) { return p.get_mapped_vertex_buffer(); });
}

int tve_vertex_pool_vb_set_position(int window, int pool, size_t index, float x, float y, float z, float w) {
  return set_mapped(find_pool(window, pool), index, &Vertex::position, {x, y, z, w});
}

int tve_vertex_pool_vb_set_normal(int window, int pool, size_t index, float x, float y, float z, float w) {
  return set_mapped(find_pool(window, pool), index, &Vertex::normal, {x, y, z, w});
}

int tve_vertex_pool_vb_set_color(int window, int pool, size_t index, float r, float g, float b, float a) {
  return set_mapped(find_pool(window, pool), index, &Vertex::color, {r, g, b, a});
}

int tve_vertex_pool_vb_set_position_ptr(VertexPool* pool, size_t index, float x, float y, float z, float w) {
  return set_mapped(checked(pool), index, &Vertex::position, {x, y, z, w});
}

int tve_vertex_pool_vb_set_color_ptr(VertexPool* pool, size_t index, float r, float g, float b, float a) {
  return set_mapped(checked(pool), index, &Vertex::color, {r, g, b, a});
}

int tve_vertex_pool_vb_get_position(int window, int pool, size_t index, float* x, float* y, float* z, float* w) {
  return get_mapped(find_pool(window, pool), index, &Vertex::position, x, y, z, w);
}

int tve_vertex_pool_vb_get_normal(int window, int pool, size_t index, float* x, float* y, float* z, float* w) {
  return get_mapped(find_pool(window, pool), index, &Vertex::normal, x, y, z, w);
}

int tve_vertex_pool_vb_get_color(int window, int pool, size_t index, float* r, float* g, float* b, float* a) {
  return get_mapped(find_pool(window, pool), index, &Vertex::color, r, g, b, a);
}

int tve_vertex_pool_vb_get_position_ptr(VertexPool* pool, size_t index, float* x, float* y, float* z, float* w) {
  return get_mapped(checked(pool), index, &Vertex::position, x, y, z, w);
}

int tve_vertex_pool_vb_get_color_ptr(VertexPool* pool, size_t index, float* r, float* g, float* b, float* a) {
  return get_mapped(checked(pool), index, &Vertex::color, r, g, b, a);
}

int tve_vertex_pool_vb_set_tangent(int, int, size_t, float, float, float, float) { return 0; }

int tve_vertex_pool_vb_get_tangent(int, int, size_t, float*, float*, float*, float*) { return 0; }

int tve_vertex_pool_vertices_to_gpu_buffer(int window, int pool, int buffer) {
  return with<VertexPool>(window, pool, [&](VertexPool& p, Window3D& w) {
    return p.vertices_to_gpu_buffer(w.get_renderer(), find<GpuBuffer>(w, buffer));
  });
}

int tve_vertex_pool_vertices_from_gpu_buffer(int window, int pool, int buffer) {
  return with<VertexPool>(window, pool, [&](VertexPool& p, Window3D& w) {
    return p.vertices_from_gpu_buffer(w.get_renderer(), find<GpuBuffer>(w, buffer));
  });
}

int tve_vertex_pool_vertices_position_from_vec4_buffer(int window, int pool, const float* values, int count) {
  return copy_in(window, pool, &VertexPool::vertices_position_from_vec4_buffer, values, count);
}

int tve_vertex_pool_vertices_position_from_vec4d_buffer(int window, int pool, const double* values, int count) {
  return copy_in(window, pool, &VertexPool::vertices_position_from_vec4d_buffer, values, count);
}

int tve_vertex_pool_vertices_color_from_vec4_buffer(int window, int pool, const float* values, int count) {
  return copy_in(window, pool, &VertexPool::vertices_color_from_vec4_buffer, values, count);
}

int tve_vertex_pool_vertices_color_from_vec4d_buffer(int window, int pool, const double* values, int count) {
  return copy_in(window, pool, &VertexPool::vertices_color_from_vec4d_buffer, values, count);
}

int tve_vertex_pool_set_vertex_source(int window, int pool, int buffer) {
  return with<VertexPool>(window, pool, [&](VertexPool& p, Window3D& w) {
    GpuBuffer* source = find<GpuBuffer>(w, buffer);
    return source && p.set_vertex_source(source);
  });
}

int tve_vertex_pool_set_vertex_source_v2(int window, int pool, int mesh) {
  return with<VertexPool>(window, pool, [&](VertexPool& p, Window3D& w) {
    tvc::Mesh* source = find<tvc::Mesh>(w, mesh);
    if (!source) return 0;
    const tvc::GeometryCore* geometry = source->get_geometry_core();
    if (geometry && geometry->get_vertex_ptr()) return p.set_vertex_source_v2(source);
    Utils::tracef_error(
        "*** tv_vertex_pool.set_vertex_source_v2(): mesh must have interleaved vertex array - Call "
        "tv_mesh.set_vertex_alloc_params_separate_vertex_arrays(0) before creating the mesh.");
    return 0;
  });
}
