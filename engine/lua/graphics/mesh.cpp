#include <algorithm>
#include "engine/core/utils.h"
#include "engine/host_api/mesh_creation.h"
#include "engine/host_api/mesh_geometry.h"
#include "engine/host_api/mesh_instancing.h"
#include "engine/host_api/mesh_transfers.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

/// Copies the vertices, or the faces, of `source` to `target`, which gets room for them if `reallocate` is 1.
template <auto Copy>
void copy_to(int target, int source, int reallocate) {
  Copy(source, target, reallocate == 1);
}

/// Creates an open tube along the Z axis.
void create_cylinder(float radius, float height, int stacks, int slices, int* mesh) {
  constexpr int kAlongZ = 2;
  TVE_C_Mesh_Create_Cylinder(0, mesh, kAlongZ, radius, height, stacks, slices);
}

/// Creates a grid in the XZ plane that faces +Y.
void create_plane(float width, float height, int width_segments, int height_segments, int* mesh) {
  TVE_C_Mesh_Create_Plane(0, mesh, width, height, width_segments, height_segments, 0, 0, 0);
}

/// Extends a ribbon's path by a white point, for its next build, and gets the number of points that it has now.
void ribbon_add_point(int mesh, float x, float y, float z, float w, size_t* count) {
  tve_mesh_ribbon_add_point(0, mesh, x, y, z, w, 1, 1, 1, 1, count);
}

/// Sets how the meshes that are created from now on store their vertices: whether they have the standard attributes,
/// how many user attributes, whether each attribute is an array of its own, the alignment in bytes, whether they have
/// vertex particles, and whether faces are always 32-bit.
void set_vertex_alloc_params(int standard_attribs, size_t num_user_attribs, int separate_arrays, int alignment,
                             int vertex_particles, int faces_u32) {
  tve_mesh_set_vertex_alloc_params(0, standard_attribs, num_user_attribs, separate_arrays, faces_u32, alignment,
                                   vertex_particles);
}

/// Sets a vertex's texture coordinates of set 0. Meshes store no other set; keep one in a user attribute.
void set_vertex_uv(int mesh, size_t vertex, float u, float v, float s, float t, size_t set) {
  tve_mesh_set_vertex_uv(mesh, vertex, set, u, v, s, t);
}

/// (the arguments of the generator without `_v2`, then layout arguments) -> its results. The old `_v2` form of a
/// generator: it warns, and ignores the layout arguments that follow those of today's form.
template <Name Generator, lua_CFunction Entry>
int deprecated(lua_State* L) {
  Utils::tracef_warning("tv_mesh.%s_v2() is DEPRECATED - use tv_mesh.set_vertex_alloc_params() + tv_mesh.%s().",
                        Generator.text, Generator.text);
  return Entry(L);
}

// Generators whose `_v2` forms are kept too. Their counts of segments, slices and the like are sizes.
constexpr lua_CFunction kCreateBox = in_window<TVE_C_Mesh_Create_Box, sizes<6, 7, 8>>;
constexpr lua_CFunction kCreateCylinder = entry<create_cylinder, sizes<3, 4>>;
constexpr lua_CFunction kCreateDisc = in_window<TVE_C_Mesh_Create_Disc, sizes<5>>;
constexpr lua_CFunction kCreateEllipse = in_window<TVE_C_Mesh_Create_Ellipse, sizes<5, 6>>;
constexpr lua_CFunction kCreatePQTorus = in_window<TVE_C_Mesh_Create_PQTorus, sizes<3, 4>>;
constexpr lua_CFunction kCreateSphere = in_window<TVE_C_Mesh_Create_Sphere, sizes<4, 5>>;
constexpr lua_CFunction kCreateTorus = in_window<TVE_C_Mesh_Create_Torus, sizes<5>>;
constexpr lua_CFunction kCreateTerrain = in_window<tve_mesh_create_terrain, sizes<4>>;
constexpr lua_CFunction kCreatePlane = entry<create_plane, sizes<3, 4>>;

constexpr luaL_Reg kEntries[] = {
    {"alloc_mesh_data", entry<tve_mesh_alloc_mesh_data, result>},
    {"copy_vertex_data", entry<copy_to<tve_mesh_copy_vertex_data>>},
    {"copy_face_data", entry<copy_to<tve_mesh_copy_face_data>>},
    {"create_v2", in_window<tve_mesh_create_v2>},
    {"create_box", kCreateBox},
    {"create_box_8v", in_window<tve_mesh_create_box_8v>},
    {"create_cylinder_xyz", in_window<TVE_C_Mesh_Create_Cylinder, sizes<6, 7>>},
    {"create_cylinder", kCreateCylinder},
    {"create_disc", kCreateDisc},
    {"create_ellipse", kCreateEllipse},
    {"create_gear", in_window<tve_mesh_create_gear, sizes<6>>},
    {"create_icosphere", in_window<tve_mesh_create_icosphere, sizes<4>>},
    {"create_klein_bottle", in_window<tve_mesh_create_klein_bottle, sizes<3, 4>>},
    {"create_lsystem", in_window<tve_mesh_create_lsystem, sizes<3, 4>>},
    {"create_parametric_sphere", in_window<tve_mesh_create_parametric_sphere, sizes<3, 4>>},
    {"create_plane", kCreatePlane},
    {"create_plane_v3", in_window<TVE_C_Mesh_Create_Plane, sizes<5, 6>>},
    {"create_platonic_solid", in_window<tve_mesh_create_platonic_solid>},
    {"create_platonic_solid_v2", in_window<tve_mesh_create_platonic_solid_v2>},
    {"create_pqtorus", kCreatePQTorus},
    {"create_quad", in_window<TVE_C_Mesh_Create_Quad>},
    {"create_rock", in_window<tve_mesh_create_rock, sizes<4>>},
    {"create_sphere", kCreateSphere},
    {"create_subdivided_sphere", in_window<tve_mesh_create_subdivided_sphere, sizes<3>>},
    {"create_terrain", kCreateTerrain},
    {"create_torus", kCreateTorus},
    {"create_trefoil_knot", in_window<tve_mesh_create_trefoil_knot, sizes<3, 4>>},
    {"create_triangle", in_window<TVE_C_Mesh_Create_Triangle>},
    {"do_linear_tweening", entry<tve_mesh_do_linear_tweening>},
    {"get_face_normal", entry<tve_mesh_get_face_normal>},
    {"get_face_vertex_indices", entry<tve_mesh_get_face_indexes>},
    {"get_vertex_absolute_position", entry<tve_mesh_get_vertex_absolute_position>},
    {"get_vertex_absolute_normal", entry<tve_mesh_get_vertex_absolute_normal>},
    {"get_vertex_attrib_element", entry<tve_mesh_get_vertex_attrib_element>},
    {"get_vertex_color", entry<tve_mesh_get_vertex_color>},
    {"get_vertex_normal", entry<tve_mesh_get_vertex_normal>},
    {"get_vertex_position", entry<tve_mesh_get_vertex_position>},
    {"get_vertex_tangent", entry<tve_mesh_get_vertex_tangent>},
    {"get_vertex_uv", entry<tve_mesh_get_vertex_uv>},
    {"instancing_attrib_buffer_get", in_window<tve_mesh_instancing_attrib_buffer_get, result>},
    {"instancing_attrib_buffer_update_needed", in_window<tve_mesh_instancing_attrib_buffer_update_needed>},
    {"instancing_init", in_window<TVE_C_Mesh_InitInstancing, result>},
    {"instancing_set_axis_angle", in_window<TVE_C_Mesh_SetInstanceAxisAngle>},
    {"instancing_set_color", in_window<TVE_C_Mesh_SetInstanceColor>},
    {"instancing_set_num_instances_to_render", in_window<tve_mesh_set_num_instances_to_render>},
    {"instancing_set_orientation", in_window<TVE_C_Mesh_SetInstanceOrientation>},
    {"instancing_set_orientation_v2", in_window<tve_mesh_set_instance_orientation_v2>},
    {"instancing_set_position", in_window<TVE_C_Mesh_SetInstancePosition>},
    {"instancing_set_position_v2", in_window<tve_mesh_set_instance_position_v2>},
    {"instancing_set_scale", in_window<TVE_C_Mesh_SetInstanceScale>},
    {"instancing_set_position_rotation",
     in_window<tve_mesh_set_instance_position_rotation, param<4, Ins<4>>, param<5, Ins<4>>>},
    {"instancing_get_position", in_window<tve_mesh_get_instance_position, param<4, Outs<4>>>},
    {"instancing_get_orientation", in_window<tve_mesh_get_instance_orientation, param<4, Outs<4>>>},
    {"instancing_get_scale", in_window<tve_mesh_get_instance_scale, param<4, Outs<4>>>},
    {"instancing_get_color", in_window<tve_mesh_get_instance_color, param<4, Outs<4>>>},
    {"instancing_set_position_update_range", in_window<tve_mesh_set_instance_position_update_range>},
    {"instancing_set_rotation_update_range", in_window<tve_mesh_set_instance_rotation_update_range>},
    {"instancing_set_color_update_range", in_window<tve_mesh_set_instance_color_update_range>},
    {"instancing_set_scale_update_range", in_window<tve_mesh_set_instance_scale_update_range>},
    {"optimize_faces", entry<tve_mesh_optimize_faces>},
    {"resize_box", entry<tve_mesh_update_box_size>},
    {"resize_plane", entry<tve_mesh_update_plane_size>},
    {"resize_quad", entry<TVE_C_Mesh_Update_Quad_Size>},
    {"ribbon_create", in_window<tve_mesh_create_ribbon>},
    {"ribbon_add_point", entry<ribbon_add_point>},
    {"ribbon_add_point_v2", in_window<tve_mesh_ribbon_add_point>},
    {"ribbon_set_cross_vector", in_window<tve_mesh_ribbon_set_cross_vector>},
    {"set_face_vertex_indices", entry<tve_mesh_set_face_indexes>},
    {"set_vertex_alloc_params", entry<set_vertex_alloc_params, param<6, Fixed<0>>>},
    {"set_vertex_alloc_params_v2", entry<set_vertex_alloc_params>},
    {"set_vertex_alloc_params_separate_vertex_arrays",
     in_window<tve_mesh_set_vertex_alloc_params_separate_vertex_arrays>},
    {"set_vertex_alloc_params_force_face_u32", in_window<tve_mesh_set_vertex_alloc_params_force_face_u32>},
    {"set_vertex_attrib_element", entry<tve_mesh_set_vertex_attrib_element>},
    {"set_vertex_color", entry<tve_mesh_set_vertex_color>},
    {"set_vertex_normal", entry<tve_mesh_set_vertex_normal>},
    {"set_vertex_position", entry<tve_mesh_set_vertex_position>},
    {"set_vertex_tangent", entry<tve_mesh_set_vertex_tangent>},
    {"set_vertex_uv", entry<set_vertex_uv>},
    {"set_vertices_color", entry<tve_mesh_set_vertices_color>},
    {"voxelize", entry<tve_mesh_voxelize, result>},
    {"meshlet_generate", entry<tve_mesh_meshlet_generate, result, sizes<2, 3>>},
    {"meshlet_get_count", entry<tve_mesh_meshlet_get_count>},
    {"meshlet_get_vertex_count", entry<tve_mesh_meshlet_get_vertex_count>},
    {"meshlet_get_index_count", entry<tve_mesh_meshlet_get_index_count>},
    {"meshlet_get_vertex", entry<tve_mesh_meshlet_get_vertex>},
    {"meshlet_get_index", entry<tve_mesh_meshlet_get_index>},
    {"vertices_to_gpu_buffer", in_window<tve_mesh_vertices_to_gpu_buffer, result>},
    {"vertices_from_gpu_buffer", in_window<tve_mesh_vertices_from_gpu_buffer, result>},
    {"vertices_position_to_gpu_buffer", in_window<tve_mesh_vertices_position_to_gpu_buffer, result>},
    {"vertices_position_from_gpu_buffer", in_window<tve_mesh_vertices_position_from_gpu_buffer, result>},
    {"set_vertex_source", in_window<tve_mesh_set_vertex_source>},
    {"_stop_dump_", _stop_dump_},
    {"mega_geometry_create", in_window<tve_mesh_mega_geometry_alloc>},
    {"mega_geometry_kill", in_window<tve_mesh_mega_geometry_free>},
    {"mega_geometry_bind", in_window<tve_mesh_mega_geometry_bind>},
    {"mega_geometry_unbind", in_window<tve_mesh_mega_geometry_unbind>},
    {"mega_geometry_upload", in_window<tve_mesh_mega_geometry_upload>},
    {"mega_geometry_add_mesh", in_window<tve_mesh_mega_geometry_upload_mesh, result>},
    {"mega_geometry_draw_mesh", in_window<tve_mesh_mega_geometry_draw_mesh>},
    {"create", in_window<TVE_C_Mesh_Create>},
    {"create_box_v2", deprecated<"create_box", kCreateBox>},
    {"create_cylinder_v2", deprecated<"create_cylinder", kCreateCylinder>},
    {"create_disc_v2", deprecated<"create_disc", kCreateDisc>},
    {"create_ellipse_v2", deprecated<"create_ellipse", kCreateEllipse>},
    {"create_pqtorus_v2", deprecated<"create_pqtorus", kCreatePQTorus>},
    {"create_sphere_v2", deprecated<"create_sphere", kCreateSphere>},
    {"create_torus_v2", deprecated<"create_torus", kCreateTorus>},
    {"create_terrain_v2", deprecated<"create_terrain", kCreateTerrain>},
    {"create_plane_v2", deprecated<"create_plane", kCreatePlane>},
    {"set_vertex_position_w", entry<tve_mesh_set_vertex_position_w>},
    {"update_box_size", entry<tve_mesh_update_box_size>},
    {"update_plane_size", entry<tve_mesh_update_plane_size>},
    {"update_quad_size", entry<TVE_C_Mesh_Update_Quad_Size>},
    {"subset_init", entry<tve_mesh_init_subsets>},
    {"subset_get_num", entry<tve_mesh_get_num_subsets>},
    {"subset_render", entry<tve_mesh_render_subset>},
    {"subset_render_geometry", entry<tve_mesh_render_subset_geometry>},
    {"subset_render_geometry_draw", entry<tve_mesh_render_subset_geometry_draw>},
    {"update_box_face_uv_tiling", entry<tve_mesh_update_box_face_uv_tiling>},
    {"clear_cpu_gpu_data", in_window<tve_mesh_clear_cpu_gpu_data>},
    {"create_from_dynlib", in_window<tve_mesh_create_from_dynlib>},
    {"create_from_dynlib_v2", in_window<tve_mesh_create_from_dynlib_v2>},
    {"alloc_params_set_vertex_attrib_dim", in_window<tve_mesh_alloc_params_set_vertex_attrib_dim>},
    {"assign_vertex_attrib_name_and_location",
     entry<tve_mesh_assign_vertex_attrib_name_and_location, param<3, StringOnly>>},
    {"set_render_wireframe_quad_state", entry<tve_mesh_set_render_wireframe_quad_state>},
    {"get_render_wireframe_quad_state", entry<tve_mesh_get_render_wireframe_quad_state>},
    {"share_mesh_data", in_window<tve_mesh_share_mesh_data, result>},
    {"vertex_particle_attach_border", entry<tve_mesh_vertex_particle_attach_border>},
    {"set_vertex_particle", entry<tve_mesh_set_vertex_particle, param<3, Ins<4>>>},
    {"set_vertex_particle_w", entry<tve_mesh_set_vertex_particle_w>},
    {"set_vertices_particle_w", entry<tve_mesh_set_vertices_particle_w>},
    {"update_vertex_particle_from_position", entry<tve_mesh_update_vertex_particle_from_position>},
    {"build", entry<tve_mesh_build>},
    {"user_geometry_add_vertex", entry<tve_mesh_user_geometry_add_vertex>},
    {"user_geometry_add_vertex_ptr", entry<tve_mesh_user_geometry_add_vertex_ptr>},
    {"user_geometry_set_vertex_position", entry<tve_mesh_user_geometry_set_vertex_position>},
    {"user_geometry_set_vertex_position_ptr", entry<tve_mesh_user_geometry_set_vertex_position_ptr>},
    {"user_geometry_set_vertex_color", entry<tve_mesh_user_geometry_set_vertex_color>},
    {"user_geometry_set_vertex_color_ptr", entry<tve_mesh_user_geometry_set_vertex_color_ptr>},
    {"user_geometry_set_vertex_normal", entry<tve_mesh_user_geometry_set_vertex_normal>},
    {"user_geometry_set_vertex_normal_ptr", entry<tve_mesh_user_geometry_set_vertex_normal_ptr>},
    {"user_geometry_set_vertex_uv0", entry<tve_mesh_user_geometry_set_vertex_uv0>},
    {"user_geometry_set_vertex_uv0_ptr", entry<tve_mesh_user_geometry_set_vertex_uv0_ptr>},
    {"user_geometry_add_face", entry<tve_mesh_user_geometry_add_face32>},
    {"user_geometry_add_face_ptr", entry<tve_mesh_user_geometry_add_face32_ptr>},
    {"update_quad_size_ptr", entry<TVE_C_Mesh_Update_Quad_Size_ptr>},
    {"share_mesh_data_ptr", entry<tve_mesh_share_mesh_data_ptr, result>},
    {"get_vertex_absolute_position_ptr", entry<tve_mesh_get_vertex_absolute_position_ptr>},
    {"get_vertex_position_ptr", entry<tve_mesh_get_vertex_position_ptr>},
    {"init_subsets", entry<tve_mesh_init_subsets>},
    {"get_num_subsets", entry<tve_mesh_get_num_subsets>},
    {"render_subset", entry<tve_mesh_render_subset>},
    {"render_subset_geometry", entry<tve_mesh_render_subset_geometry>},
    {"render_subset_geometry_draw", entry<tve_mesh_render_subset_geometry_draw>},
    {"build_ptr", entry<tve_mesh_build_ptr>},
    {"init_instancing", in_window<TVE_C_Mesh_InitInstancing, result>},
    {"set_instance_position", in_window<TVE_C_Mesh_SetInstancePosition>},
    {"set_instance_orientation", in_window<TVE_C_Mesh_SetInstanceOrientation>},
    {"set_instance_axis_angle", in_window<TVE_C_Mesh_SetInstanceAxisAngle>},
    {"set_instance_color", in_window<TVE_C_Mesh_SetInstanceColor>},
    {"set_instance_scale", in_window<TVE_C_Mesh_SetInstanceScale>},
    {"init_instancing_ptr", entry<TVE_C_Mesh_InitInstancing_ptr>},
    {"set_instance_position_ptr", entry<TVE_C_Mesh_SetInstancePosition_ptr>},
    {"set_instance_orientation_ptr", entry<TVE_C_Mesh_SetInstanceOrientation_ptr>},
};

}  // namespace

const ScriptLibrary LuaLibTveMesh{"mesh", kEntries};

}  // namespace tve
