#include "engine/host_api/box2d.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

constexpr luaL_Reg kEntries[] = {
    {"init", entry<tve_box2d_start, result>},
    {"terminate", entry<tve_box2d_stop, result>},
    {"get_version", entry<tve_box2d_get_version>},
    {"world_init", entry<tve_box2d_world_init>},
    {"world_terminate", entry<tve_box2d_world_terminate>},
    {"world_set_gravity", entry<tve_box2d_world_set_gravity>},
    {"world_step_simulation", entry<tve_box2d_world_step_simulation>},
    {"world_clear_forces", entry<tve_box2d_world_clear_forces>},
    {"world_set_auto_clear_forces", entry<tve_box2d_world_set_auto_clear_forces>},
    {"world_create_actor_box", entry<tve_box2d_world_create_actor_box>},
    {"world_create_actor_circle", entry<tve_box2d_world_create_actor_circle>},
    {"world_kill_actor", entry<tve_box2d_world_kill_actor>},
    {"world_create_actor", entry<tve_box2d_world_create_actor>},
    {"actor_add_vertices", entry<tve_box2d_actor_add_vertices>},
    {"actor_box_set_size", entry<tve_box2d_actor_box_set_size>},
    {"actor_box_build", entry<tve_box2d_actor_box_build>},
    {"actor_circle_set_radius", entry<tve_box2d_actor_circle_set_radius>},
    {"actor_circle_build", entry<tve_box2d_actor_circle_build>},
    {"actor_chain_build", entry<tve_box2d_actor_chain_build>},
    {"actor_polygon_build", entry<tve_box2d_actor_polygon_build>},
    {"actor_apply_transform", entry<tve_box2d_actor_apply_transform>},
    {"actor_set_transform", entry<tve_box2d_actor_set_transform>},
    {"actor_get_transform", entry<tve_box2d_actor_get_transform>},
    {"actor_set_damping", entry<tve_box2d_actor_set_damping>},
    {"actor_set_ccd", entry<tve_box2d_actor_set_ccd>},
    {"actor_set_enabled", entry<tve_box2d_actor_set_enabled>},
    {"actor_set_awake", entry<tve_box2d_actor_set_awake>},
    {"actor_is_awake", entry<tve_box2d_actor_is_awake, result>},
    {"actor_set_sleeping_allowed", entry<tve_box2d_actor_set_sleeping_allowed>},
    {"actor_set_linear_velocity", entry<tve_box2d_actor_set_linear_velocity>},
    {"actor_set_angular_velocity", entry<tve_box2d_actor_set_angular_velocity>},
    {"actor_read_contacts", entry<tve_box2d_actor_read_contacts, param<3, Outs<2>>>},
    {"actor_get_contact_actor", entry<tve_box2d_actor_get_contact_actor_id>},
    {"actor_set_density", entry<tve_box2d_actor_set_density>},
    {"actor_set_friction", entry<tve_box2d_actor_set_friction>},
    {"actor_set_restitution", entry<tve_box2d_actor_set_restitution>},
    {"actor_raycast", entry<tve_box2d_actor_raycast, result, param<2, Ins<2>>, param<3, Ins<2>>, param<4, Outs<2>>>},
    {"actor_apply_force", entry<tve_box2d_actor_apply_force>},
    {"actor_apply_force_to_center", entry<tve_box2d_actor_apply_force_to_center>},
    {"actor_apply_torque", entry<tve_box2d_actor_apply_torque>},
    {"actor_apply_linear_impulse", entry<tve_box2d_actor_apply_linear_impulse>},
    {"actor_apply_linear_impulse_to_center", entry<tve_box2d_actor_apply_linear_impulse_to_center>},
    {"world_kill_joint", entry<tve_box2d_world_kill_joint>},
    {"world_create_joint_distance", entry<tve_box2d_world_create_joint_distance, param<5, Ins<2>>, param<6, Ins<2>>>},
    {"joint_distance_set_stiffness", entry<tve_box2d_joint_distance_set_stiffness>},
    {"joint_distance_set_damping", entry<tve_box2d_joint_distance_set_damping>},
    {"joint_distance_compute_linear_stiffness", entry<tve_box2d_joint_distance_compute_linear_stiffness>},
    {"_stop_dump_", _stop_dump_},
    {"world_create_actor_triangle",
     entry<tve_box2d_world_create_actor_triangle, param<5, Ins<2>>, param<6, Ins<2>>, param<7, Ins<2>>>},
    {"world_create_actor_quad",
     entry<tve_box2d_world_create_actor_quad, param<5, Ins<2>>, param<6, Ins<2>>, param<7, Ins<2>>, param<8, Ins<2>>>},
};

}  // namespace

const ScriptLibrary LuaLibTveBox2D{"box2d", kEntries};

}  // namespace tve
