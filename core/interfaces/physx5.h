#pragma once

#include "core/interfaces/physx_types.h"
#include "core/runtime/plugin.h"

namespace tve {

/// The outside plug-in "PhysX5" (PLUGIN_TYPE_PHYSICS); physx_types.h says what holds for all three generations. The
/// order of the operations is part of the plug-in ABI.
class PhysX5Plugin : public tvc::Plugin {
 public:
  virtual unsigned get_physx_version() = 0;
  virtual void get_version(int* three_numbers) = 0;
  /// What a script's start and stop call; the engine's loader calls the plug-in base's.
  virtual bool physx_start() = 0;
  virtual bool physx_stop() = 0;
  virtual bool read_physx_info() = 0;
  /// Null without a name.
  virtual const char* physx_info_get_cuda_gpu_name() = 0;
  virtual int physx_info_get_cuda_gpu_num_multiprocessors() = 0;
  virtual int physx_info_get_cuda_gpu_clock_frequency_khz() = 0;
  virtual size_t physx_info_get_cuda_gpu_total_memory_size_kb() = 0;
  virtual int physx_info_get_cuda_driver_version() = 0;
  virtual bool physx_info_get_cuda_gpu_is_dedicated() = 0;
  virtual bool physx_info_get_cuda_gpu_support_arch(const char* architecture) = 0;
  virtual int is_gpu_supported() = 0;
  /// Null without a GPU.
  virtual const char* gpu_get_name() = 0;
  virtual size_t gpu_get_num_multiprocessors() = 0;
  virtual size_t gpu_get_clock_frequency_khz() = 0;
  /// In kilobytes.
  virtual size_t gpu_get_total_memory_size() = 0;
  virtual int gpu_is_dedicated() = 0;
  virtual int gpu_is_arch_sm_supported(const char* architecture) = 0;
  virtual void set_gpu_mem_size_factor(int factor) = 0;
  virtual void set_solver_iteration_counts(int first, int second) = 0;
  virtual void set_max_depenetration_velocity(float velocity) = 0;
  virtual void set_contact_rest_offset(float v1, float v2) = 0;
  virtual int set_simulation_scales(float v1, float v2) = 0;
  virtual int create_scene(const physx5_scene_conf* conf) = 0;
  virtual void unused_26() {}
  virtual void unused_27() {}
  virtual void unused_28() {}
  virtual int set_scene_gravity(int scene, float x, float y, float z) = 0;
  virtual bool run_simulation(int scene, float time_1, float time_2) = 0;
  virtual bool run_simulation_step(int scene, float time_step) = 0;
  virtual bool fetch_results(int scene) = 0;
  virtual int fetch_results_particle_system(int scene) = 0;
  virtual bool check_results(int scene) = 0;
  virtual int create_material(float v1, float v2, float v3) = 0;
  virtual int kill_material(int material) = 0;
  virtual void unused_37() {}
  virtual void unused_38() {}
  virtual int update_material(int material, float v1, float v2, float v3) = 0;
  virtual int joint_create(int actor_0, int actor_1, const tvc::vec4* position_0, const tvc::quat* orientation_0,
                           int type, const tvc::vec4* position_1, const tvc::quat* orientation_1) = 0;
  virtual int joint_kill(int joint) = 0;
  virtual int joint_kill_all() = 0;
  virtual void unused_43() {}
  virtual int joint_set_break_force(int joint, float v1, float v2) = 0;
  virtual int joint_is_broken(int joint) = 0;
  virtual int joint_distance_set_distances(int joint, float v1, float v2) = 0;
  virtual int joint_distance_set_spring(int joint, float v1, float v2) = 0;
  virtual int joint_prismatic_set_limits(int joint, float v1, float v2, float v3) = 0;
  virtual int joint_revolute_set_rotational_limits(int joint, float v1, float v2, float v3) = 0;
  virtual int joint_revolute_set_angular_limits(int joint, float v1, float v2, float v3, float v4, float v5,
                                                float v6) = 0;
  virtual int joint_set_motor_params(int joint, float v1, float v2, bool flag_1, bool flag_2) = 0;
  virtual int joint_spherical_set_limit_cone(int joint, float v1, float v2, float v3) = 0;
  virtual int create_actor_sphere(float v1, float v2, float v3, float v4, float v5, int material) = 0;
  virtual int create_actor_capsule(float v1, float v2, float v3, float v4, float v5, float v6, int material) = 0;
  virtual int create_actor_box(float v1, float v2, float v3, float v4, float v5, float v6, float v7, int material,
                               float extra_1, float extra_2, float extra_3) = 0;
  virtual int create_actor_plane(float v1, float v2, float v3, float v4, int material) = 0;
  virtual void unused_57() {}
  virtual int create_actor_mesh(bool flag, tvc::Mesh* mesh, int material, float v1, float v2, float v3, float v4) = 0;
  virtual int scene_add_actor(int scene, int actor) = 0;
  virtual int scene_remove_actor(int scene, int actor) = 0;
  virtual int kill_actor(int actor) = 0;
  virtual void unused_62() {}
  virtual void unused_63() {}
  virtual void set_actor_transform(int actor, const tvc::vec4* position, const tvc::quat* orientation) = 0;
  virtual void set_actor_position(int actor, const tvc::vec4* position) = 0;
  virtual void get_actor_position(int actor, tvc::vec4* position) = 0;
  virtual void set_actor_orientation(int actor, const tvc::quat* orientation) = 0;
  virtual void get_actor_orientation(int actor, tvc::quat* orientation) = 0;
  virtual void actor_get_transform_matrix(int actor, float* matrix) = 0;
  /// `object` may be null.
  virtual int apply_actor_transform_to_object(int actor, tvc::Object* object) = 0;
  virtual void grb_set_instance_transform(int actor, tvc::Mesh* mesh, size_t instance) = 0;
  /// Fills those that are not null: 16, 3 and 4 floats.
  virtual int actor_get_transform(int actor, float* matrix, float* position, float* orientation) = 0;
  virtual int actor_set_material(int actor, int material) = 0;
  virtual int actor_update_mass(int actor, float mass) = 0;
  virtual int actor_set_stabilization_threshold(int actor, float threshold) = 0;
  virtual int actor_set_sleep_threshold(int actor, float threshold) = 0;
  virtual int actor_get_sleep_threshold(int actor, float* threshold) = 0;
  virtual int actor_is_sleeping(int actor, int* sleeping) = 0;
  virtual int actor_put_to_sleep(int actor) = 0;
  virtual int actor_wake_up(int actor, float value) = 0;
  virtual int actor_set_linear_damping(int actor, float damping) = 0;
  virtual int actor_set_angular_damping(int actor, float damping) = 0;
  virtual int actor_clear_forces(int actor) = 0;
  virtual int actor_set_linear_velocity(int actor, float x, float y, float z) = 0;
  virtual int actor_get_linear_velocity(int actor, float* xyz) = 0;
  virtual int actor_get_linear_speed2(int actor, float* squared_speed) = 0;
  virtual int actor_set_angular_velocity(int actor, float x, float y, float z) = 0;
  virtual int actor_get_angular_velocity(int actor, float* xyz) = 0;
  virtual int actor_get_angular_speed2(int actor, float* squared_speed) = 0;
  virtual int actor_add_force(int actor, float x, float y, float z, int mode) = 0;
  virtual int actor_add_force_at_position(int actor, float x, float y, float z, float at_x, float at_y, float at_z,
                                          int mode) = 0;
  virtual int actor_set_kinematic_target(int actor, float v1, float v2, float v3, float v4, float v5, float v6) = 0;
  virtual int actor_set_kinematic_target_v2(int actor, float v1, float v2, float v3, float v4, float v5, float v6,
                                            float v7) = 0;
  virtual int actor_set_kinematic_target_transform(int actor, const tvc::vec4* position,
                                                   const tvc::quat* orientation) = 0;
  virtual int actor_set_kinematic_state(int actor, bool on) = 0;
  virtual int actor_enable_ccd(int actor, bool on) = 0;
  virtual int actor_set_solver_iterations(int actor, int first, int second) = 0;
  virtual int actor_set_max_depenetration_velocity(int actor, float velocity) = 0;
  virtual int actor_set_gravity_state(int actor, bool on) = 0;
  /// Ties an object, or one instance of a mesh (-1: none), to the actor. `object` may be null.
  virtual void actor_set_3d_object(int actor, tvc::Object* object, int instance) = 0;
  virtual void scene_sync_3d_objects() = 0;
  virtual void scene_sync_3d_objects_v2(int scene) = 0;
  virtual unsigned scene_get_num_active_actors(int scene) = 0;
  virtual void actor_get_contact_info(int actor, int* state, float* xyz) = 0;
  virtual void scene_reset_all_contacts() = 0;
  virtual int particle_system_create_v1(int scene, unsigned count_1, unsigned count_2, unsigned count_3,
                                        unsigned count_4, float v1, float v2) = 0;
  virtual int particle_system_create_v2(int scene, unsigned count, float v1, float v2) = 0;
  virtual void particle_system_set_num_active_particles(int system, unsigned count) = 0;
  virtual unsigned particle_system_get_num_active_particles(int system) = 0;
  virtual void particle_system_position_from_vertex_pool(int system, tvc::VertexPool* pool, unsigned count) = 0;
  virtual void particle_system_position_to_vertex_pool(int system, tvc::VertexPool* pool, unsigned count) = 0;
  virtual void particle_system_position_from_particle_pool(int system, tvc::ParticlePool* pool, unsigned count) = 0;
  virtual void particle_system_position_to_particle_pool(int system, tvc::ParticlePool* pool, unsigned count) = 0;
  virtual void particle_system_pbd_set_wind(int system, float x, float y, float z) = 0;
  virtual void particle_system_pbd_set_fluid_boundary_density_scale(int system, float scale) = 0;
  virtual void particle_system_pbd_set_fluid_rest_offset(int system, float offset) = 0;
  virtual void particle_system_pbd_set_grid_size_xyz(int system, unsigned x, unsigned y, unsigned z) = 0;
  virtual void particle_system_set_solver_iteration_counts(int system, unsigned first, unsigned second) = 0;
  virtual void particle_system_set_particle_flag(int system, const char* flag, bool on) = 0;
  virtual void particle_system_set_max_depenetration_velocity(int system, float velocity) = 0;
  virtual void particle_system_set_max_velocity(int system, float velocity) = 0;
  virtual void particle_system_set_rest_contact_offset(int system, float v1, float v2) = 0;
  virtual void particle_system_set_particle_contact_offset(int system, float offset) = 0;
  virtual void particle_system_enable_ccd(int system, bool on) = 0;
  virtual void unused_125() {}
  virtual void particle_system_pbd_material_set_viscosity(int system, float value) = 0;
  virtual void particle_system_pbd_material_set_surface_tension(int system, float value) = 0;
  virtual void particle_system_pbd_material_set_cohesion(int system, float value) = 0;
  virtual void particle_system_pbd_material_set_vorticity_confinement(int system, float value) = 0;
};

}  // namespace tve
