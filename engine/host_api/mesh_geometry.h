#pragma once

// The vertices and faces of a mesh. Indices count from 0. Past the end a setter changes nothing and a getter gives (0,
// 0, 0, 1), and both still return 1.

#include <cstddef>

namespace tvc {
class Mesh;
class Renderer;
}  // namespace tvc

// --- User geometry: vertices and triangles that are collected one by one, and become the mesh at its next build

/// Adds a white vertex and gets its index.
int tve_mesh_user_geometry_add_vertex(int mesh, size_t* vertex, float x, float y, float z);
int tve_mesh_user_geometry_add_vertex_ptr(tvc::Mesh* mesh, size_t* vertex, float x, float y, float z);

/// Moves a collected vertex.
int tve_mesh_user_geometry_set_vertex_position(int mesh, size_t vertex, float x, float y, float z);
int tve_mesh_user_geometry_set_vertex_position_ptr(tvc::Mesh* mesh, size_t vertex, float x, float y, float z);

/// Sets the colour of a collected vertex.
int tve_mesh_user_geometry_set_vertex_color(int mesh, size_t vertex, float r, float g, float b, float a);
int tve_mesh_user_geometry_set_vertex_color_ptr(tvc::Mesh* mesh, size_t vertex, float r, float g, float b, float a);

/// Sets the normal of a collected vertex.
int tve_mesh_user_geometry_set_vertex_normal(int mesh, size_t vertex, float x, float y, float z);
int tve_mesh_user_geometry_set_vertex_normal_ptr(tvc::Mesh* mesh, size_t vertex, float x, float y, float z);

/// Sets the texture coordinates of a collected vertex.
int tve_mesh_user_geometry_set_vertex_uv0(int mesh, size_t vertex, float u, float v, float s, float t);
int tve_mesh_user_geometry_set_vertex_uv0_ptr(tvc::Mesh* mesh, size_t vertex, float u, float v, float s, float t);

/// Adds a triangle. Its three vertices must have been added by the time of the build.
int tve_mesh_user_geometry_add_face32(int mesh, size_t a, size_t b, size_t c);
int tve_mesh_user_geometry_add_face32_ptr(tvc::Mesh* mesh, size_t a, size_t b, size_t c);

/// Makes a generated mesh anew from its parameters, or a plain one from what was collected. A plain mesh for which
/// nothing, or a triangle without its vertices, was collected stays as it is.
int tve_mesh_build(int mesh);

/// Builds a mesh if its parameters or what was collected have changed since its last build.
int tve_mesh_build_ptr(tvc::Mesh* mesh);

/// Frees the CPU copy of a mesh's geometry, its GPU buffers, or both.
int tve_mesh_clear_cpu_gpu_data(int window, int mesh, bool cpu, bool gpu);

// --- Vertices

/// Moves a vertex.
int tve_mesh_set_vertex_position(int mesh, size_t vertex, float x, float y, float z, float w);

/// Sets the fourth coordinate of a vertex, for a shader to read.
int tve_mesh_set_vertex_position_w(int mesh, size_t vertex, float w);

/// Gets the position of a vertex in the mesh's own space, with w 1.
int tve_mesh_get_vertex_position(int mesh, size_t vertex, float* x, float* y, float* z, float* w);
int tve_mesh_get_vertex_position_ptr(tvc::Mesh* mesh, size_t vertex, float* x, float* y, float* z, float* w);

/// Gets the position of a vertex in the world. Past the end it fails, or gives (0, 0, 0) in the pointer form.
int tve_mesh_get_vertex_absolute_position(int mesh, size_t vertex, float* x, float* y, float* z);
int tve_mesh_get_vertex_absolute_position_ptr(tvc::Mesh* mesh, size_t vertex, float* x, float* y, float* z);

/// Sets the normal of a vertex.
int tve_mesh_set_vertex_normal(int mesh, size_t vertex, float x, float y, float z);

/// Gets the normal of a vertex in the mesh's own space.
int tve_mesh_get_vertex_normal(int mesh, size_t vertex, float* x, float* y, float* z);

/// Gets the normal of a vertex in the world. Past the end it fails.
int tve_mesh_get_vertex_absolute_normal(int mesh, size_t vertex, float* x, float* y, float* z);

/// Sets the colour of a vertex.
int tve_mesh_set_vertex_color(int mesh, size_t vertex, float r, float g, float b, float a);

/// Gives every vertex of a mesh, but not of its children, one colour.
int tve_mesh_set_vertices_color(int mesh, float r, float g, float b, float a);

/// Gets the colour of a vertex.
int tve_mesh_get_vertex_color(int mesh, size_t vertex, float* r, float* g, float* b, float* a);

/// Changes nothing: meshes store no tangents. Keep them in a user attribute.
int tve_mesh_set_vertex_tangent(int mesh, size_t vertex, float x, float y, float z, float w);

/// Gets (0, 0, 0, 1): meshes store no tangents.
int tve_mesh_get_vertex_tangent(int mesh, size_t vertex, float* x, float* y, float* z, float* w);

/// Sets a vertex's texture coordinates of set 0. Meshes store no other set; keep one in a user attribute.
int tve_mesh_set_vertex_uv(int mesh, size_t vertex, size_t set, float u, float v, float s, float t);

/// Gets a vertex's texture coordinates. Set 1 is not stored and gives (0, 0, 0, 1); any other number reads set 0.
int tve_mesh_get_vertex_uv(int mesh, size_t vertex, size_t set, float* u, float* v, float* s, float* t);

/// Sets an element of an attribute array. With separate arrays, 0 to 3 are the position, texture coordinates, normal
/// and colour, and user attributes follow; otherwise user attributes count from 0.
int tve_mesh_set_vertex_attrib_element(int mesh, size_t attrib, size_t vertex, float x, float y, float z, float w);

/// Gets an element of an attribute array.
int tve_mesh_get_vertex_attrib_element(int mesh, size_t attrib, size_t vertex, float* x, float* y, float* z, float* w);

/// Sets the location, and unless it is empty the name, under which shaders read an attribute.
int tve_mesh_assign_vertex_attrib_name_and_location(int mesh, size_t attrib, const char* name, int location);

// --- Vertex particles: a position for each vertex that a cloth simulation moves, with a weight in w; 0 pins it

/// Sets a particle from four floats.
int tve_mesh_set_vertex_particle(int mesh, size_t vertex, const float* particle);

/// Sets the weight of a particle.
int tve_mesh_set_vertex_particle_w(int mesh, size_t vertex, float w);

/// Sets the weight of every particle.
int tve_mesh_set_vertices_particle_w(int mesh, float w);

/// Puts every particle at its vertex.
int tve_mesh_update_vertex_particle_from_position(int mesh);

/// Pins the particles on a sum of borders: 1 and 2 the lowest and highest x, 4 and 8 z, 16 and 32 y. With `two_points`,
/// only the ends of the x and z borders.
int tve_mesh_vertex_particle_attach_border(int mesh, int borders, int two_points);

// --- Faces

/// Sets the three vertices of a triangle, unless one of them does not exist.
int tve_mesh_set_face_indexes(int mesh, size_t face, unsigned a, unsigned b, unsigned c);

/// Gets the three vertices of a triangle.
int tve_mesh_get_face_indexes(int mesh, size_t face, unsigned* a, unsigned* b, unsigned* c);

/// Gets the normal of a face; (0, 0, 0) until the normals have been computed.
int tve_mesh_get_face_normal(int mesh, size_t face, float* x, float* y, float* z);

/// Reorders the triangles so that the GPU draws them faster.
int tve_mesh_optimize_faces(int mesh, int cache_size);

/// Sets whether a mesh that is a grid is drawn as the outlines of its cells.
int tve_mesh_set_render_wireframe_quad_state(int mesh, int state);

/// Gets 1 when a mesh is drawn as the outlines of its cells.
int tve_mesh_get_render_wireframe_quad_state(int mesh, int* state);

// --- The geometry as a whole

/// Copies a mesh's vertices to another. Without `reallocate` that must have at least as many.
int tve_mesh_copy_vertex_data(int source, int destination, bool reallocate);

/// Copies a mesh's faces to another. Without `reallocate` that must have just as many.
int tve_mesh_copy_face_data(int source, int destination, bool reallocate);

/// Makes a mesh draw the geometry of `source` from now on. An edit of either shows in both.
int tve_mesh_share_mesh_data(int window, int mesh, int source);
int tve_mesh_share_mesh_data_ptr(tvc::Renderer* renderer, tvc::Mesh* mesh, tvc::Mesh* source);

/// Gives `target` a blend of the positions and normals of two meshes with as many vertices: `from` at 0, `to` at 1.
int tve_mesh_do_linear_tweening(int from, int to, int target, float factor);

/// Replaces a mesh by cubes of this size, one wherever its surface passes. `precision` widens the test for that.
int tve_mesh_voxelize(int mesh, float size_x, float size_y, float size_z, float precision);

// --- Subsets: the faces of each material

/// Makes one subset for each of a mesh's materials, and counts them.
int tve_mesh_init_subsets(int mesh, size_t* count);

/// Counts a mesh's subsets.
int tve_mesh_get_num_subsets(int mesh, size_t* count);

/// Draws one subset with its material.
int tve_mesh_render_subset(int mesh, size_t subset);

/// Draws one subset without its material and the automatic uniforms.
int tve_mesh_render_subset_geometry(int mesh, size_t subset);

/// Draws one subset of a mesh whose geometry has been prepared.
int tve_mesh_render_subset_geometry_draw(int mesh, size_t subset);
