#include "engine/host_api/camera.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

/// Gets 1 when some of a sphere is in view, else 0.
void frustum_check_sphere(int camera, float x, float y, float z, float radius, int* inside) {
  tve_camera_frustum_check_sphere(camera, radius, x, y, z, inside);
}

float number_or_one(lua_State* L, int index) { return lua_type(L, index) == LUA_TNUMBER ? arg<float>(L, index) : 1; }

/// The w of a vector that is a point unless the script says otherwise.
using PointW = lua::detail::ReadWith<number_or_one>;

constexpr luaL_Reg kEntries[] = {
    {"bind", in_window<tve_camera_bind>},
    {"bind_v2", in_window<tve_camera_bind_v2>},
    {"create_ortho", entry<TVE_C_Camera_Create_Ortho>},
    {"create_orthographic", entry<TVE_C_Camera_Create_Ortho_Default_Settings>},
    {"create_persp", entry<TVE_C_Camera_Create_Perspective>},
    {"create_persp_v2", entry<TVE_C_Camera_Create_Perspective_v2>},
    {"create_persp_v3", entry<TVE_C_Camera_Create_Perspective_v3>},
    {"create_perspective", entry<TVE_C_Camera_Create_Perspective_Default_Settings>},
    {"create_perspective_vk", entry<tve_camera_create_perspective_projection_vk>},
    {"update_perspective_vk", entry<tve_camera_update_perspective_projection_vk>},
    {"frustum_check_object_aa_box", entry<tve_camera_frustum_check_object_aa_box>},
    {"frustum_check_object_sphere", entry<tve_camera_frustum_check_object_sphere>},
    {"frustum_check_point", entry<tve_camera_frustum_check_point>},
    {"frustum_check_sphere", entry<frustum_check_sphere>},
    {"frustum_update", entry<tve_camera_frustum_update>},
    {"get_euler_angles", entry<tve_camera_get_euler_angles>},
    {"get_fov", entry<TVE_C_Camera_Get_FOV>},
    {"get_position", entry<tve_camera_get_position>},
    {"get_view", entry<tve_camera_get_view>},
    {"get_view_vector", entry<tve_camera_get_view>},
    {"get_up_vector", entry<tve_camera_get_up>},
    {"get_view_quaternion", entry<tve_camera_get_view_quaternion, param<2, Outs<4>>>},
    {"set_view_matrix", entry<tve_camera_set_view_matrix, param<2, Ins<16>>>},
    {"get_view_matrix", entry<tve_camera_get_view_matrix, param<2, Outs<16>>>},
    {"set_projection_matrix", entry<tve_camera_set_projection_matrix, param<2, Ins<16>>>},
    {"get_projection_matrix", entry<tve_camera_get_projection_matrix, param<2, Outs<16>>>},
    {"reset_reflection_matrix",
     entry<tve_camera_set_reflection_matrix_v1, param<2, Fixed<nullptr>>, param<3, Fixed<nullptr>>>},
    {"set_fov", entry<TVE_C_Camera_Set_FOV>},
    {"set_lookat", entry<tve_camera_set_lookat, param<5, PointW>>},
    {"set_orientation_cubemap", entry<tve_camera_set_orientation_cubemap>},
    {"set_pitch", entry<tve_camera_set_pitch>},
    {"set_position", entry<tve_camera_set_position>},
    {"set_reflection_matrix_v1", entry<tve_camera_set_reflection_matrix_v1, param<2, Ins<3>>, param<3, Ins<3>>>},
    {"set_reflection_matrix_v2", entry<tve_camera_set_reflection_matrix_v2, param<2, Ins<4>>>},
    {"set_reflection_matrix_v3", entry<tve_camera_set_reflection_matrix_v3, param<2, Ins<16>>>},
    {"set_roll", entry<tve_camera_set_roll>},
    {"set_up_vec", entry<tve_camera_set_up>},
    {"set_viewport", entry<TVE_C_Camera_Set_Viewport, numbers<2, 3, 4, 5>>},
    {"set_yaw", entry<tve_camera_set_yaw>},
    {"update_ortho", entry<TVE_C_Camera_Update_Ortho>},
    {"update_persp", entry<TVE_C_Camera_Update_Perspective>},
    {"update_persp_v2", entry<TVE_C_Camera_Update_Perspective_v2>},
    {"_stop_dump_", _stop_dump_},
    {"load_gl2_matrix", in_window<TVE_C_Camera_Load_GL2_Matrix>},
    {"load_fixed_mvp_matrices", in_window<TVE_C_Camera_Load_GL2_Matrix>},
    {"setlookat", entry<tve_camera_set_lookat, param<5, PointW>>},
    {"setpos", entry<tve_camera_set_position>},
    {"setupvec", entry<tve_camera_set_up>},
    {"_load_fixed_mvp_matrices_ptr", entry<TVE_C_Camera_Load_GL2_Matrix_ptr>},
    {"_load_gl2_matrix_ptr", entry<TVE_C_Camera_Load_GL2_Matrix_ptr>},
    {"_set_viewport_ptr", entry<tve_camera_set_viewport_ptr, numbers<2, 3, 4, 5>>},
    {"_bind_ptr", entry<tve_camera_bind_ptr>},
    {"_spline", entry<tve_camera_spline>},
    {"_update_ortho_ptr", entry<TVE_C_Camera_Update_Ortho_ptr>},
    {"_update_persp_ptr", entry<TVE_C_Camera_Update_Perspective_ptr>},
    {"set_view_matrix_4x4", entry<tve_camera_set_view_matrix, param<2, Ins<16>>>},
    {"set_projection_matrix_4x4", entry<tve_camera_set_projection_matrix, param<2, Ins<16>>>},
    {"set_upvec", entry<tve_camera_set_up>},
};

}  // namespace

const ScriptLibrary LuaLibTveCamera{"camera", kEntries};

}  // namespace tve
