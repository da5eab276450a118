// The meshes of DemoResources.

#include <algorithm>

#include "core/mesh/generators/box.h"
#include "core/mesh/generators/cylinder.h"
#include "core/mesh/generators/par_shape.h"
#include "core/mesh/generators/plane.h"
#include "core/mesh/generators/sphere.h"
#include "core/mesh/generators/torus.h"
#include "core/runtime/text.h"
#include "sdk/data_library/mesh_records.h"
#include "sdk/demos/demo.h"
#include "sdk/runtime/assets.h"
#include "sdk/runtime/console.h"

using namespace tvc;

size_t DemoResources::add_mesh(Mesh* mesh) {
  meshes_.emplace_back(mesh);
  return meshes_.size() - 1;
}

size_t DemoResources::get_mesh_index(const Mesh* mesh) const {
  const auto found = std::ranges::find(meshes_, mesh, &Ref<Mesh>::get);
  return found == meshes_.end() ? kNoIndex : size_t(found - meshes_.begin());
}

Mesh* DemoResources::get_mesh(size_t index) const { return index < meshes_.size() ? meshes_[index].get() : nullptr; }

bool DemoResources::remove_mesh(Mesh* mesh) {
  const size_t index = get_mesh_index(mesh);
  if (index == kNoIndex) return false;
  meshes_[index].detach();
  meshes_.erase(meshes_.begin() + index);
  return true;
}

bool DemoResources::mesh_kill(Mesh* mesh) {
  const size_t index = get_mesh_index(mesh);
  if (index == kNoIndex) return false;
  meshes_[index].reset(demo_.renderer);
  meshes_.erase(meshes_.begin() + index);
  return true;
}

void DemoResources::mesh_killall() {
  for (Ref<Mesh>& mesh : meshes_) mesh.reset(demo_.renderer);
  meshes_.clear();
}

template <class Generator, class... Params>
Generator* DemoResources::generate(Params... params) {
  const auto mesh = make_ref<Generator>();
  mesh->set_build_params(params...);
  if (!mesh->build()) return nullptr;
  add_mesh(mesh.get());
  return mesh.get();
}

MeshPlane* DemoResources::create_mesh_plane(float width, float height, int wsegs, int hsegs) {
  return generate<MeshPlane>(width, height, wsegs, hsegs);
}

MeshBox* DemoResources::create_mesh_box(float width, float height, float depth, int segments_x, int segments_y,
                                        int segments_z) {
  return generate<MeshBox>(width, height, depth, segments_x, segments_y, segments_z);
}

MeshTorus* DemoResources::create_mesh_torus(float radius, float tube_radius, int slices) {
  return generate<MeshTorus>(radius, tube_radius, slices);
}

MeshSphere* DemoResources::create_mesh_sphere(float radius, int slices, int stacks) {
  return generate<MeshSphere>(radius, slices, stacks);
}

MeshCylinder* DemoResources::create_mesh_cylinder(float radius, float height, int stacks, int slices) {
  constexpr int kAlongX = 0;
  return generate<MeshCylinder>(kAlongX, radius, height, stacks, slices);
}

MeshParShape* DemoResources::create_mesh_knot(int slices, int stacks, float scale) {
  const auto knot = make_ref<MeshParShape>();
  knot->set_build_params_trefoil_knot(slices, stacks);
  if (!knot->build()) return nullptr;
  knot->scale_vertices_position({scale, scale, scale, 1});
  add_mesh(knot.get());
  return knot.get();
}

MeshPQTorus* DemoResources::create_mesh_pqknot(int segments, int sides, float knot_scale, float tube_radius,
                                               float swell_frequency, float swell_phase, float swell_amount,
                                               float u_repeat, float v_repeat, float p, float q, float scale) {
  MeshPQTorus* knot = generate<MeshPQTorus>(segments, sides, knot_scale, tube_radius, swell_frequency, swell_phase,
                                            swell_amount, u_repeat, v_repeat, p, q);
  if (knot) knot->set_scale(scale, scale, scale);
  return knot;
}

Mesh* DemoResources::create_mesh_from_data(const MeshVertexStruct* vertices, size_t num_vertices,
                                           const MeshFaceStruct* faces, size_t num_faces, float sx, float sy, float sz,
                                           bool z_up) {
  if (!vertices || !num_vertices || !faces || !num_faces) return nullptr;
  // The data library is a file beside the program; a face beyond its vertices would have the GPU read beyond them.
  const auto is_outside = [&](const MeshFaceStruct& face) {
    return std::max({face.a, face.b, face.c}) >= num_vertices;
  };
  if (std::any_of(faces, faces + num_faces, is_outside)) {
    qz_tracef("*** a mesh of %zu vertices has a face with a vertex beyond them; it is not made.", num_vertices);
    return nullptr;
  }
  const auto mesh = make_ref<Mesh>();
  if (!mesh->alloc_geometry(num_vertices, num_faces)) return nullptr;

  const auto y_up = [z_up](float x, float y, float z) { return z_up ? vec3(x, z, -y) : vec3(x, y, z); };
  for (size_t i = 0; i < num_vertices; ++i) {
    const MeshVertexStruct& v = vertices[i];
    mesh->set_vertex_position(i, y_up(v.x, v.y, v.z) * vec3(sx, sy, sz));
    mesh->set_vertex_normal(i, y_up(v.nx, v.ny, v.nz));
    mesh->set_vertex_uv(i, {v.u, v.v, 0, 0}, 0);
  }
  mesh->set_vertices_color(vec4(1, 1, 1, 1));
  for (size_t i = 0; i < num_faces; ++i) mesh->set_face_indexes(i, faces[i].a, faces[i].b, faces[i].c);
  add_mesh(mesh.get());
  return mesh.get();
}

Mesh* DemoResources::create_mesh_from_dylib(const char* name, float sx, float sy, float sz, bool z_up) {
  if (utils::is_empty(name)) return nullptr;
  const size_t num_vertices = qz_data_dylib_mesh_get_num_vertices(name);
  const size_t num_faces = qz_data_dylib_mesh_get_num_faces(name);
  const auto* vertices = static_cast<const MeshVertexStruct*>(qz_data_dylib_mesh_get_vertices(name));
  const auto* faces = static_cast<const MeshFaceStruct*>(qz_data_dylib_mesh_get_faces(name));
  return create_mesh_from_data(vertices, num_vertices, faces, num_faces, sx, sy, sz, z_up);
}
