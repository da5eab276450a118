#pragma once

// The host functions of physx.h under their plain names: `tve_physx4_start` is `tve::PhysX<4>::start`.

#include "engine/host_api/physx.h"

// clang-format off
#define TVE_PHYSX_ALL(X) \
  X(get_plugin) X(load_plugin) X(start) X(stop) X(get_version) X(get_physx_version) X(read_physx_info) \
  X(physx_info_get_cuda_gpu_name) X(physx_info_get_cuda_gpu_num_multiprocessors) \
  X(physx_info_get_cuda_gpu_clock_frequency_khz) X(physx_info_get_cuda_gpu_total_memory_size_kb) \
  X(physx_info_get_cuda_gpu_is_dedicated) X(physx_info_get_cuda_gpu_support_arch) X(is_gpu_supported) \
  X(gpu_is_dedicated) X(gpu_is_arch_sm_supported) X(gpu_get_name) X(gpu_get_num_multiprocessors) \
  X(gpu_get_clock_frequency_khz) X(gpu_get_total_memory_size_mb) X(set_gpu_mem_size_factor) \
  X(set_solver_iteration_counts) X(set_max_depenetration_velocity) X(set_contact_rest_offset) \
  X(set_simulation_scales) X(create_scene) X(set_scene_gravity) X(run_simulation) X(run_simulation_step) \
  X(fetch_results) X(check_results) X(scene_sync_3d_objects) X(scene_reset_all_contacts) X(scene_add_actor) \
  X(scene_remove_actor) X(create_material) X(update_material) X(kill_material) X(create_actor_plane) \
  X(create_actor_sphere) X(create_actor_capsule) X(create_actor_box) X(create_actor_mesh) X(create_actor_plane_v2) \
  X(create_actor_sphere_v2) X(create_actor_capsule_v2) X(create_actor_box_v2) X(create_actor_mesh_v2) X(kill_actor) \
  X(set_actor_position) X(set_actor_orientation) X(set_actor_euler_angles) X(set_actor_transform) \
  X(get_actor_position) X(get_actor_orientation) X(actor_get_transform) X(apply_actor_transform) \
  X(apply_actor_transform_v2) X(apply_actor_transform_v3) X(apply_actor_transform_with_scale) X(actor_set_3d_object) \
  X(actor_set_kinematic_target) X(actor_set_kinematic_target_v2) X(actor_set_kinematic_target_transform) \
  X(actor_get_contact_info) X(actor_set_material) X(actor_update_mass) X(actor_set_linear_damping) \
  X(actor_set_angular_damping) X(actor_set_stabilization_threshold) X(actor_set_kinematic_state) X(actor_enable_ccd) \
  X(actor_set_solver_iterations) X(actor_set_max_depenetration_velocity) X(actor_set_gravity_state) \
  X(actor_set_sleep_threshold) X(actor_get_sleep_threshold) X(actor_is_sleeping) X(actor_put_to_sleep) \
  X(actor_wake_up) X(actor_set_linear_velocity) X(actor_get_linear_velocity) X(actor_get_linear_speed2) \
  X(actor_set_angular_velocity) X(actor_get_angular_velocity) X(actor_get_angular_speed2) X(actor_add_force) \
  X(actor_add_force_at_position) X(actor_clear_forces) X(joint_create) X(joint_kill) X(joint_kill_all) \
  X(joint_set_break_force) X(joint_distance_set_distances) X(joint_distance_set_spring) \
  X(joint_prismatic_set_limits) X(joint_revolute_set_rotational_limits) X(joint_set_motor_params) \
  X(joint_spherical_set_limit_cone) X(joint_revolute_set_angular_limits) X(grb_alloc_actors) X(grb_get_actors_array) \
  X(grb_free_actors) X(grb_set_actor_id) X(grb_set_actor_render_state) X(grb_render_all_actors) \
  X(grb_render_all_actors_instancing)

#define TVE_PHYSX_ONLY_3(X) \
  X(pvd_connect) X(pvd_disconnect) X(cloth_create_from_mesh) X(cloth_update_mesh_vertex_data) \
  X(cloth_update_particles_from_mesh_particles) X(cloth_is_running_on_gpu) X(cloth_set_gpu_state) \
  X(cloth_set_external_acceleration) X(cloth_set_damping_coefficient) X(cloth_set_friction_coefficient) \
  X(cloth_set_drag_coefficient) X(cloth_set_solver_frequency) X(cloth_set_solver_type) X(cloth_set_stiffness) \
  X(cloth_add_collision_plane) X(cloth_set_collision_sphere) X(particle_system_create) \
  X(particle_system_create_fluid) X(particle_system_position_to_vertex_pool) \
  X(particle_system_position_from_vertex_pool) X(particle_system_to_TVC_ps) X(particle_system_from_TVC_ps) \
  X(particle_system_set_gpu_state)

#define TVE_PHYSX_SINCE_4(X) \
  X(create_scene_set_solver_type) X(scene_sync_3d_objects_v2) X(scene_get_num_active_actors) \
  X(grb_instancing_apply_transform)

#define TVE_PHYSX_ONLY_5(X) \
  X(fetch_results_particle_system) X(joint_is_broken) X(particle_system_create_v1) X(particle_system_create_v2) \
  X(particle_system_position_to_vertex_pool) X(particle_system_position_from_vertex_pool) \
  X(particle_system_position_to_tvc_particle_system) X(particle_system_position_from_tvc_particle_system) \
  X(particle_system_get_num_active_particles) X(particle_system_set_num_active_particles) \
  X(particle_system_pbd_set_wind) X(particle_system_pbd_set_fluid_boundary_density_scale) \
  X(particle_system_pbd_set_fluid_rest_offset) X(particle_system_pbd_set_grid_size_xyz) \
  X(particle_system_set_solver_iteration_counts) X(particle_system_set_particle_flag) \
  X(particle_system_set_max_depenetration_velocity) X(particle_system_set_max_velocity) \
  X(particle_system_set_rest_contact_offset) X(particle_system_set_particle_contact_offset) \
  X(particle_system_enable_ccd) X(particle_system_pbd_material_set_viscosity) \
  X(particle_system_pbd_material_set_surface_tension) X(particle_system_pbd_material_set_cohesion) \
  X(particle_system_pbd_material_set_vorticity_confinement)

#define TVE_PHYSX3(name) inline constexpr auto tve_physx3_##name = &tve::PhysX<3>::name;
#define TVE_PHYSX4(name) inline constexpr auto tve_physx4_##name = &tve::PhysX<4>::name;
#define TVE_PHYSX5(name) inline constexpr auto tve_physx5_##name = &tve::PhysX<5>::name;

TVE_PHYSX_ALL(TVE_PHYSX3) TVE_PHYSX_ONLY_3(TVE_PHYSX3)
TVE_PHYSX_ALL(TVE_PHYSX4) TVE_PHYSX_SINCE_4(TVE_PHYSX4)
TVE_PHYSX_ALL(TVE_PHYSX5) TVE_PHYSX_SINCE_4(TVE_PHYSX5) TVE_PHYSX_ONLY_5(TVE_PHYSX5)
    // clang-format on
