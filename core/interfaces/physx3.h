#pragma once

#include "core/interfaces/physx_types.h"
#include "core/runtime/plugin.h"

namespace tve {

/// The outside plug-in "PhysX3" (PLUGIN_TYPE_PHYSICS); physx_types.h says what holds for all three generations. The
/// order of the operations is part of the plug-in ABI.
class PhysX3Plugin : public tvc::Plugin {
 public:
  virtual bool read_physx_info() = 0;
  /// Null without a name.
  virtual const char* physx_info_get_cuda_gpu_name() = 0;
  virtual int physx_info_get_cuda_gpu_num_multiprocessors() = 0;
  virtual int physx_info_get_cuda_gpu_clock_frequency_khz() = 0;
  virtual size_t physx_info_get_cuda_gpu_total_memory_size_kb() = 0;
  virtual void unused_6() {}
  virtual bool physx_info_get_cuda_gpu_is_dedicated() = 0;
  virtual bool physx_info_get_cuda_gpu_support_arch(const char* architecture) = 0;
  virtual void get_version(int* three_numbers) = 0;
  virtual void set_opengl_context(void* context) = 0;
  virtual int set_simulation_scales(float v1, float v2, float v3) = 0;
  virtual void set_gpu_mem_size_factor(int factor) = 0;
  virtual void set_solver_iteration_counts(int first, int second) = 0;
  virtual void set_max_depenetration_velocity(float velocity) = 0;
  virtual void set_contact_rest_offset(float v1, float v2) = 0;
  virtual int create_scene(const physx3_scene_conf* conf) = 0;
  virtual void unused_17() {}
  virtual void unused_18() {}
  virtual void unused_19() {}
  virtual int set_scene_gravity(int scene, float x, float y, float z) = 0;
  virtual bool run_simulation(int scene, float time_1, float time_2) = 0;
  virtual bool run_simulation_step(int scene, float time_step) = 0;
  virtual bool fetch_results(int scene) = 0;
  virtual bool check_results(int scene) = 0;
  /// Ties an object, or one instance of a mesh (-1: none), to the actor. `object` may be null.
  virtual void actor_set_3d_object(int actor, tvc::Object* object, int instance) = 0;
  virtual void scene_sync_3d_objects() = 0;
  virtual void actor_get_contact_info(int actor, int* state, float* xyz) = 0;
  virtual void scene_reset_all_contacts() = 0;
  virtual int create_material(float v1, float v2, float v3) = 0;
  virtual int kill_material(int material) = 0;
  virtual void unused_31() {}
  virtual void unused_32() {}
  virtual int update_material(int material, float v1, float v2, float v3) = 0;
  virtual int scene_add_actor(int scene, int actor) = 0;
  virtual int scene_remove_actor(int scene, int actor) = 0;
  virtual int kill_actor(int actor) = 0;
  virtual void unused_37() {}
  virtual void unused_38() {}
  virtual int create_actor_plane(float v1, float v2, float v3, float v4, int material) = 0;
  virtual int create_actor_sphere(float v1, float v2, float v3, float v4, float v5, int material) = 0;
  virtual int create_actor_capsule(float v1, float v2, float v3, float v4, float v5, float v6, int material) = 0;
  virtual int create_actor_box(float v1, float v2, float v3, float v4, float v5, float v6, float v7, int material,
                               float extra_1, float extra_2, float extra_3) = 0;
  virtual void unused_43() {}
  virtual int create_actor_mesh(bool flag, tvc::Mesh* mesh, int material, float v1, float v2, float v3, float v4) = 0;
  virtual void set_actor_transform(int actor, const tvc::vec4* position, const tvc::quat* orientation) = 0;
  virtual void set_actor_position(int actor, const tvc::vec4* position) = 0;
  virtual void set_actor_orientation(int actor, const tvc::quat* orientation) = 0;
  virtual void get_actor_position(int actor, tvc::vec4* position) = 0;
  virtual void get_actor_orientation(int actor, tvc::quat* orientation) = 0;
  virtual void actor_get_transform_matrix(int actor, float* matrix) = 0;
  /// `object` may be null.
  virtual int apply_actor_transform_to_object(int actor, tvc::Object* object) = 0;
  /// Fills those that are not null: 16, 3 and 4 floats.
  virtual int actor_get_transform(int actor, float* matrix, float* position, float* orientation) = 0;
  virtual void grb_set_instance_transform(int actor, tvc::Mesh* mesh, size_t instance) = 0;
  virtual int actor_set_stabilization_threshold(int actor, float threshold) = 0;
  virtual int actor_set_sleep_threshold(int actor, float threshold) = 0;
  virtual int actor_get_sleep_threshold(int actor, float* threshold) = 0;
  virtual int actor_is_sleeping(int actor, int* sleeping) = 0;
  virtual int actor_put_to_sleep(int actor) = 0;
  virtual int actor_wake_up(int actor, float value) = 0;
  virtual int actor_set_linear_damping(int actor, float damping) = 0;
  virtual int actor_set_angular_damping(int actor, float damping) = 0;
  virtual int actor_set_material(int actor, int material) = 0;
  virtual int actor_update_mass(int actor, float mass) = 0;
  virtual int actor_clear_forces(int actor) = 0;
  virtual int actor_set_linear_velocity(int actor, float x, float y, float z) = 0;
  virtual int actor_get_linear_velocity(int actor, float* xyz) = 0;
  virtual int actor_get_linear_speed2(int actor, float* squared_speed) = 0;
  virtual int actor_set_angular_velocity(int actor, float x, float y, float z) = 0;
  virtual int actor_get_angular_velocity(int actor, float* xyz) = 0;
  virtual int actor_get_angular_speed2(int actor, float* squared_speed) = 0;
  virtual int actor_set_kinematic_state(int actor, bool on) = 0;
  virtual int actor_enable_ccd(int actor, bool on) = 0;
  virtual int actor_set_solver_iterations(int actor, int first, int second) = 0;
  virtual int actor_set_max_depenetration_velocity(int actor, float velocity) = 0;
  virtual int actor_set_gravity_state(int actor, bool on) = 0;
  virtual int actor_set_kinematic_target(int actor, float v1, float v2, float v3, float v4, float v5, float v6) = 0;
  virtual int actor_set_kinematic_target_v2(int actor, float v1, float v2, float v3, float v4, float v5, float v6,
                                            float v7) = 0;
  virtual int actor_set_kinematic_target_transform(int actor, const tvc::vec4* position,
                                                   const tvc::quat* orientation) = 0;
  virtual int actor_add_force(int actor, float x, float y, float z, int mode) = 0;
  virtual int actor_add_force_at_position(int actor, float x, float y, float z, float at_x, float at_y, float at_z,
                                          int mode) = 0;
  virtual bool pvd_connect(const char* host, int port) = 0;
  virtual int pvd_disconnect() = 0;
  virtual int cloth_create_from_mesh(bool flag, int scene, tvc::Mesh* mesh, const tvc::vec4* position,
                                     const tvc::quat* orientation, const tvc::vec4* vector) = 0;
  virtual bool cloth_is_running_on_gpu(int cloth) = 0;
  virtual void cloth_set_gpu_state(int cloth, bool on) = 0;
  virtual int cloth_update_mesh_vertex_data(int cloth, tvc::Mesh* mesh, bool flag_1, bool flag_2) = 0;
  virtual int cloth_update_particles_from_mesh_particles(int cloth, tvc::Mesh* mesh) = 0;
  virtual void cloth_set_external_acceleration(int cloth, const float* xyz) = 0;
  virtual void cloth_set_damping_coefficient(int cloth, float coefficient) = 0;
  virtual void cloth_set_friction_coefficient(int cloth, float coefficient) = 0;
  virtual void cloth_set_drag_coefficient(int cloth, float coefficient) = 0;
  virtual void unused_92() {}
  virtual void cloth_set_solver_frequency(int cloth, float frequency) = 0;
  virtual void cloth_set_solver_type(int cloth, int type) = 0;
  virtual void cloth_set_stiffness(int cloth, float stiffness) = 0;
  virtual void cloth_add_collision_plane(int cloth, const tvc::vec4* plane) = 0;
  virtual void cloth_set_collision_sphere(int cloth, const tvc::vec4* sphere, int count) = 0;
  virtual int is_gpu_supported() = 0;
  /// Null without a GPU.
  virtual const char* gpu_get_name() = 0;
  virtual size_t gpu_get_num_multiprocessors() = 0;
  virtual size_t gpu_get_clock_frequency_khz() = 0;
  /// In kilobytes.
  virtual size_t gpu_get_total_memory_size() = 0;
  virtual int gpu_is_dedicated() = 0;
  virtual int gpu_is_arch_sm_supported(const char* architecture) = 0;
  virtual unsigned get_physx_version() = 0;
  virtual int particle_system_create(int scene, size_t count, bool flag_1, bool flag_2) = 0;
  virtual void unused_107() {}
  virtual int particle_system_create_fluid(int scene, size_t count, bool flag_1, bool flag_2, float v1, float v2,
                                           float v3, float v4, float v5, float v6, float v7) = 0;
  virtual int particle_system_position_to_vertex_pool(int system, tvc::VertexPool* pool) = 0;
  virtual int particle_system_position_from_vertex_pool(int system, tvc::VertexPool* pool) = 0;
  virtual int particle_system_from_particle_pool(int system, tvc::ParticlePool* pool) = 0;
  virtual int particle_system_to_particle_pool(int system, tvc::ParticlePool* pool) = 0;
  virtual void particle_system_set_gpu_state(int system, bool on) = 0;
  virtual int joint_create(int actor_0, int actor_1, const tvc::vec4* position_0, const tvc::quat* orientation_0,
                           int type, const tvc::vec4* position_1, const tvc::quat* orientation_1) = 0;
  virtual int joint_kill(int joint) = 0;
  virtual int joint_kill_all() = 0;
  virtual void unused_117() {}
  virtual int joint_set_break_force(int joint, float v1, float v2) = 0;
  virtual int joint_distance_set_distances(int joint, float v1, float v2) = 0;
  virtual int joint_distance_set_spring(int joint, float v1, float v2) = 0;
  virtual int joint_prismatic_set_limits(int joint, float v1, float v2, float v3) = 0;
  virtual int joint_revolute_set_rotational_limits(int joint, float v1, float v2, float v3) = 0;
  virtual int joint_revolute_set_angular_limits(int joint, float v1, float v2, float v3, float v4, float v5, float v6,
                                                float v7) = 0;
  virtual int joint_set_motor_params(int joint, float v1, float v2, bool flag_1, bool flag_2) = 0;
  virtual int joint_spherical_set_limit_cone(int joint, float v1, float v2, float v3) = 0;
};

}  // namespace tve
