#include "engine/host_api/mesh_creation.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "core/mesh/generators/box.h"
#include "core/mesh/generators/cylinder.h"
#include "core/mesh/generators/disc.h"
#include "core/mesh/generators/gear.h"
#include "core/mesh/generators/par_shape.h"
#include "core/mesh/generators/plane.h"
#include "core/mesh/generators/platonic_solid.h"
#include "core/mesh/generators/quad.h"
#include "core/mesh/generators/ribbon.h"
#include "core/mesh/generators/sphere.h"
#include "core/mesh/generators/terrain.h"
#include "core/mesh/generators/torus.h"
#include "core/mesh/generators/triangle.h"
#include "core/render/texture.h"
#include "core/runtime/dynamic_library.h"
#include "engine/core/core3d.h"
#include "engine/core/mesh_alloc_params.h"
#include "engine/core/utils.h"
#include "engine/host_api/creation.h"
#include "engine/host_api/demo_files.h"
#include "engine/host_api/pointers.h"

using namespace tve;
using tvc::Mesh;
using tvc::MeshParShape;
using tvc::MeshRibbon;

namespace {

using Layout = MeshAllocParams::Params;

constexpr int kMaxAttribDimension = 4;

/// `action(MeshAllocParams&)`.
template <typename Action>
int with_layout(Action action) {
  return with_core([&](Core3D& core) { action(core.mesh_alloc_params()); });
}

Layout current_layout() {
  return with_core([](Core3D& core) { return core.mesh_alloc_params().get_mesh_vertex_alloc_params(); });
}

template <typename Kind = Mesh>
tvc::Ref<Kind> new_mesh(const Layout& layout = current_layout()) {
  tvc::Ref<Kind> mesh = tvc::make_ref<Kind>();
  mesh->set_vertex_alloc_params(layout);
  return mesh;
}

/// Gives a generator that has its parameters to the window, where it stays even if its build then fails.
int build_in(int window, int* mesh, Mesh& generator) {
  if (!find_window(window) || !adopt<SceneNodeMesh>(window, generator, nullptr)) return 0;
  if (generator.build()) return put_id(mesh, &generator);
  Utils::tracef_error(
      "*** mesh (id=%d): build failed (probably due to a bad_alloc error: the number of vertices or faces is too "
      "large)",
      generator.getid());
  return 0;
}

template <typename Generator, typename... Values>
int generate(int window, int* mesh, Values... values) {
  const tvc::Ref<Generator> generator = new_mesh<Generator>();
  generator->set_build_params(values...);
  return build_in(window, mesh, *generator);
}

template <typename Setter, typename... Values>
int generate_shape(int window, int* mesh, const char* name, Setter set, Values... values) {
  const tvc::Ref<MeshParShape> generator = new_mesh<MeshParShape>();
  generator->set_shape_type(name);
  ((*generator).*set)(values...);
  return build_in(window, mesh, *generator);
}

/// The records of a user library.
struct LibraryVertex {
  tvc::vec3 position, normal;
  float u, v;
};
struct LibraryFace {
  std::uint64_t a, b, c, unused;
};

/// One of a library mesh's two arrays; empty when the library lacks it.
template <typename Record>
std::span<const Record> read_array(const tvc::DynamicLibrary& library, const char* count_function,
                                   const char* array_function, const char* name) {
  size_t (*get_count)(const char*) = nullptr;
  const Record* (*get_array)(const char*) = nullptr;
  if (!library.resolve(count_function, get_count) || !library.resolve(array_function, get_array)) return {};
  const size_t count = get_count(name);
  const Record* array = get_array(name);
  return {array, array ? count : 0};
}

/// Null for arrays that make no mesh.
tvc::Ref<Mesh> copy_to_new_mesh(std::span<const LibraryVertex> vertices, std::span<const LibraryFace> faces) {
  const auto names_vertices = [&](const LibraryFace& face) {
    return std::max({face.a, face.b, face.c}) < vertices.size();
  };
  if (faces.empty() || !std::ranges::all_of(faces, names_vertices)) return nullptr;
  const tvc::Ref<Mesh> mesh = new_mesh();
  if (!mesh->alloc_geometry(vertices.size(), faces.size())) return nullptr;

  for (size_t i = 0; i < vertices.size(); ++i) {
    mesh->set_vertex_position(i, vertices[i].position);
    mesh->set_vertex_normal(i, vertices[i].normal);
    mesh->set_vertex_uv(i, {vertices[i].u, vertices[i].v, 0, 0}, 0);
  }
  mesh->set_vertices_color(1, 1, 1, 1);
  for (size_t i = 0; i < faces.size(); ++i) mesh->set_face_indexes(i, faces[i].a, faces[i].b, faces[i].c);
  return mesh;
}

}  // namespace

// --- How the meshes that are created or loaded from now on store their vertices. The window has no effect.

int tve_mesh_set_vertex_alloc_params(int /*window*/, int standard_attribs, size_t num_user_attribs, int separate_arrays,
                                     int faces_u32, int alignment, int vertex_particles) {
  return with_layout([&](MeshAllocParams& layout) {
    layout.set_mesh_vertex_alloc_params_num_user_attribs(num_user_attribs);
    layout.set_mesh_vertex_alloc_params_use_separate_arrays(separate_arrays != 0);
    layout.set_mesh_vertex_alloc_params_force_face_u32(faces_u32 != 0);
    layout.set_mesh_vertex_alloc_params_use_std_attribs(standard_attribs != 0);
    layout.set_mesh_vertex_alloc_params_use_vertex_particles(vertex_particles != 0);
    layout.set_mesh_vertex_alloc_params_alignment(alignment);
  });
}

int tve_mesh_set_vertex_alloc_params_separate_vertex_arrays(int /*window*/, int state) {
  return with_layout(
      [&](MeshAllocParams& layout) { layout.set_mesh_vertex_alloc_params_use_separate_arrays(state != 0); });
}

int tve_mesh_set_vertex_alloc_params_force_face_u32(int /*window*/, int state) {
  return with_layout([&](MeshAllocParams& layout) { layout.set_mesh_vertex_alloc_params_force_face_u32(state != 0); });
}

int tve_mesh_alloc_params_set_vertex_attrib_dim(int /*window*/, size_t attrib, int dimension) {
  return with_layout([&](MeshAllocParams& layout) {
    if (attrib >= tvc::kMaxVertexAttribArrays || dimension < 1 || dimension > kMaxAttribDimension) return;
    layout.set_mesh_vertex_alloc_params_set_vertex_attrib_dim(static_cast<int>(attrib), dimension);
  });
}

// --- Empty meshes

int tve_mesh_create_v2(int window, int* mesh) { return adopt<SceneNodeMesh>(window, *new_mesh(), mesh); }

int TVE_C_Mesh_Create(int window, int* mesh, int separate_arrays, int alignment, int /*vertex_format*/) {
  const Layout layout{.separate_arrays = separate_arrays != 0, .vertex_alignment = static_cast<unsigned>(alignment)};
  return adopt<SceneNodeMesh>(window, *new_mesh(layout), mesh);
}

int tve_mesh_alloc_mesh_data(int mesh, size_t num_vertices, size_t num_faces) {
  return with<Mesh>(mesh, [&](Mesh& m) {
    m.set_vertex_alloc_params(current_layout());
    m.set_vertex_alloc_params_num_vertices(num_vertices);
    if (!m.alloc_vertex_data()) {
      Utils::tracef_error("*** mesh (id=%d): vertex memory allocation failed - # vertices=%zu", mesh, num_vertices);
      return 0;
    }
    if (!m.alloc_face_data(num_faces, false)) {
      Utils::tracef_error("*** mesh (id=%d): face memory allocation failed - # faces=%zu", mesh, num_faces);
      return 0;
    }
    return 1;
  });
}

// --- Generated meshes

int TVE_C_Mesh_Create_Plane(int window, int* mesh, float width, float height, int width_segments, int height_segments,
                            float angle_x, float angle_y, float angle_z) {
  const tvc::Ref<tvc::MeshPlane> plane = new_mesh<tvc::MeshPlane>();
  plane->set_build_params_v2(width, height, width_segments, height_segments, angle_x, angle_y, angle_z);
  return build_in(window, mesh, *plane);
}

int TVE_C_Mesh_Create_Quad(int window, int* mesh, float width, float height) {
  return generate<tvc::MeshQuad>(window, mesh, width, height);
}

int TVE_C_Mesh_Create_Triangle(int window, int* mesh) { return build_in(window, mesh, *new_mesh<tvc::MeshTriangle>()); }

int TVE_C_Mesh_Create_Torus(int window, int* mesh, float radius, float tube_radius, int slices) {
  return generate<tvc::MeshTorus>(window, mesh, radius, tube_radius, slices);
}

int TVE_C_Mesh_Create_PQTorus(int window, int* mesh, int segments, int sides, float knot_scale, float tube_radius,
                              float swell_frequency, float swell_phase, float swell_amount, float u_repeat,
                              float v_repeat, float p, float q) {
  return generate<tvc::MeshPQTorus>(window, mesh, segments, sides, knot_scale, tube_radius, swell_frequency,
                                    swell_phase, swell_amount, u_repeat, v_repeat, p, q);
}

int tve_mesh_create_platonic_solid(int window, int* mesh, const char* name) {
  const tvc::Ref<MeshParShape> shape = new_mesh<MeshParShape>();
  shape->set_shape_type(name);
  return build_in(window, mesh, *shape);
}

int tve_mesh_create_platonic_solid_v2(int window, int* mesh, int sides, float size) {
  return generate<tvc::MeshPlatonicSolid>(window, mesh, sides, size);
}

int tve_mesh_create_trefoil_knot(int window, int* mesh, int slices, int stacks) {
  return generate_shape(window, mesh, "trefoil_knot", &MeshParShape::set_build_params_trefoil_knot, slices, stacks);
}

int tve_mesh_create_klein_bottle(int window, int* mesh, int slices, int stacks) {
  return generate_shape(window, mesh, "klein_bottle", &MeshParShape::set_build_params_klein_bottle, slices, stacks);
}

int tve_mesh_create_parametric_sphere(int window, int* mesh, int slices, int stacks) {
  return generate_shape(window, mesh, "sphere", &MeshParShape::set_build_params_parametric_sphere, slices, stacks);
}

int tve_mesh_create_subdivided_sphere(int window, int* mesh, int subdivisions) {
  return generate_shape(window, mesh, "subdivided_sphere", &MeshParShape::set_build_params_subdivided_sphere,
                        subdivisions);
}

int tve_mesh_create_rock(int window, int* mesh, int seed, int subdivisions) {
  return generate_shape(window, mesh, "rock", &MeshParShape::set_build_params_rock, seed, subdivisions);
}

int tve_mesh_create_lsystem(int window, int* mesh, int slices, int max_depth, const char* program) {
  return generate_shape(window, mesh, "lsystem", &MeshParShape::set_build_params_lsystem, slices, max_depth, program);
}

int tve_mesh_create_icosphere(int window, int* mesh, float radius, int level) {
  return generate<tvc::MeshIcoSphere>(window, mesh, radius, level);
}

int TVE_C_Mesh_Create_Sphere(int window, int* mesh, float radius, int slices, int stacks) {
  return generate<tvc::MeshSphere>(window, mesh, radius, slices, stacks);
}

int TVE_C_Mesh_Create_Cylinder(int window, int* mesh, int axis, float radius, float height, int stacks, int slices) {
  return generate<tvc::MeshCylinder>(window, mesh, axis, radius, height, stacks, slices);
}

int TVE_C_Mesh_Create_Ellipse(int window, int* mesh, float radius_x, float radius_z, int slices, int rings,
                              float angle) {
  return generate<tvc::MeshEllipse>(window, mesh, radius_x, radius_z, slices, rings, angle);
}

int TVE_C_Mesh_Create_Disc(int window, int* mesh, float radius, float ring_width, int slices) {
  return generate<tvc::MeshDisc>(window, mesh, radius, ring_width, slices);
}

int tve_mesh_create_box_8v(int window, int* mesh, float width, float height, float depth) {
  return generate<tvc::MeshBox8v>(window, mesh, width, height, depth);
}

int TVE_C_Mesh_Create_Box(int window, int* mesh, float width, float height, float depth, int segments_x, int segments_y,
                          int segments_z) {
  return generate<tvc::MeshBox>(window, mesh, width, height, depth, segments_x, segments_y, segments_z);
}

int tve_mesh_create_terrain(int window, int* mesh, int height_map, int subdivisions, float height_scale,
                            float half_size, float min_height) {
  return with<tvc::Texture>(window, height_map, [&](tvc::Texture& texture) {
    return generate<tvc::MeshTerrain>(window, mesh, &texture, subdivisions, height_scale, half_size, min_height);
  });
}

int tve_mesh_create_gear(int window, int* mesh, float inner_radius, float outer_radius, float tooth_depth, int teeth,
                         float width) {
  return generate<tvc::MeshGear>(window, mesh, inner_radius, outer_radius, tooth_depth, teeth, width);
}

int tve_mesh_create_ribbon(int window, int* mesh, float thickness) {
  const tvc::Ref<MeshRibbon> ribbon = new_mesh<MeshRibbon>();
  ribbon->set_thickness(thickness);
  return find_window(window) && adopt<SceneNodeMesh>(window, *ribbon, mesh);
}

// --- Changing generated meshes. A mesh of another shape is left alone.

int tve_mesh_update_plane_size(int mesh, float width, float height) {
  return with<tvc::MeshPlane>(mesh, [&](tvc::MeshPlane& plane) { plane.update_size(width, height); });
}

int TVE_C_Mesh_Update_Quad_Size(int mesh, float width, float height) {
  return with<tvc::MeshQuad>(mesh, [&](tvc::MeshQuad& quad) { quad.update_params(width, height); });
}

int TVE_C_Mesh_Update_Quad_Size_ptr(tvc::Mesh* mesh, float width, float height) {
  auto* quad = tvc::node_cast<tvc::MeshQuad>(checked(mesh));
  if (quad) quad->update_params(width, height);
  return quad != nullptr;
}

int tve_mesh_update_box_size(int mesh, float width, float height, float depth) {
  return with<tvc::MeshBox>(mesh, [&](tvc::MeshBox& box) { box.update_size(width, height, depth); }) ||
         with<tvc::MeshBox8v>(mesh, [&](tvc::MeshBox8v& box) { box.update_params(width, height, depth); });
}

int tve_mesh_update_box_face_uv_tiling(int mesh, size_t side, float u_tiling, float v_tiling) {
  constexpr size_t kSides = tvc::MeshBox::kNumSides;
  return side < kSides && with<tvc::MeshBox>(mesh, [&](tvc::MeshBox& box) {
           int chosen[kSides] = {};
           tvc::vec2 factors[kSides];
           chosen[side] = 1;
           factors[side] = {u_tiling, v_tiling};
           box.update_vertices_uv_tiling(chosen, factors);
         });
}

int tve_mesh_ribbon_add_point(int window, int mesh, float x, float y, float z, float w, float r, float g, float b,
                              float a, size_t* count) {
  return with<MeshRibbon>(window, mesh, [&](MeshRibbon& ribbon) {
    put(count, ribbon.add_point({x, y, z, w}, {r, g, b, a}));
  });
}

int tve_mesh_ribbon_set_cross_vector(int window, int mesh, float x, float y, float z) {
  return with<MeshRibbon>(window, mesh, [&](MeshRibbon& ribbon) { ribbon.set_cross_vector({x, y, z, 0}); });
}

// --- Meshes from a user library

int tve_mesh_create_from_dynlib(int window, const char* library, bool absolute_path, const char* name, int* mesh) {
  return library && tve_mesh_create_from_dynlib_v2(window, demo_path(library, absolute_path).c_str(), name, mesh);
}

int tve_mesh_create_from_dynlib_v2(int window, const char* library, const char* name, int* mesh) {
  if (!library || !name || !find_window(window)) return 0;
  const tvc::DynamicLibrary opened{std::string(library)};
  const auto vertices = read_array<LibraryVertex>(opened, "mesh_get_num_vertices", "mesh_get_vertices", name);
  const auto faces = read_array<LibraryFace>(opened, "mesh_get_num_faces", "mesh_get_faces", name);
  const tvc::Ref<Mesh> copy = copy_to_new_mesh(vertices, faces);
  return copy && adopt<SceneNodeMesh>(window, *copy, mesh);
}
