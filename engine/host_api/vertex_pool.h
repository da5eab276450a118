#pragma once

// Vertex pools: objects whose vertices are drawn as points. An interleaved vertex is four vectors of four floats:
// position, texture coordinates, normal and colour. An index past the last vertex gives 0.

#include <cstddef>

namespace tvc {
class VertexPool;
}

/// Creates a pool, for `nbody` with the arrays of a gravity simulation. With `separate_arrays` a position has
/// `position_dimension` components, 3 or 4. A pool whose vertices cannot be had is created empty.
int TVE_C_VertexPool_Init(size_t count, bool nbody, bool separate_arrays, int position_dimension, int* pool);

/// Draws `count` vertices from vertex `first` on, as far as the pool has them, and then the pool's children.
int TVE_C_VertexPool_Render(int window, int pool, int first, int count);

/// Switches point sprites, which give a point's pixels texture coordinates.
int tve_vertex_pool_set_point_sprite_state(int window, int pool, int state);

/// Sets a vertex's position. It reaches the GPU at the next draw.
int TVE_C_VertexPool_SetVertexPosition(int pool, size_t index, float x, float y, float z, float w);
int TVE_C_VertexPool_SetVertexPosition_ptr(tvc::VertexPool* pool, size_t index, float x, float y, float z, float w);
/// Sets a vertex's position in an interleaved pool; does nothing in one with separate arrays.
int tve_vertexpool_set_vertex_position_fast(int pool, size_t index, float x, float y, float z, float w);

/// Sets a vertex's colour. It reaches the GPU at the next draw.
int TVE_C_VertexPool_SetVertexColor(int pool, size_t index, float r, float g, float b, float a);
int TVE_C_VertexPool_SetVertexColor_ptr(tvc::VertexPool* pool, size_t index, float r, float g, float b, float a);

/// Gets the four floats of a vertex's position or colour, as the CPU has them.
int tve_vertex_pool_get_vertex_position(int pool, size_t index, float* xyzw);
int tve_vertex_pool_get_vertex_color(int pool, size_t index, float* rgba);

/// The interleaved vertices; null for a pool with separate arrays. The first form also gets their number.
void* tve_vertex_pool_get_vertices_buffer(int pool, size_t* count);
void* tve_vertex_pool_get_vertex_buffer(int window, int pool);

/// One of the separate arrays; null for an interleaved pool.
void* tve_vertex_pool_get_position_buffer(int window, int pool);
void* tve_vertex_pool_get_color_buffer(int window, int pool);

/// Says whether the next draw has to upload the vertices, after they were written through one of those addresses.
void tve_vertex_pool_set_dirty(int pool, bool state);

/// Maps the pool's GPU vertices for the functions whose names begin with vb_. Gives their address, or null, and their
/// number.
void* tve_vertex_pool_map_vb(int window, int pool, size_t* count);

/// Ends the mapping, as drawing requires.
int tve_vertex_pool_unmap_vb(int window, int pool);

/// The address of the mapping; null while there is none.
void* tve_vertex_pool_get_mapped_vertex_buffer(int window, int pool);

/// Writes part of a vertex straight into the mapping of an interleaved pool. The CPU's vertices stay as they are.
int tve_vertex_pool_vb_set_position(int window, int pool, size_t index, float x, float y, float z, float w);
int tve_vertex_pool_vb_set_normal(int window, int pool, size_t index, float x, float y, float z, float w);
int tve_vertex_pool_vb_set_color(int window, int pool, size_t index, float r, float g, float b, float a);
int tve_vertex_pool_vb_set_position_ptr(tvc::VertexPool* pool, size_t index, float x, float y, float z, float w);
int tve_vertex_pool_vb_set_color_ptr(tvc::VertexPool* pool, size_t index, float r, float g, float b, float a);

/// Reads part of a vertex from the mapping of an interleaved pool.
int tve_vertex_pool_vb_get_position(int window, int pool, size_t index, float* x, float* y, float* z, float* w);
int tve_vertex_pool_vb_get_normal(int window, int pool, size_t index, float* x, float* y, float* z, float* w);
int tve_vertex_pool_vb_get_color(int window, int pool, size_t index, float* r, float* g, float* b, float* a);
int tve_vertex_pool_vb_get_position_ptr(tvc::VertexPool* pool, size_t index, float* x, float* y, float* z, float* w);
int tve_vertex_pool_vb_get_color_ptr(tvc::VertexPool* pool, size_t index, float* r, float* g, float* b, float* a);

/// A pool's vertices have no tangent: these do nothing and give 0.
int tve_vertex_pool_vb_set_tangent(int window, int pool, size_t index, float x, float y, float z, float w);
int tve_vertex_pool_vb_get_tangent(int window, int pool, size_t index, float* x, float* y, float* z, float* w);

/// Copies all vertices of an interleaved pool to or from a GPU buffer. 0 for a buffer that is too small.
int tve_vertex_pool_vertices_to_gpu_buffer(int window, int pool, int buffer);
int tve_vertex_pool_vertices_from_gpu_buffer(int window, int pool, int buffer);

/// Copies four values for each of the first `count` vertices: into the mapping while there is one.
int tve_vertex_pool_vertices_position_from_vec4_buffer(int window, int pool, const float* values, int count);
int tve_vertex_pool_vertices_position_from_vec4d_buffer(int window, int pool, const double* values, int count);
int tve_vertex_pool_vertices_color_from_vec4_buffer(int window, int pool, const float* values, int count);
int tve_vertex_pool_vertices_color_from_vec4d_buffer(int window, int pool, const double* values, int count);

/// Makes the pool draw its vertices from a GPU buffer, such as one that a compute shader writes.
int tve_vertex_pool_set_vertex_source(int window, int pool, int buffer);

/// Makes the pool draw the vertices of a mesh, which must be interleaved.
int tve_vertex_pool_set_vertex_source_v2(int window, int pool, int mesh);
