#pragma once

// The host functions of physx.h under their plain names: `tve_physx4_start()` calls `tve::PhysX<4>::start()`.
//
// Each row below is one function: its result, its name after the family's prefix, and its parameters' types as
// callers declare them. A row stands in the list of the generations that have the function; where a generation's
// form takes fewer arguments than the template's member, the member ignores the rest for that generation, and the
// forwarder passes zeros. The forwarder converts an argument whose type is not the member's: an int flag to a bool,
// a pointer to its const form, a caller's scene record to the template's.

#include <cstdint>

#include "engine/host_api/physx.h"

namespace tve {

/// A caller's description of a new PhysX 3 scene. Gravity and `flag_2` are not read: a new scene starts with the
/// plug-in's defaults for them.
struct physx3_scene_config {
  tvc::vec3 gravity{0, -10, 0};
  float float_param = 2;
  uint8_t flag_1 = 0;
  uint8_t flag_2 = 1;
  uint8_t flag_3 = 0;
  uint8_t flag_4 = 1;
  uint8_t gpu_flag = 0;
  int broadphase_type = kBroadphaseSap;
  tvc::vec3 bounds_min{-1000, 0, -1000};
  tvc::vec3 bounds_max{1000, 1000, 1000};
};

/// The same for PhysX 4, with a field that is not read.
struct physx4_scene_config : physx3_scene_config {
  uint32_t extra = 0;
};

/// The same for PhysX 5, laid out as for PhysX 4.
struct physx5_scene_config : physx4_scene_config {};

}  // namespace tve

// clang-format off
#define TVE_PHYSX_ALL(X) \
  X(tvc::Plugin*, get_plugin) \
  X(int, load_plugin) \
  X(int, start) \
  X(int, stop) \
  X(int, get_version, int*) \
  X(int, get_physx_version, unsigned int*) \
  X(int, read_physx_info) \
  X(int, physx_info_get_cuda_gpu_name, char*) \
  X(int, physx_info_get_cuda_gpu_num_multiprocessors, int*) \
  X(int, physx_info_get_cuda_gpu_clock_frequency_khz, int*) \
  X(int, physx_info_get_cuda_gpu_total_memory_size_kb, int*) \
  X(int, physx_info_get_cuda_gpu_is_dedicated, int*) \
  X(int, physx_info_get_cuda_gpu_support_arch, const char*, int*) \
  X(int, is_gpu_supported) \
  X(int, gpu_is_dedicated) \
  X(int, gpu_is_arch_sm_supported, const char*) \
  X(int, gpu_get_name, char*) \
  X(int, gpu_get_num_multiprocessors, unsigned long*) \
  X(int, gpu_get_clock_frequency_khz, unsigned long*) \
  X(int, gpu_get_total_memory_size_mb, unsigned long*) \
  X(int, set_gpu_mem_size_factor, int) \
  X(int, set_solver_iteration_counts, int, int) \
  X(int, set_max_depenetration_velocity, float) \
  X(int, set_contact_rest_offset, float, float) \
  X(int, set_scene_gravity, int, float, float, float) \
  X(int, run_simulation, int, float, float) \
  X(int, run_simulation_step, int, float) \
  X(int, fetch_results, int) \
  X(int, check_results, int) \
  X(int, scene_sync_3d_objects, int) \
  X(int, scene_reset_all_contacts, int) \
  X(int, scene_add_actor, int, int) \
  X(int, scene_remove_actor, int, int) \
  X(int, create_material, int*, float, float, float) \
  X(int, update_material, int, float, float, float) \
  X(int, kill_material, int) \
  X(int, create_actor_plane, int, int*, float, float, float, float, int) \
  X(int, create_actor_sphere, int, int*, float, float, float, float, float, int) \
  X(int, create_actor_capsule, int, int*, float, float, float, float, float, float, int) \
  X(int, create_actor_box, int, int*, float, float, float, float, float, float, float, int, float, float, float) \
  X(int, create_actor_mesh, int, int*, int, int, float, float, float, float, int) \
  X(int, create_actor_plane_v2, int*, float, float, float, float, int) \
  X(int, create_actor_sphere_v2, int*, float, float, float, float, float, int) \
  X(int, create_actor_capsule_v2, int*, float, float, float, float, float, float, int) \
  X(int, create_actor_box_v2, int*, float, float, float, float, float, float, float, int, float, float, float) \
  X(int, create_actor_mesh_v2, int*, int, int, float, float, float, float, int) \
  X(int, kill_actor, int) \
  X(int, set_actor_position, int, float, float, float) \
  X(int, set_actor_orientation, int, float, float, float, float) \
  X(int, set_actor_euler_angles, int, float, float, float) \
  X(int, set_actor_transform, int, float, float, float, float, float, float, float) \
  X(int, get_actor_position, int, float*, float*, float*) \
  X(int, get_actor_orientation, int, float*, float*, float*, float*) \
  X(int, actor_get_transform, int, float*, float*, float*) \
  X(int, apply_actor_transform, int, int) \
  X(int, apply_actor_transform_v2, int, int) \
  X(int, apply_actor_transform_v3, int, int) \
  X(int, apply_actor_transform_with_scale, int, int, float, float, float) \
  X(int, actor_set_3d_object, int, int, int) \
  X(int, actor_set_kinematic_target, int, float, float, float, float, float, float) \
  X(int, actor_set_kinematic_target_v2, int, float, float, float, float, float, float, float) \
  X(int, actor_set_kinematic_target_transform, int, int) \
  X(int, actor_get_contact_info, int, int*, float*) \
  X(int, actor_set_material, int, int) \
  X(int, actor_update_mass, int, float) \
  X(int, actor_set_linear_damping, int, float) \
  X(int, actor_set_angular_damping, int, float) \
  X(int, actor_set_stabilization_threshold, int, float) \
  X(int, actor_set_kinematic_state, int, bool) \
  X(int, actor_enable_ccd, int, bool) \
  X(int, actor_set_solver_iterations, int, int, int) \
  X(int, actor_set_max_depenetration_velocity, int, float) \
  X(int, actor_set_gravity_state, int, bool) \
  X(int, actor_set_sleep_threshold, int, float) \
  X(int, actor_get_sleep_threshold, int, float*) \
  X(int, actor_is_sleeping, int, int*) \
  X(int, actor_put_to_sleep, int) \
  X(int, actor_wake_up, int, float) \
  X(int, actor_set_linear_velocity, int, float, float, float) \
  X(int, actor_get_linear_velocity, int, float*) \
  X(int, actor_get_linear_speed2, int, float*) \
  X(int, actor_set_angular_velocity, int, float, float, float) \
  X(int, actor_get_angular_velocity, int, float*) \
  X(int, actor_get_angular_speed2, int, float*) \
  X(int, actor_add_force, int, float, float, float, int) \
  X(int, actor_add_force_at_position, int, float, float, float, float, float, float, int) \
  X(int, actor_clear_forces, int) \
  X(int, joint_create, int, int*, int, int, float*, float*, int, float*, float*) \
  X(int, joint_kill, int) \
  X(int, joint_kill_all) \
  X(int, joint_set_break_force, int, float, float) \
  X(int, joint_distance_set_distances, int, float, float) \
  X(int, joint_distance_set_spring, int, float, float) \
  X(int, joint_prismatic_set_limits, int, float, float, float) \
  X(int, joint_revolute_set_rotational_limits, int, float, float, float) \
  X(int, joint_set_motor_params, int, float, float, bool, bool) \
  X(int, joint_spherical_set_limit_cone, int, float, float, float) \
  X(int, grb_alloc_actors, unsigned long) \
  X(tve::sPhysX_GRB_Actor_Array*, grb_get_actors_array, int) \
  X(int, grb_free_actors, int) \
  X(int, grb_set_actor_render_state, int, unsigned long, int) \
  X(int, grb_render_all_actors, int, int) \
  X(int, grb_render_all_actors_instancing, int, int)

#define TVE_PHYSX_UNTIL_4(X) \
  X(int, joint_revolute_set_angular_limits, int, float, float, float, float, float, float, float)

#define TVE_PHYSX_ONLY_3(X) \
  X(int, create_scene, int*, tve::physx3_scene_config*) \
  X(int, set_simulation_scales, float, float, float) \
  X(int, pvd_connect, const char*, int) \
  X(int, pvd_disconnect) \
  X(int, cloth_create_from_mesh, int, int, int, int*, int, float*, float*, float*) \
  X(int, cloth_update_mesh_vertex_data, int, int, int, int, int) \
  X(int, cloth_update_particles_from_mesh_particles, int, int, int) \
  X(int, cloth_is_running_on_gpu, int, int*) \
  X(int, cloth_set_gpu_state, int, int) \
  X(int, cloth_set_external_acceleration, int, float*) \
  X(int, cloth_set_damping_coefficient, int, float) \
  X(int, cloth_set_friction_coefficient, int, float) \
  X(int, cloth_set_drag_coefficient, int, float) \
  X(int, cloth_set_solver_frequency, int, float) \
  X(int, cloth_set_solver_type, int, int) \
  X(int, cloth_set_stiffness, int, float) \
  X(int, cloth_add_collision_plane, int, float*) \
  X(int, cloth_set_collision_sphere, int, float*) \
  X(int, particle_system_create, int, int*, unsigned long, int, int) \
  X(int, particle_system_create_fluid, int, int*, unsigned long, float, float, float, int, int, float, float, float, float) \
  X(int, particle_system_position_to_vertex_pool, int, int) \
  X(int, particle_system_position_from_vertex_pool, int, int) \
  X(int, particle_system_to_TVC_ps, int, int) \
  X(int, particle_system_from_TVC_ps, int, int) \
  X(int, particle_system_set_gpu_state, int, int) \
  X(int, grb_set_actor_id, int, unsigned long, int)

#define TVE_PHYSX_SINCE_4(X) \
  X(int, set_simulation_scales, float, float) \
  X(int, create_scene_set_solver_type, int) \
  X(int, scene_sync_3d_objects_v2, int) \
  X(int, scene_get_num_active_actors, int, unsigned*) \
  X(int, grb_instancing_apply_transform, int, int) \
  X(int, grb_set_actor_id, int, unsigned long, int, int)

#define TVE_PHYSX_ONLY_4(X) \
  X(int, create_scene, int*, tve::physx4_scene_config*)

#define TVE_PHYSX_ONLY_5(X) \
  X(int, create_scene, int*, tve::physx5_scene_config*) \
  X(int, fetch_results_particle_system, int) \
  X(int, joint_is_broken, int) \
  X(int, joint_revolute_set_angular_limits, int, float, float, float, float, float, float) \
  X(int, particle_system_create_v1, int, int*, unsigned, unsigned, unsigned, float, float) \
  X(int, particle_system_create_v2, int, int*, unsigned, float, float) \
  X(int, particle_system_position_to_vertex_pool, int, int, unsigned) \
  X(int, particle_system_position_from_vertex_pool, int, int, unsigned) \
  X(int, particle_system_position_to_tvc_particle_system, int, int, unsigned) \
  X(int, particle_system_position_from_tvc_particle_system, int, int, unsigned) \
  X(int, particle_system_get_num_active_particles, int, unsigned*) \
  X(int, particle_system_set_num_active_particles, int, unsigned) \
  X(int, particle_system_pbd_set_wind, int, float, float, float) \
  X(int, particle_system_pbd_set_fluid_boundary_density_scale, int, float) \
  X(int, particle_system_pbd_set_fluid_rest_offset, int, float) \
  X(int, particle_system_pbd_set_grid_size_xyz, int, unsigned, unsigned, unsigned) \
  X(int, particle_system_set_solver_iteration_counts, int, unsigned, unsigned) \
  X(int, particle_system_set_particle_flag, int, const char*, bool) \
  X(int, particle_system_set_max_depenetration_velocity, int, float) \
  X(int, particle_system_set_max_velocity, int, float) \
  X(int, particle_system_set_rest_contact_offset, int, float, float) \
  X(int, particle_system_set_particle_contact_offset, int, float) \
  X(int, particle_system_enable_ccd, int, bool) \
  X(int, particle_system_pbd_material_set_viscosity, int, float) \
  X(int, particle_system_pbd_material_set_surface_tension, int, float) \
  X(int, particle_system_pbd_material_set_cohesion, int, float) \
  X(int, particle_system_pbd_material_set_vorticity_confinement, int, float)
// clang-format on

// The functions of each generation, as rows of the lists above.
#define TVE_PHYSX3_FUNCTIONS(X) TVE_PHYSX_ALL(X) TVE_PHYSX_UNTIL_4(X) TVE_PHYSX_ONLY_3(X)
#define TVE_PHYSX4_FUNCTIONS(X) TVE_PHYSX_ALL(X) TVE_PHYSX_UNTIL_4(X) TVE_PHYSX_SINCE_4(X) TVE_PHYSX_ONLY_4(X)
#define TVE_PHYSX5_FUNCTIONS(X) TVE_PHYSX_ALL(X) TVE_PHYSX_SINCE_4(X) TVE_PHYSX_ONLY_5(X)

#define TVE_PHYSX3_DECLARE(result, name, ...) result tve_physx3_##name(__VA_ARGS__);
#define TVE_PHYSX4_DECLARE(result, name, ...) result tve_physx4_##name(__VA_ARGS__);
#define TVE_PHYSX5_DECLARE(result, name, ...) result tve_physx5_##name(__VA_ARGS__);

TVE_PHYSX3_FUNCTIONS(TVE_PHYSX3_DECLARE)
TVE_PHYSX4_FUNCTIONS(TVE_PHYSX4_DECLARE)
TVE_PHYSX5_FUNCTIONS(TVE_PHYSX5_DECLARE)

#undef TVE_PHYSX3_DECLARE
#undef TVE_PHYSX4_DECLARE
#undef TVE_PHYSX5_DECLARE
