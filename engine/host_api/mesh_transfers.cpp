#include "engine/host_api/mesh_transfers.h"

#include "core/mesh/mesh.h"
#include "core/render/gpu_buffer.h"
#include "core/render/mega_geometry.h"
#include "engine/core/core3d.h"
#include "engine/core/geometry_registry.h"
#include "engine/host_api/lookup.h"
#include "engine/host_api/object_drawing.h"

using namespace tve;
using tvc::GpuBuffer;
using tvc::MegaGeometry;
using tvc::Mesh;
using tvc::Meshlet;
using tvc::Renderer;

namespace {

using MeshletList = std::vector<unsigned> Meshlet::*;

const std::vector<unsigned>* find_list(int mesh, size_t meshlet, MeshletList list) {
  return with<Mesh>(
      mesh, [&](Mesh& m) { return meshlet < m.meshlet_get_count() ? &(m.data().meshlets[meshlet].*list) : nullptr; });
}

int put_size(size_t* out, const std::vector<unsigned>* list) {
  if (list) put(out, list->size());
  return list != nullptr;
}

int put_entry(size_t* out, const std::vector<unsigned>* list, size_t entry) {
  if (!list || entry >= list->size()) return 0;
  put(out, (*list)[entry]);
  return 1;
}

Renderer* current_renderer() {
  return with_window(0, [](Window3D& w) { return w.get_renderer(); });
}

/// `action(MegaGeometry&)`.
template <typename Action>
int with_mega_geometry(int id, Action action) {
  MegaGeometry* found = with_core([&](Core3D& core) { return core.geometries().mega_geometry_get(id); });
  return detail::act(action, found, found);
}

/// A slab only borrows its mesh's geometry, so it may be used only while that is what the slab was made for.
tvc::GeometrySlab* find_slab(MegaGeometry& geometry, Mesh& mesh) {
  tvc::GeometrySlab* slab = geometry.get_slab(mesh.get_mega_geometry_slab_id());
  const bool current = slab && slab->geometry == mesh.get_data() && slab->num_vertices == mesh.get_num_vertices() &&
                       slab->num_faces == mesh.get_num_faces();
  return current ? slab : nullptr;
}

/// `transfer(Mesh&, Renderer*, GpuBuffer*)`, whose result is returned.
template <typename Transfer>
int with_mesh_and_buffer(int window, int mesh, int buffer, Transfer transfer) {
  return with<Mesh>(window, mesh, [&](Mesh& m, Window3D& w) {
    GpuBuffer* found = find<GpuBuffer>(w, buffer);
    return found ? transfer(m, w.get_renderer(), found) : 0;
  });
}

}  // namespace

// --- Meshlets: packets of triangles for a mesh shader

int tve_mesh_meshlet_generate(int mesh, unsigned max_vertices, unsigned max_indices) {
  return with<Mesh>(mesh, [&](Mesh& m) { return m.generate_meshlets(max_vertices, max_indices); });
}

int tve_mesh_meshlet_get_count(int mesh, size_t* count) {
  return with<Mesh>(mesh, [&](Mesh& m) { put(count, m.meshlet_get_count()); });
}

int tve_mesh_meshlet_get_vertex_count(int mesh, size_t meshlet, size_t* count) {
  return put_size(count, find_list(mesh, meshlet, &Meshlet::vertices));
}

int tve_mesh_meshlet_get_index_count(int mesh, size_t meshlet, size_t* count) {
  return put_size(count, find_list(mesh, meshlet, &Meshlet::indices));
}

int tve_mesh_meshlet_get_vertex(int mesh, size_t meshlet, size_t entry, size_t* vertex) {
  return put_entry(vertex, find_list(mesh, meshlet, &Meshlet::vertices), entry);
}

int tve_mesh_meshlet_get_index(int mesh, size_t meshlet, size_t entry, size_t* index) {
  return put_entry(index, find_list(mesh, meshlet, &Meshlet::indices), entry);
}

// --- Mega geometries: many meshes in one pair of buffers. They use the script's own window, whichever is named.

int tve_mesh_mega_geometry_alloc(int /*window*/, int* geometry, size_t num_vertices, size_t num_faces) {
  return with_core([&](Core3D& core) {
    MegaGeometry* created = core.geometries().mega_geometry_add(std::make_unique<MegaGeometry>());
    Renderer* renderer = current_renderer();
    if (created->alloc_vb(renderer, num_vertices, false) && created->alloc_ib(renderer, num_faces))
      return put_id(geometry, created);
    core.geometries().mega_geometry_kill(created->getid());
    return 0;
  });
}

int tve_mesh_mega_geometry_free(int /*window*/, int geometry) {
  return with_core([&](Core3D& core) { return core.geometries().mega_geometry_kill(geometry); });
}

int tve_mesh_mega_geometry_upload_mesh(int /*window*/, int geometry, int mesh) {
  return with_mega_geometry(geometry, [&](MegaGeometry& g) {
    return with<Mesh>(mesh, [&](Mesh& m) {
      tvc::GeometrySlab* slab = g.alloc_slab(m.get_data());
      if (!slab) return 0;
      m.set_mega_geometry_slab_id(slab->id);
      g.upload_slab(slab);
      return 1;
    });
  });
}

int tve_mesh_mega_geometry_upload(int /*window*/, int geometry) {
  return with_mega_geometry(geometry, [](MegaGeometry& g) { g.upload(current_renderer()); });
}

int tve_mesh_mega_geometry_bind(int /*window*/, int geometry) {
  return with_mega_geometry(geometry, [](MegaGeometry& g) { g.bind(current_renderer()); });
}

int tve_mesh_mega_geometry_unbind(int /*window*/, int geometry) {
  return with_mega_geometry(geometry, [](MegaGeometry& g) { g.unbind(current_renderer()); });
}

int tve_mesh_mega_geometry_draw_mesh(int /*window*/, int geometry, int mesh, bool update_uniforms) {
  return with_mega_geometry(geometry, [&](MegaGeometry& g) {
    tvc::GeometrySlab* slab = with<Mesh>(mesh, [&](Mesh& m) { return find_slab(g, m); });
    if (!slab) return 0;
    if (update_uniforms) tve_object_update_automatic_uniforms(0, mesh);
    g.draw_slab(current_renderer(), slab);
    return 1;
  });
}

// --- Copies to and from GPU buffers and memory. Offsets, strides and sizes are bytes. A copy that does not fit both
// sides copies nothing. `to_cpu` writes the mesh's vertices, and `to_gpu` straight into its vertex buffer.

int tve_mesh_vertices_to_gpu_buffer(int window, int mesh, int buffer, int offset, size_t size) {
  return with_mesh_and_buffer(window, mesh, buffer, [&](Mesh& m, Renderer* r, GpuBuffer* b) {
    return m.vertices_to_gpu_buffer(r, b, offset, size);
  });
}

int tve_mesh_vertices_from_gpu_buffer(int window, int mesh, int buffer, int offset, size_t size, bool to_cpu,
                                      bool to_gpu) {
  return with_mesh_and_buffer(window, mesh, buffer, [&](Mesh& m, Renderer* r, GpuBuffer* b) {
    return m.vertices_from_gpu_buffer(r, b, offset, size, to_cpu, to_gpu);
  });
}

int tve_mesh_vertices_position_to_gpu_buffer(int window, int mesh, int buffer, int offset, int stride) {
  return with_mesh_and_buffer(window, mesh, buffer, [&](Mesh& m, Renderer* r, GpuBuffer* b) {
    return m.vertices_position_to_gpu_buffer(r, b, offset, stride);
  });
}

int tve_mesh_vertices_position_from_gpu_buffer(int window, int mesh, int buffer, int offset, int stride, size_t size,
                                               bool to_cpu, bool to_gpu) {
  return with_mesh_and_buffer(window, mesh, buffer, [&](Mesh& m, Renderer* r, GpuBuffer* b) {
    return m.vertices_position_from_gpu_buffer(r, b, offset, stride, size, to_cpu, to_gpu);
  });
}

int tve_mesh_vertices_position_from_vec4_buffer(int window, int mesh, const float* values, int count, bool to_cpu,
                                                bool to_gpu) {
  return with<Mesh>(window, mesh, [&](Mesh& m, Window3D& w) {
    return m.vertices_position_from_vec4_buffer(w.get_renderer(), values, count, to_cpu, to_gpu);
  });
}

int tve_mesh_vertices_position_from_vec4d_buffer(int window, int mesh, const double* values, int count, bool to_cpu,
                                                 bool to_gpu) {
  return with<Mesh>(window, mesh, [&](Mesh& m, Window3D& w) {
    return m.vertices_position_from_vec4d_buffer(w.get_renderer(), values, count, to_cpu, to_gpu);
  });
}

int tve_mesh_vertices_color_from_vec4_buffer(int window, int mesh, const float* values, int count, bool to_cpu,
                                             bool to_gpu) {
  return with<Mesh>(window, mesh, [&](Mesh& m, Window3D& w) {
    return m.vertices_color_from_vec4_buffer(w.get_renderer(), values, count, to_cpu, to_gpu);
  });
}

int tve_mesh_set_vertex_source(int window, int mesh, int buffer) {
  return with_mesh_and_buffer(window, mesh, buffer,
                              [](Mesh& m, Renderer* r, GpuBuffer* b) { return m.set_vertex_source_buffer(r, b); });
}
