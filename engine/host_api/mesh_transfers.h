#pragma once

// Handing a mesh's geometry to the GPU in other ways: as meshlets, packed with others, or through GPU buffers.

#include <cstddef>

// --- Meshlets: packets of triangles for a mesh shader

/// Splits a mesh's triangles into meshlets of at most `max_vertices` (3 to 255) and `max_indices` (3 or more). Meshlets
/// that it has already are kept.
int tve_mesh_meshlet_generate(int mesh, unsigned max_vertices, unsigned max_indices);

/// Counts a mesh's meshlets.
int tve_mesh_meshlet_get_count(int mesh, size_t* count);

/// Counts the vertices of a meshlet.
int tve_mesh_meshlet_get_vertex_count(int mesh, size_t meshlet, size_t* count);

/// Counts the indices of a meshlet, three for each triangle.
int tve_mesh_meshlet_get_index_count(int mesh, size_t meshlet, size_t* count);

/// Gets one of a meshlet's vertices, as an index into the mesh's.
int tve_mesh_meshlet_get_vertex(int mesh, size_t meshlet, size_t entry, size_t* vertex);

/// Gets one of a meshlet's indices, which point into its own vertices.
int tve_mesh_meshlet_get_index(int mesh, size_t meshlet, size_t entry, size_t* index);

// --- Mega geometries: many meshes in one pair of buffers. They use the script's own window, whichever is named.

/// Creates a mega geometry with room for that many vertices and triangles.
int tve_mesh_mega_geometry_alloc(int window, int* geometry, size_t num_vertices, size_t num_faces);

/// Frees a mega geometry.
int tve_mesh_mega_geometry_free(int window, int geometry);

/// Copies a mesh of interleaved vertices and 32-bit faces into the room that is left. From then on the mesh is drawn
/// only through the mega geometry.
int tve_mesh_mega_geometry_upload_mesh(int window, int geometry, int mesh);

/// Sends the meshes that were added to the GPU.
int tve_mesh_mega_geometry_upload(int window, int geometry);

/// Begins and ends the drawing of a mega geometry's meshes.
int tve_mesh_mega_geometry_bind(int window, int geometry);
int tve_mesh_mega_geometry_unbind(int window, int geometry);

/// Draws one mesh of the bound mega geometry, after sending its automatic uniforms if asked to.
int tve_mesh_mega_geometry_draw_mesh(int window, int geometry, int mesh, bool update_uniforms);

// --- Copies to and from GPU buffers and memory. Offsets, strides and sizes are bytes. A copy that does not fit both
// sides copies nothing. `to_cpu` writes the mesh's vertices, and `to_gpu` straight into its vertex buffer.

/// Writes all of a mesh's interleaved vertices, 64 bytes each, into a buffer. `size` has no effect.
int tve_mesh_vertices_to_gpu_buffer(int window, int mesh, int buffer, int offset, size_t size);

/// Replaces the first `size` bytes of a mesh's interleaved vertices from a buffer.
int tve_mesh_vertices_from_gpu_buffer(int window, int mesh, int buffer, int offset, size_t size, bool to_cpu,
                                      bool to_gpu);

/// Writes a position of four floats into a buffer every `stride` bytes. Stride 0 writes them as the mesh stores them.
int tve_mesh_vertices_position_to_gpu_buffer(int window, int mesh, int buffer, int offset, int stride);

/// Reads the positions back in the same way.
int tve_mesh_vertices_position_from_gpu_buffer(int window, int mesh, int buffer, int offset, int stride, size_t size,
                                               bool to_cpu, bool to_gpu);

/// Sets the positions, or the colours, of the first `count` vertices from four numbers each.
int tve_mesh_vertices_position_from_vec4_buffer(int window, int mesh, const float* values, int count, bool to_cpu,
                                                bool to_gpu);
int tve_mesh_vertices_position_from_vec4d_buffer(int window, int mesh, const double* values, int count, bool to_cpu,
                                                 bool to_gpu);
int tve_mesh_vertices_color_from_vec4_buffer(int window, int mesh, const float* values, int count, bool to_cpu,
                                             bool to_gpu);

/// Makes a mesh draw its vertices from a GPU buffer, which then lives at least as long as the mesh does.
int tve_mesh_set_vertex_source(int window, int mesh, int buffer);
