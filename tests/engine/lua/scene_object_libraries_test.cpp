// The libraries of scene objects offer their entries under these names and in this order: the order is what the
// function lists of the documentation show, and scripts in the field call every one of these names.

#include <gmock/gmock.h>

#include <algorithm>
#include <lua.hpp>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/lua/libraries.h"
#include "engine/lua/library.h"
#include "tests/support/log_capture.h"

namespace tve {
namespace {

struct Listed {
  const ScriptLibrary* library;
  const char* table;
  /// Every entry in order, with the marker "_stop_dump_" where it stands. A name listed twice is registered once.
  const char* names;
};

const Listed kLibraries[] = {
    {&LuaLibTveNode, "tv_node",
     R"(add_child getid get_child_by_index get_name get_num_children kill remove_child set_name get_name
set_children_render_state get_children_render_state _stop_dump_ getname setname getptr
set_render_state get_render_state)"},
    {&LuaLibTveLight, "tv_light",
     R"(create bind enable_double_side set_index set_ambient get_ambient set_diffuse get_diffuse
set_specular get_specular)"},
    {&LuaLibTveMaterial, "tv_material",
     R"(bind create getid get_gpu_program set_gpu_program get_num_textures get_texture add_texture
remove_texture set_opacity get_opacity set_shininess get_shininess set_ambient get_ambient
set_diffuse get_diffuse set_specular get_specular vk_descriptorset_add_all_textures
vk_descriptorset_add_texture vk_descriptorset_update_all_textures vk_descriptorset_copy
vk_descriptorset_bind)"},
    {&LuaLibTveSkybox, "tv_skybox", R"(create resize)"},
    {&LuaLibTveMesh, "tv_mesh", R"(alloc_mesh_data copy_vertex_data copy_face_data create_v2 create_box create_box_8v
create_cylinder_xyz create_cylinder create_disc create_ellipse create_gear create_icosphere
create_klein_bottle create_lsystem create_parametric_sphere create_plane create_plane_v3
create_platonic_solid create_platonic_solid_v2 create_pqtorus create_quad create_rock create_sphere
create_subdivided_sphere create_terrain create_torus create_trefoil_knot create_triangle
do_linear_tweening get_face_normal get_face_vertex_indices get_vertex_absolute_position
get_vertex_absolute_normal get_vertex_attrib_element get_vertex_color get_vertex_normal
get_vertex_position get_vertex_tangent get_vertex_uv instancing_attrib_buffer_get
instancing_attrib_buffer_update_needed instancing_init instancing_set_axis_angle
instancing_set_color instancing_set_num_instances_to_render instancing_set_orientation
instancing_set_orientation_v2 instancing_set_position instancing_set_position_v2
instancing_set_scale instancing_set_position_rotation instancing_get_position
instancing_get_orientation instancing_get_scale instancing_get_color
instancing_set_position_update_range instancing_set_rotation_update_range
instancing_set_color_update_range instancing_set_scale_update_range optimize_faces resize_box
resize_plane resize_quad ribbon_create ribbon_add_point ribbon_add_point_v2 ribbon_set_cross_vector
set_face_vertex_indices set_vertex_alloc_params set_vertex_alloc_params_v2
set_vertex_alloc_params_separate_vertex_arrays set_vertex_alloc_params_force_face_u32
set_vertex_attrib_element set_vertex_color set_vertex_normal set_vertex_position set_vertex_tangent
set_vertex_uv set_vertices_color voxelize meshlet_generate meshlet_get_count
meshlet_get_vertex_count meshlet_get_index_count meshlet_get_vertex meshlet_get_index
vertices_to_gpu_buffer vertices_from_gpu_buffer vertices_position_to_gpu_buffer
vertices_position_from_gpu_buffer set_vertex_source _stop_dump_ mega_geometry_create
mega_geometry_kill mega_geometry_bind mega_geometry_unbind mega_geometry_upload
mega_geometry_add_mesh mega_geometry_draw_mesh create create_box_v2 create_cylinder_v2
create_disc_v2 create_ellipse_v2 create_pqtorus_v2 create_sphere_v2 create_torus_v2
create_terrain_v2 create_plane_v2 set_vertex_position_w update_box_size update_plane_size
update_quad_size subset_init subset_get_num subset_render subset_render_geometry
subset_render_geometry_draw update_box_face_uv_tiling clear_cpu_gpu_data create_from_dynlib
create_from_dynlib_v2 alloc_params_set_vertex_attrib_dim assign_vertex_attrib_name_and_location
set_render_wireframe_quad_state get_render_wireframe_quad_state share_mesh_data
vertex_particle_attach_border set_vertex_particle set_vertex_particle_w set_vertices_particle_w
update_vertex_particle_from_position build user_geometry_add_vertex user_geometry_add_vertex_ptr
user_geometry_set_vertex_position user_geometry_set_vertex_position_ptr
user_geometry_set_vertex_color user_geometry_set_vertex_color_ptr user_geometry_set_vertex_normal
user_geometry_set_vertex_normal_ptr user_geometry_set_vertex_uv0 user_geometry_set_vertex_uv0_ptr
user_geometry_add_face user_geometry_add_face_ptr update_quad_size_ptr share_mesh_data_ptr
get_vertex_absolute_position_ptr get_vertex_position_ptr init_subsets get_num_subsets render_subset
render_subset_geometry render_subset_geometry_draw build_ptr init_instancing set_instance_position
set_instance_orientation set_instance_axis_angle set_instance_color set_instance_scale
init_instancing_ptr set_instance_position_ptr set_instance_orientation_ptr)"},
    {&LuaLibTveModel, "tv_model", R"(create_from_file create_from_file_loader_3ds create_from_file_loader_assimp
create_from_file_loader_assimp_v2 create_from_zip_file_loader_assimp create_from_file_loader_fbx
create_from_file_loader_fbx_v2 create_from_file_loader_obj create_from_file_loader_stl
create_from_file_loader_gltf create_from_zip_file_loader_gltf create_from_file_loader_gltf_v2
create_from_zip_file_loader_gltf_v2 is_extension_supported load_textures load_textures_v2
load_textures_from_zip load_textures_from_zip_v2 load_textures_reset_counters load_texture_next
update_meshes_lists render_opaque_meshes render_transparent_meshes get_num_opaque_meshes
get_num_transparent_meshes render_opaque_mesh render_transparent_mesh render_geometry
render_opaque_meshes_geometry render_transparent_meshes_geometry _stop_dump_
create_from_file_loader_3ds_v3 create_from_file_loader_fbx_v3 init_subsets set_current_3d_obj_loader)"},
    {&LuaLibTveParticleSystem, "tv_ps",
     R"(action_set_gravity create create_v2 create_action_gravity create_emitter_point
emitter_set_particle_rate_and_speed emitter_set_spawn_directions emitter_set_spawn_positions
get_num_alive_particles process_particles process_particle_actions process_particle_emitters
update_particles_lifetime _stop_dump_ action_add_size create_action_size)"},
    {&LuaLibTveCamera, "tv_camera",
     R"(bind bind_v2 create_ortho create_orthographic create_persp create_persp_v2 create_persp_v3
create_perspective create_perspective_vk update_perspective_vk frustum_check_object_aa_box
frustum_check_object_sphere frustum_check_point frustum_check_sphere frustum_update get_euler_angles
get_fov get_position get_view get_view_vector get_up_vector get_view_quaternion set_view_matrix
get_view_matrix set_projection_matrix get_projection_matrix reset_reflection_matrix set_fov
set_lookat set_orientation_cubemap set_pitch set_position set_reflection_matrix_v1
set_reflection_matrix_v2 set_reflection_matrix_v3 set_roll set_up_vec set_viewport set_yaw
update_ortho update_persp update_persp_v2 _stop_dump_ load_gl2_matrix load_fixed_mvp_matrices
setlookat setpos setupvec _load_fixed_mvp_matrices_ptr _load_gl2_matrix_ptr _set_viewport_ptr
_bind_ptr _spline _update_ortho_ptr _update_persp_ptr set_view_matrix_4x4 set_projection_matrix_4x4
set_upvec)"},
    {&LuaLibTvePolyline, "tv_polyline",
     R"(create_v2 set_vertex_color get_vertex_color set_vertex_draw_range set_vertex_offsets
set_vertex_position get_vertex_position set_vertex_position_color wideline_add_point wideline_create
wideline_set_line_width wideline_reset_points _stop_dump_ create set_vertices_position
set_vertices_color set_vertices_color_v2)"},
    {&LuaLibTveObject, "tv_object",
     R"(add_material average_vertices_normal bounding_volume_get_center_radius bounding_volume_get_size
bounding_volume_set_aabb_max bounding_volume_set_aabb_min bounding_volume_set_radius
bounding_volume_update compute_faces_normal compute_vertices_normal copy_transform create
dump_vertices_faces flip_faces flip_vertex_normals get_absolute_orientation
get_absolute_orientation_euler_angles get_absolute_orientation_vectors
get_absolute_orientation_vector_z get_absolute_position get_distance get_material get_num_faces
get_num_faces_v2 get_num_materials get_num_vertices get_num_vertices_v2 get_orientation
get_orientation_euler_angles get_orientation_vectors get_orientation_vector_z get_plane_equation
get_position get_transform remove_material remove_all_materials render render_geometry
render_geometry_draw render_geometry_finish render_geometry_prepare rotate rotate_vertices_position
rotate_vertices_position_euler_xyz scale_vertices_position set_absolute_transform_update_mode
set_automatic_uniform_state set_euler_angles set_materials_texture_unit_offset set_orientation
set_orientation_v2 set_position set_scale set_tessellation_state set_transform set_transform_order
set_vertices_color smooth_vertices_normal transform_update_scale translate_vertices_position
update_automatic_uniforms _stop_dump_ upload_to_renderer display_tripod set_grid_params display_grid
set_display_grid_state set_display_tripod_state set_tripod_size update_bounding_volume
get_bounding_box_size get_bounding_sphere_center get_bounding_sphere_radius
get_global_bounding_box_size get_global_bounding_sphere_center get_global_bounding_sphere_radius
rotate_vertices rotate_vertices_euler_xyz update_built_in_uniforms use_opengl21 use_generic_va
display_tripod_ptr set_display_tripod_state_ptr set_tripod_size_ptr set_grid_params_ptr
display_grid_ptr set_display_grid_state_ptr set_tessellation_state_ptr get_num_vertices_ptr
render_ptr render_geometry_ptr upload_to_renderer_ptr get_num_faces_ptr use_fixed_mvp_matrices
use_old_gl2_rendering use_gl2_vertex_array use_old_opengl setpos setpos_ptr set_position_ptr
get_position_ptr get_absolute_position_ptr set_euler_angles_ptr set_scale_ptr
use_fixed_mvp_matrices_ptr use_old_gl2_rendering_ptr use_gl2_vertex_array_ptr)"},
};

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> all;
  for (std::string word; in >> word;) all.push_back(word);
  return all;
}

/// The names in the order in which registration first sets them, read through a table that records each new key.
std::vector<std::string> registered(const ScriptLibrary& library, const char* table) {
  const std::unique_ptr<lua_State, decltype(&lua_close)> owned(luaL_newstate(), lua_close);
  lua_State* L = owned.get();
  luaL_openlibs(L);
  const std::string record =
      std::string("order = {} ") + table +
      " = setmetatable({}, {__newindex = function(t, k, v) order[#order + 1] = k rawset(t, k, v) end})";
  EXPECT_EQ(luaL_dostring(L, record.c_str()), LUA_OK);
  library.register_in(L, "tv_");

  std::vector<std::string> names;
  lua_getglobal(L, "order");
  for (lua_Integer i = 1; lua_geti(L, -1, i) == LUA_TSTRING; ++i) {
    names.emplace_back(lua_tostring(L, -1));
    lua_pop(L, 1);
  }
  return names;
}

TEST(SceneObjectLibraries, RegisterEveryEntryUnderItsNameInOrder) {
  for (const Listed& listed : kLibraries) {
    std::vector<std::string> expected;
    for (const std::string& name : words(listed.names)) {
      if (std::ranges::find(expected, name) == expected.end()) expected.push_back(name);
    }
    EXPECT_EQ(registered(*listed.library, listed.table), expected) << listed.table;
  }
}

TEST(SceneObjectLibraries, ListTheEntriesBeforeTheMarker) {
  for (const Listed& listed : kLibraries) {
    std::vector<std::string> expected;
    for (const std::string& name : words(listed.names)) {
      if (name == "_stop_dump_") break;
      expected.push_back(std::string(listed.table) + "." + name);
    }
    const test::LogCapture log;
    listed.library->dump_functions("tv_", 0);
    std::vector<std::string> dumped;
    for (const std::string& line : words(log.text())) {
      if (line.starts_with(std::string(listed.table) + ".")) dumped.push_back(line);
    }
    EXPECT_EQ(dumped, expected) << listed.table;
  }
}

}  // namespace
}  // namespace tve
