#include "core/math/vec.h"
#include "engine/host_api/object_drawing.h"
#include "engine/host_api/object_geometry.h"
#include "engine/host_api/object_transform.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

using Unasked = Fixed<nullptr>;

/// Gets the angles about X, Y and Z, in degrees, whose product Z × Y × X is the orientation.
template <auto GetRadians>
void in_degrees(int object, float* x, float* y, float* z) {
  GetRadians(object, x, y, z);
  for (float* angle : {x, y, z}) *angle *= tvc::kDegreesPerRadian;
}

constexpr luaL_Reg kEntries[] = {
    {"add_material", entry<tve_object_add_material>},
    {"average_vertices_normal", entry<tve_object_average_vertices_normal>},
    {"bounding_volume_get_center_radius", entry<tve_object_bounding_volume_get_center_radius, param<2, Outs<4>>>},
    {"bounding_volume_get_size", entry<tve_object_bounding_volume_get_size, param<2, Outs<3>>>},
    {"bounding_volume_set_aabb_max", entry<tve_object_bounding_volume_set_aabb_max>},
    {"bounding_volume_set_aabb_min", entry<tve_object_bounding_volume_set_aabb_min>},
    {"bounding_volume_set_radius", entry<tve_object_bounding_volume_set_radius>},
    {"bounding_volume_update", entry<tve_object_bounding_volume_update>},
    {"compute_faces_normal", entry<tve_object_compute_faces_normal>},
    {"compute_vertices_normal", entry<tve_object_compute_vertices_normal>},
    {"copy_transform", entry<tve_object_copy_transform>},
    {"create", entry<tve_object_create>},
    {"dump_vertices_faces", entry<tve_object_dump_all_vertices_and_faces>},
    {"flip_faces", entry<tve_object_flip_faces>},
    {"flip_vertex_normals", entry<tve_object_flip_vertex_normals>},
    {"get_absolute_orientation", entry<tve_object_get_absolute_orientation, param<2, Outs<4>>>},
    {"get_absolute_orientation_euler_angles", entry<in_degrees<tve_object_get_absolute_orientation_euler_angles>>},
    {"get_absolute_orientation_vectors",
     entry<tve_object_get_absolute_orientation_vectors, param<2, Outs<3>>, param<3, Outs<3>>, param<4, Outs<3>>>},
    {"get_absolute_orientation_vector_z",
     entry<tve_object_get_absolute_orientation_vectors, param<2, Unasked>, param<3, Unasked>, param<4, Outs<3>>>},
    {"get_absolute_position", entry<tve_object_get_absolute_position>},
    {"get_distance", entry<tve_c_object_get_distance>},
    {"get_material", entry<tve_object_get_material>},
    {"get_num_faces", entry<tve_object_get_num_faces>},
    {"get_num_faces_v2", entry<tve_object_get_num_faces_v2>},
    {"get_num_materials", entry<tve_object_get_num_materials>},
    {"get_num_vertices", entry<tve_object_get_num_vertices>},
    {"get_num_vertices_v2", entry<tve_object_get_num_vertices_v2>},
    {"get_orientation", entry<tve_object_get_orientation>},
    {"get_orientation_euler_angles", entry<in_degrees<tve_object_get_orientation_euler_angles>>},
    {"get_orientation_vectors",
     entry<tve_object_get_orientation_vectors, param<2, Outs<3>>, param<3, Outs<3>>, param<4, Outs<3>>>},
    {"get_orientation_vector_z",
     entry<tve_object_get_orientation_vectors, param<2, Unasked>, param<3, Unasked>, param<4, Outs<3>>>},
    {"get_plane_equation", entry<tve_object_get_plane_equation>},
    {"get_position", entry<tve_object_get_position>},
    {"get_transform", entry<tve_object_get_transform, param<2, Outs<16>>>},
    {"remove_material", entry<tve_object_remove_material>},
    {"remove_all_materials", entry<tve_object_remove_all_materials>},
    {"render", in_window<tve_object_render>},
    {"render_geometry", in_window<tve_object_render_geometry>},
    {"render_geometry_draw", in_window<tve_object_render_geometry_draw>},
    {"render_geometry_finish", in_window<tve_object_render_geometry_finish>},
    {"render_geometry_prepare", in_window<tve_object_render_geometry_prepare>},
    {"rotate", entry<tve_object_rotate>},
    {"rotate_vertices_position", entry<tve_object_rotate_vertices_quaternion>},
    {"rotate_vertices_position_euler_xyz", entry<tve_object_rotate_vertices_euler_xyz>},
    {"scale_vertices_position", entry<tve_object_scale_vertices_position>},
    {"set_absolute_transform_update_mode", entry<tve_object_set_absolute_transform_update_mode>},
    {"set_automatic_uniform_state", entry<tve_object_set_automatic_uniform_state>},
    {"set_euler_angles", entry<TVE_C_Object_Set_Orientation_Euler>},
    {"set_materials_texture_unit_offset", entry<tve_object_set_all_materials_texture_unit_offset>},
    {"set_orientation", entry<tve_object_set_orientation>},
    {"set_orientation_v2", entry<tve_object_set_orientation_v2>},
    {"set_position", entry<TVE_C_Object_Set_Position>},
    {"set_scale", entry<TVE_C_Object_Set_Scale>},
    {"set_tessellation_state", entry<tve_object_set_tessellation_state>},
    {"set_transform", entry<tve_object_set_transform, param<2, Ins<16>>>},
    {"set_transform_order", entry<tve_object_set_transform_order>},
    {"set_vertices_color", entry<tve_object_set_vertices_color>},
    {"smooth_vertices_normal", entry<tve_object_average_vertices_normal>},
    {"transform_update_scale", entry<tve_object_transform_update_scale>},
    {"translate_vertices_position", entry<tve_object_translate_vertices_position>},
    {"update_automatic_uniforms", in_window<tve_object_update_automatic_uniforms>},
    {"_stop_dump_", _stop_dump_},
    {"upload_to_renderer", in_window<tve_object_render_geometry_prepare>},
    {"display_tripod", in_window<tve_object_display_tripod>},
    {"set_grid_params", entry<tve_object_set_grid_params>},
    {"display_grid", in_window<tve_object_display_grid>},
    {"set_display_grid_state", entry<tve_object_set_display_grid_state>},
    {"set_display_tripod_state", entry<tve_object_set_display_tripod_state>},
    {"set_tripod_size", entry<tve_object_set_tripod_size>},
    {"update_bounding_volume", entry<tve_c_object_update_bounding_volume>},
    {"get_bounding_box_size",
     entry<tve_c_object_get_bounding_volume, param<2, Outs<3>>, param<3, Unasked>, param<4, Unasked>>},
    {"get_bounding_sphere_center",
     entry<tve_c_object_get_bounding_volume, param<2, Unasked>, param<3, Outs<3>>, param<4, Unasked>>},
    {"get_bounding_sphere_radius", entry<tve_c_object_get_bounding_volume, param<2, Unasked>, param<3, Unasked>>},
    {"get_global_bounding_box_size",
     entry<tve_c_object_get_global_bounding_volume, param<2, Outs<3>>, param<3, Unasked>, param<4, Unasked>>},
    {"get_global_bounding_sphere_center",
     entry<tve_c_object_get_global_bounding_volume, param<2, Unasked>, param<3, Outs<3>>, param<4, Unasked>>},
    {"get_global_bounding_sphere_radius",
     entry<tve_c_object_get_global_bounding_volume, param<2, Unasked>, param<3, Unasked>>},
    {"rotate_vertices", entry<tve_object_rotate_vertices_quaternion>},
    {"rotate_vertices_euler_xyz", entry<tve_object_rotate_vertices_euler_xyz>},
    {"update_built_in_uniforms", in_window<tve_object_update_automatic_uniforms>},
    {"use_opengl21", entry<tve_object_use_old_opengl>},
    {"use_generic_va", entry<tve_object_use_generic_vertex_attribs>},
    {"display_tripod_ptr", entry<tve_object_display_tripod_ptr>},
    {"set_display_tripod_state_ptr", entry<tve_object_set_display_tripod_state_ptr>},
    {"set_tripod_size_ptr", entry<tve_object_set_tripod_size_ptr>},
    {"set_grid_params_ptr", entry<tve_object_set_grid_params_ptr>},
    {"display_grid_ptr", entry<tve_object_display_grid_ptr>},
    {"set_display_grid_state_ptr", entry<tve_object_set_display_grid_state_ptr>},
    {"set_tessellation_state_ptr", entry<tve_object_set_tessellation_state_ptr>},
    {"get_num_vertices_ptr", entry<tve_object_get_num_vertices_ptr>},
    {"render_ptr", entry<tve_object_render_ptr>},
    {"render_geometry_ptr", entry<tve_object_render_geometry_ptr>},
    {"upload_to_renderer_ptr", entry<tve_object_render_geometry_prepare_ptr>},
    {"get_num_faces_ptr", entry<tve_object_get_num_faces_ptr>},
    {"use_fixed_mvp_matrices", entry<tve_object_set_use_fixed_mvp_matrices_state>},
    {"use_old_gl2_rendering", entry<tve_object_use_gl2_vertex_array>},
    {"use_gl2_vertex_array", entry<tve_object_use_gl2_vertex_array>},
    {"use_old_opengl", entry<tve_object_use_old_opengl>},
    {"setpos", entry<TVE_C_Object_Set_Position>},
    {"setpos_ptr", entry<TVE_C_Object_Set_Position_ptr>},
    {"set_position_ptr", entry<TVE_C_Object_Set_Position_ptr>},
    {"get_position_ptr", entry<tve_object_get_position_ptr>},
    {"get_absolute_position_ptr", entry<tve_object_get_absolute_position_ptr>},
    {"set_euler_angles_ptr", entry<TVE_C_Object_Set_Orientation_Euler_ptr>},
    {"set_scale_ptr", entry<TVE_C_Object_Set_Scale_ptr>},
    {"use_fixed_mvp_matrices_ptr", entry<tve_object_set_use_fixed_mvp_matrices_state_ptr>},
    {"use_old_gl2_rendering_ptr", entry<tve_object_use_gl2_vertex_array_ptr>},
    {"use_gl2_vertex_array_ptr", entry<tve_object_use_gl2_vertex_array_ptr>},
};

}  // namespace

const ScriptLibrary LuaLibTveObject{"object", kEntries};

}  // namespace tve
