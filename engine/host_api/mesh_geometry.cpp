#include "engine/host_api/mesh_geometry.h"

#include <algorithm>

#include "core/mesh/mesh.h"
#include "engine/host_api/pointers.h"

using namespace tve;
using tvc::Mesh;
using tvc::vec4;

namespace {

constexpr size_t kNumUvSets = 2;

/// A build replaces the geometry only once it has something to put there, and the renderer then replaces its buffers.
int build(Mesh& mesh) {
  if (mesh.get_type() != Mesh::kType) return mesh.build();
  // Only generators give their result through `build`.
  const int result = mesh._build();
  tvc::for_each_child<tvc::Node>(&mesh, [](tvc::Node& child) { child.build(); });
  return result;
}

int put_absolute(int (Mesh::*get)(size_t, vec4*), Mesh& mesh, size_t vertex, float* x, float* y, float* z) {
  vec4 value;
  if (!(mesh.*get)(vertex, &value)) return 0;
  put(x, y, z, value.get_vec3());
  return 1;
}

int draw_subset(int mesh, void (Mesh::*draw)(tvc::Renderer*, size_t), size_t subset) {
  return with<Mesh>(mesh, [&](Mesh& m, Window3D& w) { (m.*draw)(w.get_renderer(), subset); });
}

}  // namespace

// --- User geometry: vertices and triangles that are collected one by one, and become the mesh at its next build

int tve_mesh_user_geometry_add_vertex(int mesh, size_t* vertex, float x, float y, float z) {
  return with<Mesh>(mesh, [&](Mesh& m) { put(vertex, m.user_geometry_add_vertex({x, y, z, 1})); });
}

int tve_mesh_user_geometry_add_vertex_ptr(tvc::Mesh* mesh, size_t* vertex, float x, float y, float z) {
  return with_pointer(mesh, [&](Mesh& m) { put(vertex, m.user_geometry_add_vertex({x, y, z, 1})); });
}

int tve_mesh_user_geometry_set_vertex_position(int mesh, size_t vertex, float x, float y, float z) {
  return with<Mesh>(mesh, [&](Mesh& m) { m.user_geometry_set_vertex_position(vertex, {x, y, z, 1}); });
}

int tve_mesh_user_geometry_set_vertex_position_ptr(tvc::Mesh* mesh, size_t vertex, float x, float y, float z) {
  return with_pointer(mesh, [&](Mesh& m) { m.user_geometry_set_vertex_position(vertex, {x, y, z, 1}); });
}

int tve_mesh_user_geometry_set_vertex_color(int mesh, size_t vertex, float r, float g, float b, float a) {
  return with<Mesh>(mesh, [&](Mesh& m) { m.user_geometry_set_vertex_color(vertex, {r, g, b, a}); });
}

int tve_mesh_user_geometry_set_vertex_color_ptr(tvc::Mesh* mesh, size_t vertex, float r, float g, float b, float a) {
  return with_pointer(mesh, [&](Mesh& m) { m.user_geometry_set_vertex_color(vertex, {r, g, b, a}); });
}

int tve_mesh_user_geometry_set_vertex_normal(int mesh, size_t vertex, float x, float y, float z) {
  return with<Mesh>(mesh, [&](Mesh& m) { m.user_geometry_set_vertex_normal(vertex, {x, y, z, 0}); });
}

int tve_mesh_user_geometry_set_vertex_normal_ptr(tvc::Mesh* mesh, size_t vertex, float x, float y, float z) {
  return with_pointer(mesh, [&](Mesh& m) { m.user_geometry_set_vertex_normal(vertex, {x, y, z, 0}); });
}

int tve_mesh_user_geometry_set_vertex_uv0(int mesh, size_t vertex, float u, float v, float s, float t) {
  return with<Mesh>(mesh, [&](Mesh& m) { m.user_geometry_set_vertex_uv0(vertex, {u, v, s, t}); });
}

int tve_mesh_user_geometry_set_vertex_uv0_ptr(tvc::Mesh* mesh, size_t vertex, float u, float v, float s, float t) {
  return with_pointer(mesh, [&](Mesh& m) { m.user_geometry_set_vertex_uv0(vertex, {u, v, s, t}); });
}

int tve_mesh_user_geometry_add_face32(int mesh, size_t a, size_t b, size_t c) {
  return with<Mesh>(mesh, [&](Mesh& m) { m.user_geometry_add_face32(a, b, c); });
}

int tve_mesh_user_geometry_add_face32_ptr(tvc::Mesh* mesh, size_t a, size_t b, size_t c) {
  return with_pointer(mesh, [&](Mesh& m) { m.user_geometry_add_face32(a, b, c); });
}

int tve_mesh_build(int mesh) {
  return with<Mesh>(mesh, [](Mesh& m) {
    if (m.get_type() != Mesh::kType || m.has_user_geometry()) m.update_build_state(true);
    return build(m);
  });
}

int tve_mesh_build_ptr(tvc::Mesh* mesh) { return with_pointer(mesh, build); }

int tve_mesh_clear_cpu_gpu_data(int window, int mesh, bool cpu, bool gpu) {
  return with<Mesh>(window, mesh, [&](Mesh& m, Window3D& w) { m.clear_cpu_gpu_data(w.get_renderer(), cpu, gpu); });
}

// --- Vertices

int tve_mesh_set_vertex_position(int mesh, size_t vertex, float x, float y, float z, float w) {
  return with<Mesh>(mesh, [&](Mesh& m) { m.set_vertex_position(vertex, {x, y, z, w}); });
}

int tve_mesh_set_vertex_position_w(int mesh, size_t vertex, float w) {
  return with<Mesh>(mesh, [&](Mesh& m) { m.set_vertex_position_w(vertex, w); });
}

int tve_mesh_get_vertex_position(int mesh, size_t vertex, float* x, float* y, float* z, float* w) {
  return with<Mesh>(mesh, [&](Mesh& m) { put(x, y, z, w, m.get_vertex_position(vertex)); });
}

int tve_mesh_get_vertex_position_ptr(tvc::Mesh* mesh, size_t vertex, float* x, float* y, float* z, float* w) {
  return with_pointer(mesh, [&](Mesh& m) { put(x, y, z, w, m.get_vertex_position(vertex)); });
}

int tve_mesh_get_vertex_absolute_position(int mesh, size_t vertex, float* x, float* y, float* z) {
  return with<Mesh>(mesh,
                    [&](Mesh& m) { return put_absolute(&Mesh::get_vertex_absolute_position, m, vertex, x, y, z); });
}

int tve_mesh_get_vertex_absolute_position_ptr(tvc::Mesh* mesh, size_t vertex, float* x, float* y, float* z) {
  return with_pointer(mesh, [&](Mesh& m) {
    if (!put_absolute(&Mesh::get_vertex_absolute_position, m, vertex, x, y, z)) put(x, y, z, tvc::vec3());
  });
}

int tve_mesh_set_vertex_normal(int mesh, size_t vertex, float x, float y, float z) {
  return with<Mesh>(mesh, [&](Mesh& m) { m.set_vertex_normal(vertex, {x, y, z, 0}); });
}

int tve_mesh_get_vertex_normal(int mesh, size_t vertex, float* x, float* y, float* z) {
  return with<Mesh>(mesh, [&](Mesh& m) { put(x, y, z, m.get_vertex_normal(vertex).get_vec3()); });
}

int tve_mesh_get_vertex_absolute_normal(int mesh, size_t vertex, float* x, float* y, float* z) {
  return with<Mesh>(mesh, [&](Mesh& m) { return put_absolute(&Mesh::get_vertex_absolute_normal, m, vertex, x, y, z); });
}

int tve_mesh_set_vertex_color(int mesh, size_t vertex, float r, float g, float b, float a) {
  return with<Mesh>(mesh, [&](Mesh& m) { m.set_vertex_color(vertex, {r, g, b, a}); });
}

int tve_mesh_set_vertices_color(int mesh, float r, float g, float b, float a) {
  return with<Mesh>(mesh, [&](Mesh& m) { m.set_vertices_color(r, g, b, a); });
}

int tve_mesh_get_vertex_color(int mesh, size_t vertex, float* r, float* g, float* b, float* a) {
  return with<Mesh>(mesh, [&](Mesh& m) { put(r, g, b, a, m.get_vertex_color(vertex)); });
}

int tve_mesh_set_vertex_tangent(int mesh, size_t vertex, float x, float y, float z, float w) {
  return with<Mesh>(mesh, [&](Mesh& m) { m.set_vertex_tangent(vertex, {x, y, z, w}); });
}

int tve_mesh_get_vertex_tangent(int mesh, size_t vertex, float* x, float* y, float* z, float* w) {
  return with<Mesh>(mesh, [&](Mesh& m) { put(x, y, z, w, m.get_vertex_tangent(vertex)); });
}

int tve_mesh_set_vertex_uv(int mesh, size_t vertex, size_t set, float u, float v, float s, float t) {
  return with<Mesh>(mesh, [&](Mesh& m) {
    if (set < kNumUvSets) m.set_vertex_uv(vertex, {u, v, s, t}, static_cast<int>(set));
  });
}

int tve_mesh_get_vertex_uv(int mesh, size_t vertex, size_t set, float* u, float* v, float* s, float* t) {
  return with<Mesh>(mesh, [&](Mesh& m) { put(u, v, s, t, m.get_vertex_uv(vertex, set == 1)); });
}

int tve_mesh_set_vertex_attrib_element(int mesh, size_t attrib, size_t vertex, float x, float y, float z, float w) {
  return with<Mesh>(mesh, [&](Mesh& m) { m.set_vertex_attrib_element(attrib, vertex, {x, y, z, w}); });
}

int tve_mesh_get_vertex_attrib_element(int mesh, size_t attrib, size_t vertex, float* x, float* y, float* z, float* w) {
  return with<Mesh>(mesh, [&](Mesh& m) { put(x, y, z, w, m.get_vertex_attrib_element(attrib, vertex)); });
}

int tve_mesh_assign_vertex_attrib_name_and_location(int mesh, size_t attrib, const char* name, int location) {
  return with<Mesh>(mesh,
                    [&](Mesh& m) { return m.data().assign_vertex_attrib_name_and_location(attrib, name, location); });
}

// --- Vertex particles: a position for each vertex that a cloth simulation moves, with a weight in w; 0 pins it

int tve_mesh_set_vertex_particle(int mesh, size_t vertex, const float* particle) {
  return particle && with<Mesh>(mesh, [&](Mesh& m) { m.set_vertex_particle(vertex, vec4(particle)); });
}

int tve_mesh_set_vertex_particle_w(int mesh, size_t vertex, float w) {
  return with<Mesh>(mesh, [&](Mesh& m) { m.set_vertex_particle_w(vertex, w); });
}

int tve_mesh_set_vertices_particle_w(int mesh, float w) {
  return with<Mesh>(mesh, [&](Mesh& m) { m.set_vertices_particle_w(w); });
}

int tve_mesh_update_vertex_particle_from_position(int mesh) {
  return with<Mesh>(mesh, [](Mesh& m) { m.update_vertex_particle_from_position(); });
}

int tve_mesh_vertex_particle_attach_border(int mesh, int borders, int two_points) {
  const auto mask = static_cast<tvc::MESH_PLANE_BORDER_TYPE>(borders);
  return with<Mesh>(mesh, [&](Mesh& m) {
    two_points ? m.vertex_particle_attach_border_two_points(mask) : m.vertex_particle_attach_border(mask);
  });
}

// --- Faces

int tve_mesh_set_face_indexes(int mesh, size_t face, unsigned a, unsigned b, unsigned c) {
  return with<Mesh>(mesh, [&](Mesh& m) {
    if (std::max({a, b, c}) < m.get_num_vertices()) m.set_face_indexes(face, a, b, c);
  });
}

int tve_mesh_get_face_indexes(int mesh, size_t face, unsigned* a, unsigned* b, unsigned* c) {
  return with<Mesh>(mesh, [&](Mesh& m) { m.get_face_indexes(face, a, b, c); });
}

int tve_mesh_get_face_normal(int mesh, size_t face, float* x, float* y, float* z) {
  return with<Mesh>(mesh, [&](Mesh& m) { put(x, y, z, m.get_face_normal(face).get_vec3()); });
}

int tve_mesh_optimize_faces(int mesh, int cache_size) {
  return with<Mesh>(mesh, [&](Mesh& m) { m.optimize_faces(cache_size); });
}

int tve_mesh_set_render_wireframe_quad_state(int mesh, int state) {
  return with<Mesh>(mesh, [&](Mesh& m) { m.set_render_wireframe_quad_state(state != 0); });
}

int tve_mesh_get_render_wireframe_quad_state(int mesh, int* state) {
  return with<Mesh>(mesh, [&](Mesh& m) { put(state, m.get_render_wireframe_quad_state()); });
}

// --- The geometry as a whole

int tve_mesh_copy_vertex_data(int source, int destination, bool reallocate) {
  return with_both<Mesh, Mesh>(0, source, destination, [&](Mesh& from, Mesh& to) {
    return to.data().copy_vertex_data(from.get_data(), reallocate);
  });
}

int tve_mesh_copy_face_data(int source, int destination, bool reallocate) {
  return with_both<Mesh, Mesh>(0, source, destination, [&](Mesh& from, Mesh& to) {
    return to.data().copy_face_data(from.get_data(), reallocate);
  });
}

int tve_mesh_share_mesh_data(int window, int mesh, int source) {
  return with<Mesh>(window, mesh,
                    [&](Mesh& m, Window3D& w) { return m.share_mesh_data(w.get_renderer(), find<Mesh>(w, source)); });
}

int tve_mesh_share_mesh_data_ptr(tvc::Renderer* renderer, tvc::Mesh* mesh, tvc::Mesh* source) {
  return with_pointer(mesh, [&](Mesh& m) { return m.share_mesh_data(checked(renderer), checked(source)); });
}

int tve_mesh_do_linear_tweening(int from, int to, int target, float factor) {
  return with_both<Mesh, Mesh>(0, from, to, [&](Mesh& a, Mesh& b) {
    return with<Mesh>(target, [&](Mesh& m) { return m.do_linear_tweening(&a, &b, factor); });
  });
}

int tve_mesh_voxelize(int mesh, float size_x, float size_y, float size_z, float precision) {
  return with<Mesh>(mesh, [&](Mesh& m) { return m.voxelize(size_x, size_y, size_z, precision); });
}

// --- Subsets: the faces of each material

int tve_mesh_init_subsets(int mesh, size_t* count) {
  return with<Mesh>(mesh, [&](Mesh& m) {
    m.init_subsets();
    put(count, m.get_num_subsets());
  });
}

int tve_mesh_get_num_subsets(int mesh, size_t* count) {
  return count && with<Mesh>(mesh, [&](Mesh& m) { *count = m.get_num_subsets(); });
}

int tve_mesh_render_subset(int mesh, size_t subset) { return draw_subset(mesh, &Mesh::render_subset, subset); }

int tve_mesh_render_subset_geometry(int mesh, size_t subset) {
  return draw_subset(mesh, &Mesh::render_subset_geometry, subset);
}

int tve_mesh_render_subset_geometry_draw(int mesh, size_t subset) {
  return draw_subset(mesh, &Mesh::render_subset_geometry_draw, subset);
}
