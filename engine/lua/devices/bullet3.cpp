#include "engine/host_api/bullet3.h"
#include "engine/lua/binder.h"
#include "engine/lua/devices/instance_index.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

constexpr luaL_Reg kEntries[] = {
    {"init", entry<tve_bullet3_start, result>},
    {"terminate", entry<tve_bullet3_stop, result>},
    {"get_version", entry<tve_bullet3_get_api_version, result>},
    {"scene_create", entry<tve_bullet3_scene_init>},
    {"scene_create_sap", entry<tve_bullet3_scene_init_sap, param<2, Ins<3>>, param<3, Ins<3>>>},
    {"scene_kill", entry<tve_bullet3_scene_terminate, result>},
    {"scene_set_gravity", entry<tve_bullet3_scene_set_gravity, result>},
    {"scene_step_simulation", entry<tve_bullet3_scene_step_simulation, result>},
    {"scene_set_solver_num_iterations", entry<tve_bullet3_scene_set_solver_num_iterations, result>},
    {"actor_set_3d_object", entry<tve_bullet3_actor_set_3d_object, param<3, InstanceIndex>>},
    {"scene_sync_3d_objects", entry<tve_bullet3_scene_sync_3d_objects>},
    {"scene_add_actor", entry<tve_bullet3_scene_add_actor>},
    {"scene_remove_actor", entry<tve_bullet3_scene_remove_actor>},
    {"actor_create_box", entry<tve_bullet3_actor_create_box, param<5, Ins<3>>, param<7, Fixed<nullptr>>>},
    {"actor_create_cylinder", entry<tve_bullet3_actor_create_cylinder, param<5, Ins<3>>, param<7, Fixed<nullptr>>>},
    {"actor_create_sphere", entry<tve_bullet3_actor_create_sphere, param<3, Ins<3>>, param<5, Fixed<nullptr>>>},
    {"actor_create_static_plane", entry<tve_bullet3_actor_create_static_plane, param<5, Fixed<0>>, param<7, Fixed<0>>>},
    {"actor_create_static_plane_v2", entry<tve_bullet3_actor_create_static_plane>},
    {"actor_create_mesh", entry<tve_bullet3_actor_create_mesh, param<4, Ins<3>>, param<6, Fixed<nullptr>>>},
    {"actor_kill", entry<tve_bullet3_actor_kill>},
    {"actor_apply_transform", entry<tve_bullet3_actor_apply_transform>},
    {"actor_get_transform_mat16",
     entry<tve_bullet3_actor_get_transform, param<2, Outs<16>>, param<3, Fixed<nullptr>>, param<4, Fixed<nullptr>>>},
    {"actor_get_transform_pos_qrot",
     entry<tve_bullet3_actor_get_transform, param<2, Fixed<nullptr>>, param<3, Outs<3>>, param<4, Outs<4>>>},
    {"actor_set_collision_margin", entry<tve_bullet3_actor_set_collision_margin>},
    {"actor_set_position", entry<tve_bullet3_actor_set_position>},
    {"actor_set_orientation", entry<tve_bullet3_actor_set_orientation>},
    {"actor_get_position", entry<tve_bullet3_actor_get_position, param<2, Outs<3>>>},
    {"actor_get_orientation", entry<tve_bullet3_actor_get_orientation, param<2, Outs<4>>>},
    {"actor_set_linear_velocity", entry<tve_bullet3_actor_set_linear_velocity>},
    {"actor_get_linear_velocity", entry<tve_bullet3_actor_get_linear_velocity, param<2, Outs<3>>>},
    {"actor_get_linear_speed2", entry<tve_bullet3_actor_get_linear_speed2>},
    {"actor_set_angular_velocity", entry<tve_bullet3_actor_set_angular_velocity>},
    {"actor_get_angular_velocity", entry<tve_bullet3_actor_get_angular_velocity, param<2, Outs<3>>>},
    {"actor_get_angular_speed2", entry<tve_bullet3_actor_get_angular_speed2>},
    {"actor_set_gravity", entry<tve_bullet3_actor_set_gravity>},
    {"actor_set_linear_factor", entry<tve_bullet3_actor_set_linear_factor>},
    {"actor_set_angular_factor", entry<tve_bullet3_actor_set_angular_factor>},
    {"actor_apply_central_force", entry<tve_bullet3_actor_apply_central_force>},
    {"actor_apply_central_impulse", entry<tve_bullet3_actor_apply_central_impulse>},
    {"actor_apply_torque", entry<tve_bullet3_actor_apply_torque>},
    {"actor_clear_forces", entry<tve_bullet3_actor_clear_forces>},
    {"actor_set_damping", entry<tve_bullet3_actor_set_damping>},
    {"material_create", entry<tve_bullet3_material_create>},
    {"material_kill", entry<tve_bullet3_material_kill>},
    {"actor_update_mass", entry<tve_bullet3_actor_update_mass>},
    {"material_update", entry<tve_bullet3_material_update>},
    {"actor_set_material", entry<tve_bullet3_actor_set_material>},
    {"scene_check_contacts", entry<tve_bullet3_scene_check_contacts>},
    {"actor_get_contact_info", entry<tve_bullet3_actor_get_contact_info, param<3, Outs<3>>>},
    {"actor_get_contact_actor", entry<tve_bullet3_actor_get_contact_actor_id>},
    {"scene_reset_all_contacts", entry<tve_bullet3_scene_reset_all_contacts>},
    {"_stop_dump_", _stop_dump_},
    {"actor_set_sleeping_thresholds", entry<tve_bullet3_actor_set_sleeping_thresholds>},
    {"actor_set_activation_state", entry<tve_bullet3_actor_set_activation_state>},
    {"actor_get_activation_state", entry<tve_bullet3_actor_get_activation_state>},
    {"actor_create_box_v2", entry<tve_bullet3_actor_create_box, param<5, Ins<3>>, param<7, Ins<3>>>},
    {"actor_create_cylinder_v2", entry<tve_bullet3_actor_create_cylinder, param<5, Ins<3>>, param<7, Ins<3>>>},
    {"actor_create_sphere_v2", entry<tve_bullet3_actor_create_sphere, param<3, Ins<3>>, param<5, Ins<3>>>},
    {"actor_create_mesh_v2", entry<tve_bullet3_actor_create_mesh, param<4, Ins<3>>, param<6, Ins<3>>>},
    {"actor_set_ccd_params", entry<tve_bullet3_actor_set_ccd_params>},
    {"actor_set_active_state", entry<tve_bullet3_actor_set_active_state>},
    {"scene_get_num_collision_objects", entry<tve_bullet3_scene_get_num_collision_objects>},
    {"scene_get_collision_object_user_index", entry<tve_bullet3_scene_get_collision_object_user_index, preset<-1>>},
    {"scene_sync_object_transform", entry<tve_bullet3_scene_sync_object_transform>},
    {"actor_set_user_index", entry<tve_bullet3_actor_set_user_index>},
};

}  // namespace

const ScriptLibrary LuaLibTveBullet3{"bullet3", kEntries};

}  // namespace tve
