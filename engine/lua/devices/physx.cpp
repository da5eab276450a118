#include <algorithm>

#include "engine/host_api/physx.h"
#include "engine/lua/binder.h"
#include "engine/lua/devices/instance_index.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

// `G` is the generation: 3, 4 or 5.

/// () -> true or false. Has the plug-in read the facts about its GPU; this one gives a boolean, not 1 or 0.
template <int G>
int read_physx_info(lua_State* L) {
  lua_pushboolean(L, PhysX<G>::read_physx_info());
  return 1;
}

/// Whether PhysX has a GPU to run on.
template <int G>
bool gpu_is_supported() {
  int count = 0;
  PhysX<G>::physx_info_get_cuda_gpu_num_multiprocessors(&count);
  return count > 0;
}

/// Creates a scene, whose id is above 0 on success.
template <int G>
void create_scene(bool on_gpu, float parameter, bool flag_1, int* scene) {
  const physx_scene_config config{.float_param = parameter, .flag_1 = flag_1, .gpu_flag = on_gpu};
  PhysX<G>::create_scene(scene, &config);
}

/// Creates a scene with this kind of broad phase.
template <int G, PhysXBroadphase Type>
void create_scene_broadphase(float parameter, bool flag_1, bool flag_3, bool flag_4, int* scene) {
  const physx_scene_config config{parameter, flag_1, flag_3, flag_4, Type == kBroadphaseGpu, Type};
  PhysX<G>::create_scene(scene, &config);
}

/// Creates a scene whose broad phase divides the box between two corners.
template <int G>
void create_scene_broadphase_mbp(float parameter, bool flag_1, bool flag_3, bool flag_4, const float* min,
                                 const float* max, int* scene) {
  const physx_scene_config config{
      parameter, flag_1, flag_3, flag_4, false, kBroadphaseMbp, {min[0], min[1], min[2]}, {max[0], max[1], max[2]}};
  PhysX<G>::create_scene(scene, &config);
}

/// Creates an actor from a mesh, in a scene.
template <int G>
void create_actor_mesh_v2(int scene, int mesh, float v1, float v2, float v3, float v4, int material, int flag,
                          int* actor) {
  PhysX<G>::create_actor_mesh(scene, actor, mesh, flag, v1, v2, v3, v4, material);
}

/// Creates an actor from a mesh, outside any scene.
template <int G>
void create_actor_mesh_v3(int mesh, float v1, float v2, float v3, float v4, int material, int flag, int* actor) {
  PhysX<G>::create_actor_mesh_v2(actor, mesh, flag, v1, v2, v3, v4, material);
}

/// Creates a particle system. A negative count gives 0.
void particle_system_create(int scene, int count, bool flag_1, bool flag_2, int* system) {
  if (count >= 0) PhysX<3>::particle_system_create(scene, system, count, flag_1, flag_2);
}

/// Creates a fluid. A negative count gives 0.
void particle_system_create_fluid_v2(int scene, int count, float v1, float v2, float v3, bool flag_1, bool flag_2,
                                     float v4, float v5, float v6, float v7, int* system) {
  if (count >= 0)
    PhysX<3>::particle_system_create_fluid(scene, system, count, v1, v2, v3, flag_1, flag_2, v4, v5, v6, v7);
}

/// Creates a fluid whose last four values are 0.2, 0.2, 0.5 and 0.5.
void particle_system_create_fluid(int scene, int count, float v1, float v2, float v3, bool flag_1, bool flag_2,
                                  int* system) {
  particle_system_create_fluid_v2(scene, count, v1, v2, v3, flag_1, flag_2, 0.2f, 0.2f, 0.5f, 0.5f, system);
}

template <size_t... Sizes>
constexpr auto join(const luaL_Reg (&... runs)[Sizes]) {
  std::array<luaL_Reg, (Sizes + ...)> all{};
  auto end = all.begin();
  ((end = std::copy_n(runs, Sizes, end)), ...);
  return all;
}

// The three libraries list the same runs of entries in different orders.

template <int G>
constexpr luaL_Reg kActors[36] = {
    {"actor_add_force", entry<PhysX<G>::actor_add_force>},
    {"actor_add_force_at_position", entry<PhysX<G>::actor_add_force_at_position>},
    {"actor_apply_transform", entry<PhysX<G>::apply_actor_transform_v3>},
    {"actor_get_transform_mat16",
     entry<PhysX<G>::actor_get_transform, param<2, Outs<16>>, param<3, Fixed<nullptr>>, param<4, Fixed<nullptr>>>},
    {"actor_get_transform_pos_qrot",
     entry<PhysX<G>::actor_get_transform, param<2, Fixed<nullptr>>, param<3, Outs<3>>, param<4, Outs<4>>>},
    {"actor_get_position", entry<PhysX<G>::get_actor_position>},
    {"actor_get_orientation", entry<PhysX<G>::get_actor_orientation>},
    {"actor_get_sleep_threshold", entry<PhysX<G>::actor_get_sleep_threshold>},
    {"actor_is_sleeping", entry<PhysX<G>::actor_is_sleeping>},
    {"actor_kill", entry<PhysX<G>::kill_actor>},
    {"actor_clear_forces", entry<PhysX<G>::actor_clear_forces>},
    {"actor_enable_ccd", entry<PhysX<G>::actor_enable_ccd>},
    {"actor_set_solver_iterations", entry<PhysX<G>::actor_set_solver_iterations>},
    {"actor_set_max_depenetration_velocity", entry<PhysX<G>::actor_set_max_depenetration_velocity>},
    {"actor_put_to_sleep", entry<PhysX<G>::actor_put_to_sleep>},
    {"actor_set_angular_damping", entry<PhysX<G>::actor_set_angular_damping>},
    {"actor_set_angular_velocity", entry<PhysX<G>::actor_set_angular_velocity>},
    {"actor_get_angular_velocity", entry<PhysX<G>::actor_get_angular_velocity, param<2, Outs<3>>>},
    {"actor_get_angular_speed2", entry<PhysX<G>::actor_get_angular_speed2>},
    {"actor_set_euler_angles", entry<PhysX<G>::set_actor_euler_angles>},
    {"actor_set_gravity_state", entry<PhysX<G>::actor_set_gravity_state>},
    {"actor_set_kinematic_state", entry<PhysX<G>::actor_set_kinematic_state>},
    {"actor_set_kinematic_target", entry<PhysX<G>::actor_set_kinematic_target>},
    {"actor_set_kinematic_target_v2", entry<PhysX<G>::actor_set_kinematic_target_v2>},
    {"actor_set_linear_damping", entry<PhysX<G>::actor_set_linear_damping>},
    {"actor_update_mass", entry<PhysX<G>::actor_update_mass>},
    {"actor_set_linear_velocity", entry<PhysX<G>::actor_set_linear_velocity>},
    {"actor_get_linear_velocity", entry<PhysX<G>::actor_get_linear_velocity, param<2, Outs<3>>>},
    {"actor_get_linear_speed2", entry<PhysX<G>::actor_get_linear_speed2>},
    {"actor_set_orientation", entry<PhysX<G>::set_actor_orientation>},
    {"actor_set_position", entry<PhysX<G>::set_actor_position>},
    {"actor_set_stabilization_threshold", entry<PhysX<G>::actor_set_stabilization_threshold>},
    {"actor_set_sleep_threshold", entry<PhysX<G>::actor_set_sleep_threshold>},
    {"actor_wake_up", entry<PhysX<G>::actor_wake_up>},
    {"actor_set_3d_object", entry<PhysX<G>::actor_set_3d_object, param<3, InstanceIndex>>},
    {"scene_sync_3d_objects", entry<PhysX<G>::scene_sync_3d_objects>},
};

template <int G>
constexpr luaL_Reg kSceneQueries[2] = {
    {"scene_sync_3d_objects_v2", entry<PhysX<G>::scene_sync_3d_objects_v2>},
    {"scene_get_num_active_actors", entry<PhysX<G>::scene_get_num_active_actors>},
};

template <int G>
constexpr luaL_Reg kContacts[2] = {
    {"actor_get_contact_info", entry<PhysX<G>::actor_get_contact_info, param<3, Outs<3>>>},
    {"scene_reset_all_contacts", entry<PhysX<G>::scene_reset_all_contacts>},
};

constexpr luaL_Reg kCloth[] = {
    {"cloth_add_collision_plane", entry<PhysX<3>::cloth_add_collision_plane, param<2, Ins<4>>>},
    {"cloth_create_from_mesh",
     in_window<PhysX<3>::cloth_create_from_mesh, param<6, Ins<3>>, param<7, Ins<3>>, param<8, Ins<3>>>},
    {"cloth_is_running_on_gpu", entry<PhysX<3>::cloth_is_running_on_gpu>},
    {"cloth_set_collision_sphere", entry<PhysX<3>::cloth_set_collision_sphere, param<2, Ins<4>>>},
    {"cloth_set_damping_coefficient", entry<PhysX<3>::cloth_set_damping_coefficient>},
    {"cloth_set_drag_coefficient", entry<PhysX<3>::cloth_set_drag_coefficient>},
    {"cloth_set_external_acceleration", entry<PhysX<3>::cloth_set_external_acceleration, param<2, Ins<3>>>},
    {"cloth_set_friction_coefficient", entry<PhysX<3>::cloth_set_friction_coefficient>},
    {"cloth_set_gpu_state", entry<PhysX<3>::cloth_set_gpu_state>},
    {"cloth_set_solver_frequency", entry<PhysX<3>::cloth_set_solver_frequency>},
    {"cloth_set_stiffness", entry<PhysX<3>::cloth_set_stiffness>},
    {"cloth_update_mesh_vertex_data", in_window<PhysX<3>::cloth_update_mesh_vertex_data>},
    {"cloth_update_particles_from_mesh_particles", in_window<PhysX<3>::cloth_update_particles_from_mesh_particles>},
};

template <int G>
constexpr luaL_Reg kCreators[16] = {
    {"create_actor_box",
     entry<PhysX<G>::create_actor_box, param<11, Fixed<0>>, param<12, Fixed<0>>, param<13, Fixed<0>>>},
    {"create_actor_box_v2", entry<PhysX<G>::create_actor_box>},
    {"create_actor_box_v3", entry<PhysX<G>::create_actor_box_v2>},
    {"create_actor_mesh", entry<PhysX<G>::create_actor_mesh, param<4, Fixed<0>>>},
    {"create_actor_mesh_v2", entry<create_actor_mesh_v2<G>>},
    {"create_actor_mesh_v3", entry<create_actor_mesh_v3<G>>},
    {"create_actor_plane", entry<PhysX<G>::create_actor_plane>},
    {"create_actor_plane_v2", entry<PhysX<G>::create_actor_plane_v2>},
    {"create_actor_sphere", entry<PhysX<G>::create_actor_sphere>},
    {"create_actor_sphere_v2", entry<PhysX<G>::create_actor_sphere_v2>},
    {"create_actor_capsule", entry<PhysX<G>::create_actor_capsule>},
    {"create_actor_capsule_v2", entry<PhysX<G>::create_actor_capsule_v2>},
    {"create_material", entry<PhysX<G>::create_material>},
    {"kill_material", entry<PhysX<G>::kill_material>},
    {"update_material", entry<PhysX<G>::update_material>},
    {"actor_set_material", entry<PhysX<G>::actor_set_material>},
};

template <int G>
constexpr luaL_Reg kPlainScenes[2] = {
    {"create_scene", entry<create_scene<G>, param<3, Fixed<false>>>},
    {"create_scene_v2", entry<create_scene<G>>},
};

constexpr luaL_Reg kScenes3[] = {
    {"create_scene_broadphase_sap", entry<create_scene_broadphase<3, kBroadphaseSap>>},
    {"create_scene_broadphase_mbp", entry<create_scene_broadphase_mbp<3>, param<5, Ins<3>>, param<6, Ins<3>>>},
    {"create_scene_broadphase_gpu", entry<create_scene_broadphase<3, kBroadphaseGpu>>},
};

template <int G>
constexpr luaL_Reg kScenes[5] = {
    {"create_scene_set_solver_type", entry<PhysX<G>::create_scene_set_solver_type>},
    {"create_scene_broadphase_sap", entry<create_scene_broadphase<G, kBroadphaseSap>>},
    {"create_scene_broadphase_mbp", entry<create_scene_broadphase_mbp<G>, param<5, Ins<3>>, param<6, Ins<3>>>},
    {"create_scene_broadphase_abp", entry<create_scene_broadphase<G, kBroadphaseAbp>>},
    {"create_scene_broadphase_gpu", entry<create_scene_broadphase<G, kBroadphaseGpu>>},
};

template <int G>
constexpr luaL_Reg kInformation[6] = {
    {"get_version", entry<PhysX<G>::get_version, param<1, Outs<3>>>},
    {"gpu_get_clock_frequency_khz", entry<PhysX<G>::physx_info_get_cuda_gpu_clock_frequency_khz>},
    {"gpu_get_name", entry<PhysX<G>::physx_info_get_cuda_gpu_name>},
    {"gpu_get_num_multiprocessors", entry<PhysX<G>::physx_info_get_cuda_gpu_num_multiprocessors>},
    {"gpu_get_total_memory_size_mb", entry<PhysX<G>::physx_info_get_cuda_gpu_total_memory_size_kb>},
    {"gpu_is_supported", entry<gpu_is_supported<G>, result>},
};

template <int G>
constexpr luaL_Reg kJoints[8] = {
    {"joint_create",
     entry<PhysX<G>::joint_create, param<5, Ins<3>>, param<6, Ins<3>>, param<8, Ins<3>>, param<9, Ins<3>>>},
    {"joint_distance_set_distances", entry<PhysX<G>::joint_distance_set_distances>},
    {"joint_distance_set_spring", entry<PhysX<G>::joint_distance_set_spring>},
    {"joint_kill", entry<PhysX<G>::joint_kill>},
    {"joint_prismatic_set_limits", entry<PhysX<G>::joint_prismatic_set_limits>},
    {"joint_revolute_set_rotational_limits", entry<PhysX<G>::joint_revolute_set_rotational_limits>},
    {"joint_revolute_set_angular_limits", entry<PhysX<G>::joint_revolute_set_angular_limits>},
    {"joint_set_break_force", entry<PhysX<G>::joint_set_break_force>},
};

constexpr luaL_Reg kBrokenJoints[] = {
    {"joint_is_broken", entry<PhysX<5>::joint_is_broken, result>},
};

template <int G>
constexpr luaL_Reg kJointDrives[2] = {
    {"joint_set_motor_params", entry<PhysX<G>::joint_set_motor_params>},
    {"joint_spherical_set_limit_cone", entry<PhysX<G>::joint_spherical_set_limit_cone>},
};

constexpr luaL_Reg kParticles3[] = {
    {"particle_system_create", entry<particle_system_create, sizes<2>>},
    {"particle_system_create_fluid", entry<particle_system_create_fluid, sizes<2>>},
    {"particle_system_from_tvc_ps", entry<PhysX<3>::particle_system_from_TVC_ps>},
    {"particle_system_position_from_vertex_pool", entry<PhysX<3>::particle_system_position_from_vertex_pool>},
    {"particle_system_position_to_vertex_pool", entry<PhysX<3>::particle_system_position_to_vertex_pool>},
    {"particle_system_to_tvc_ps", entry<PhysX<3>::particle_system_to_TVC_ps>},
};

template <int G>
constexpr luaL_Reg kSimulation[7] = {
    {"read_physx_info", body<read_physx_info<G>>},
    {"run_simulation", entry<PhysX<G>::run_simulation, result>},
    {"set_gpu_mem_size_factor", entry<PhysX<G>::set_gpu_mem_size_factor>},
    {"set_simulation_scales", entry<PhysX<G>::set_simulation_scales>},
    {"set_scene_gravity", entry<PhysX<G>::set_scene_gravity>},
    {"scene_add_actor", entry<PhysX<G>::scene_add_actor>},
    {"scene_remove_actor", entry<PhysX<G>::scene_remove_actor>},
};

template <int G>
constexpr luaL_Reg kStartAndStop[4] = {
    {"start", entry<PhysX<G>::start, result>},
    {"init", entry<PhysX<G>::start, result>},
    {"stop", entry<PhysX<G>::stop, result>},
    {"terminate", entry<PhysX<G>::stop, result>},
};

template <int G>
constexpr luaL_Reg kFetch[1] = {
    {"fetch_results", entry<PhysX<G>::fetch_results, result>},
};

constexpr luaL_Reg kFetchParticles[] = {
    {"fetch_results_particle_system", entry<PhysX<5>::fetch_results_particle_system, result>},
};

template <int G>
constexpr luaL_Reg kStepping[5] = {
    {"check_results", entry<PhysX<G>::check_results, result>},
    {"run_simulation_step", entry<PhysX<G>::run_simulation_step, result>},
    {"set_solver_iteration_counts", entry<PhysX<G>::set_solver_iteration_counts>},
    {"set_max_depenetration_velocity", entry<PhysX<G>::set_max_depenetration_velocity>},
    {"set_contact_rest_offset", entry<PhysX<G>::set_contact_rest_offset>},
};

constexpr luaL_Reg kParticles5[] = {
    {"particle_system_create_v1", entry<PhysX<5>::particle_system_create_v1, sizes<3, 4, 5>>},
    {"particle_system_create_v2", entry<PhysX<5>::particle_system_create_v2, sizes<3>>},
    {"particle_system_set_num_active_particles", entry<PhysX<5>::particle_system_set_num_active_particles>},
    {"particle_system_get_num_active_particles", entry<PhysX<5>::particle_system_get_num_active_particles>},
    {"particle_system_position_from_vertex_pool", entry<PhysX<5>::particle_system_position_from_vertex_pool>},
    {"particle_system_position_to_vertex_pool", entry<PhysX<5>::particle_system_position_to_vertex_pool>},
    {"particle_system_position_from_tvc_particle_system",
     entry<PhysX<5>::particle_system_position_from_tvc_particle_system>},
    {"particle_system_position_to_tvc_particle_system",
     entry<PhysX<5>::particle_system_position_to_tvc_particle_system>},
    {"particle_system_pbd_set_wind", entry<PhysX<5>::particle_system_pbd_set_wind>},
    {"particle_system_pbd_set_fluid_boundary_density_scale",
     entry<PhysX<5>::particle_system_pbd_set_fluid_boundary_density_scale>},
    {"particle_system_pbd_set_fluid_rest_offset", entry<PhysX<5>::particle_system_pbd_set_fluid_rest_offset>},
    {"particle_system_pbd_set_grid_size_xyz", entry<PhysX<5>::particle_system_pbd_set_grid_size_xyz>},
    {"particle_system_set_solver_iteration_counts", entry<PhysX<5>::particle_system_set_solver_iteration_counts>},
    {"particle_system_set_particle_flag", entry<PhysX<5>::particle_system_set_particle_flag>},
    {"particle_system_set_max_depenetration_velocity", entry<PhysX<5>::particle_system_set_max_depenetration_velocity>},
    {"particle_system_set_max_velocity", entry<PhysX<5>::particle_system_set_max_velocity>},
    {"particle_system_set_rest_contact_offset", entry<PhysX<5>::particle_system_set_rest_contact_offset>},
    {"particle_system_set_particle_contact_offset", entry<PhysX<5>::particle_system_set_particle_contact_offset>},
    {"particle_system_enable_ccd", entry<PhysX<5>::particle_system_enable_ccd>},
    {"particle_system_pbd_material_set_viscosity", entry<PhysX<5>::particle_system_pbd_material_set_viscosity>},
    {"particle_system_pbd_material_set_surface_tension",
     entry<PhysX<5>::particle_system_pbd_material_set_surface_tension>},
    {"particle_system_pbd_material_set_cohesion", entry<PhysX<5>::particle_system_pbd_material_set_cohesion>},
    {"particle_system_pbd_material_set_vorticity_confinement",
     entry<PhysX<5>::particle_system_pbd_material_set_vorticity_confinement>},
};

template <int G>
constexpr luaL_Reg kUnlistedTransforms[4] = {
    {"_stop_dump_", _stop_dump_},
    {"actor_set_kinematic_target_transform", entry<PhysX<G>::actor_set_kinematic_target_transform>},
    {"actor_set_transform", entry<PhysX<G>::set_actor_transform>},
    {"apply_actor_transform_with_scale", entry<PhysX<G>::apply_actor_transform_with_scale>},
};

constexpr luaL_Reg kUnlistedParticles3[] = {
    {"particle_system_create_fluid_v2", entry<particle_system_create_fluid_v2, sizes<2>>},
    {"particle_system_to_tve3d_ps", entry<PhysX<3>::particle_system_to_TVC_ps>},
    {"particle_system_from_tve3d_ps", entry<PhysX<3>::particle_system_from_TVC_ps>},
};

template <int G>
constexpr luaL_Reg kUnlistedInformation[3] = {
    {"get_physx_version", entry<PhysX<G>::get_physx_version>},
    {"gpu_is_arch_sm_supported", entry<PhysX<G>::physx_info_get_cuda_gpu_support_arch>},
    {"gpu_is_dedicated", entry<PhysX<G>::physx_info_get_cuda_gpu_is_dedicated>},
};

constexpr luaL_Reg kUnlistedSwitches3[] = {
    {"particle_system_set_gpu_state", entry<PhysX<3>::particle_system_set_gpu_state>},
    {"pvd_connect", entry<PhysX<3>::pvd_connect, result>},
    {"pvd_disconnect", entry<PhysX<3>::pvd_disconnect>},
};

template <int G>
constexpr luaL_Reg kArrays[5] = {
    {"rb_alloc_actors", entry<PhysX<G>::grb_alloc_actors, result>},
    {"rb_free_actors", entry<PhysX<G>::grb_free_actors>},
    {"rb_set_actor_id", entry<PhysX<G>::grb_set_actor_id>},
    {"rb_set_actor_render_state", entry<PhysX<G>::grb_set_actor_render_state>},
    {"rb_render_all_actors", entry<PhysX<G>::grb_render_all_actors>},
};

template <int G>
constexpr luaL_Reg kArrayInstances[1] = {
    {"rb_instancing_apply_transform", entry<PhysX<G>::grb_instancing_apply_transform>},
};

template <int G>
constexpr luaL_Reg kArrayDrawing[1] = {
    {"rb_render_all_actors_instancing", entry<PhysX<G>::grb_render_all_actors_instancing>},
};

constexpr auto kPhysX3 = join(kActors<3>, kContacts<3>, kCloth, kCreators<3>, kPlainScenes<3>, kScenes3,
                              kInformation<3>, kJoints<3>, kJointDrives<3>, kParticles3, kSimulation<3>,
                              kStartAndStop<3>, kFetch<3>, kStepping<3>, kUnlistedTransforms<3>, kUnlistedParticles3,
                              kUnlistedInformation<3>, kUnlistedSwitches3, kArrays<3>, kArrayDrawing<3>);
constexpr auto kPhysX4 =
    join(kActors<4>, kSceneQueries<4>, kContacts<4>, kCreators<4>, kScenes<4>, kInformation<4>, kJoints<4>,
         kJointDrives<4>, kSimulation<4>, kStartAndStop<4>, kFetch<4>, kStepping<4>, kUnlistedTransforms<4>,
         kUnlistedInformation<4>, kPlainScenes<4>, kArrays<4>, kArrayInstances<4>, kArrayDrawing<4>);
constexpr auto kPhysX5 = join(
    kStartAndStop<5>, kInformation<5>, kActors<5>, kSceneQueries<5>, kContacts<5>, kCreators<5>, kScenes<5>, kJoints<5>,
    kBrokenJoints, kJointDrives<5>, kSimulation<5>, kFetch<5>, kFetchParticles, kStepping<5>, kParticles5,
    kUnlistedTransforms<5>, kUnlistedInformation<5>, kPlainScenes<5>, kArrays<5>, kArrayInstances<5>, kArrayDrawing<5>);

}  // namespace

const ScriptLibrary LuaLibTvePhysX3{"physx3", kPhysX3};
const ScriptLibrary LuaLibTvePhysX4{"physx4", kPhysX4};
const ScriptLibrary LuaLibTvePhysX5{"physx5", kPhysX5};

}  // namespace tve
