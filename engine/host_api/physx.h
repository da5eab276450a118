#pragma once

// Rigid bodies, joints, cloth and particles through the outside plug-ins "PhysX3", "PhysX4" and "PhysX5". The three
// families of host functions are the members of one template; physx_names.h gives them their plain names.

#include <tuple>
#include <vector>

#include "core/interfaces/physx3.h"
#include "core/interfaces/physx4.h"
#include "core/interfaces/physx5.h"
#include "engine/host_api/bridge.h"

namespace tve {

/// What a caller asks of a new scene. The meaning of the flags and of `float_param` is the plug-in's.
struct physx_scene_config {
  float float_param = 2;
  bool flag_1 = false;
  bool flag_3 = false;
  bool flag_4 = true;
  bool gpu_flag = false;
  PhysXBroadphase broadphase_type = kBroadphaseSap;
  tvc::vec3 bounds_min{-1000, 0, -1000};
  tvc::vec3 bounds_max{1000, 1000, 1000};
};

struct PhysXGrbActor {
  int actor_id = 0;
  int render_state = 0;
};

struct sPhysX_GRB_Actor_Array {
  int id;
  std::vector<PhysXGrbActor> actors;
};

/// `Generation` is 3, 4 or 5. Values called v1, v2 ... go to the plug-in as they are, and mean what it says. Objects
/// are those of the calling script's window.
template <int Generation>
class PhysX {
  template <typename... Three>
  using Own = std::tuple_element_t<Generation - 3, std::tuple<Three...>>;
  using Plugin = Own<PhysX3Plugin, PhysX4Plugin, PhysX5Plugin>;
  using SceneConf = Own<physx3_scene_conf, physx4_scene_conf, physx5_scene_conf>;
  static constexpr PluginKind kKind = Generation == 3   ? PluginKind::kPhysX3
                                      : Generation == 4 ? PluginKind::kPhysX4
                                                        : PluginKind::kPhysX5;
  using Loading = Bridge<Plugin, kKind, Access::kLoad>;
  using Loaded = Bridge<Plugin, kKind, Access::kIfLoaded>;

 public:
  // --- The plug-in. These load it.

  /// The plug-in; null when it is absent.
  static tvc::Plugin* get_plugin();

  /// Whether the plug-in can be loaded.
  static int load_plugin();

  /// Starts the physics engine.
  static int start();

  /// Stops it; this one does not load the plug-in.
  static int stop();

  /// Gets the plug-in's version as three numbers, or that of PhysX as one.
  static int get_version(int* three_numbers);
  static int get_physx_version(unsigned* version);

  /// Has the plug-in read the facts that the next functions give.
  static int read_physx_info();

  /// Gets a fact about the CUDA GPU that PhysX uses. A name takes 128 bytes.
  static int physx_info_get_cuda_gpu_name(char* name);
  static int physx_info_get_cuda_gpu_num_multiprocessors(int* count);
  static int physx_info_get_cuda_gpu_clock_frequency_khz(int* kilohertz);
  static int physx_info_get_cuda_gpu_total_memory_size_kb(int* kilobytes);
  static int physx_info_get_cuda_gpu_is_dedicated(int* dedicated);
  static int physx_info_get_cuda_gpu_support_arch(const char* architecture, int* supported);

  /// The same facts as the running engine sees them. Without a GPU the name is "CPU".
  static int is_gpu_supported();
  static int gpu_is_dedicated();
  static int gpu_is_arch_sm_supported(const char* architecture);
  static int gpu_get_name(char* name);
  static int gpu_get_num_multiprocessors(size_t* count);
  static int gpu_get_clock_frequency_khz(size_t* kilohertz);
  static int gpu_get_total_memory_size_mb(size_t* megabytes);

  /// Changes a setting for all scenes.
  static int set_gpu_mem_size_factor(int factor);
  static int set_solver_iteration_counts(int first, int second);
  static int set_max_depenetration_velocity(float velocity);
  static int set_contact_rest_offset(float v1, float v2);

  /// Sets the scales of the simulation; only PhysX 3 uses the third.
  static int set_simulation_scales(float v1, float v2, float v3);

  // --- Scenes and materials. From here on, functions return 0 until the plug-in has been loaded.

  /// Chooses solver 0 or 1 for the scenes made from now on. It needs no plug-in.
  static int create_scene_set_solver_type(int type) requires(Generation >= 4);

  /// Creates a scene, whose id is above 0 on success. Its gravity is (0, -10, 0), whatever the record says.
  static int create_scene(int* scene, const physx_scene_config* config);

  /// Sets a scene's gravity.
  static int set_scene_gravity(int scene, float x, float y, float z);

  /// Advances a scene.
  static int run_simulation(int scene, float time_1, float time_2);
  static int run_simulation_step(int scene, float time_step);

  /// Takes the results of a step, or asks whether they are ready.
  static int fetch_results(int scene);
  static int check_results(int scene);
  static int fetch_results_particle_system(int scene) requires(Generation == 5);

  /// Moves the objects that are tied to actors: those of all scenes, or in the second form those of one.
  static int scene_sync_3d_objects(int scene);
  static int scene_sync_3d_objects_v2(int scene) requires(Generation >= 4);

  /// Forgets the contacts of all scenes.
  static int scene_reset_all_contacts(int scene);

  /// Counts the actors that moved.
  static int scene_get_num_active_actors(int scene, unsigned* count) requires(Generation >= 4);

  /// Puts an actor into a scene, or takes it out.
  static int scene_add_actor(int scene, int actor);
  static int scene_remove_actor(int scene, int actor);

  /// Connects to a visual debugger, or disconnects.
  static int pvd_connect(const char* host, int port) requires(Generation == 3);
  static int pvd_disconnect() requires(Generation == 3);

  /// Creates, changes or frees a material.
  static int create_material(int* material, float v1, float v2, float v3);
  static int update_material(int material, float v1, float v2, float v3);
  static int kill_material(int material);

  // --- Actors

  /// Creates an actor in a scene. The id is written only on success.
  static int create_actor_plane(int scene, int* actor, float v1, float v2, float v3, float v4, int material);
  static int create_actor_sphere(int scene, int* actor, float v1, float v2, float v3, float v4, float v5, int material);
  static int create_actor_capsule(int scene, int* actor, float v1, float v2, float v3, float v4, float v5, float v6,
                                  int material);
  static int create_actor_box(int scene, int* actor, float v1, float v2, float v3, float v4, float v5, float v6,
                              float v7, int material, float extra_1, float extra_2, float extra_3);
  static int create_actor_mesh(int scene, int* actor, int mesh, int flag, float v1, float v2, float v3, float v4,
                               int material);

  /// Creates an actor outside any scene.
  static int create_actor_plane_v2(int* actor, float v1, float v2, float v3, float v4, int material);
  static int create_actor_sphere_v2(int* actor, float v1, float v2, float v3, float v4, float v5, int material);
  static int create_actor_capsule_v2(int* actor, float v1, float v2, float v3, float v4, float v5, float v6,
                                     int material);
  static int create_actor_box_v2(int* actor, float v1, float v2, float v3, float v4, float v5, float v6, float v7,
                                 int material, float extra_1, float extra_2, float extra_3);
  static int create_actor_mesh_v2(int* actor, int mesh, int flag, float v1, float v2, float v3, float v4, int material);

  /// Frees an actor.
  static int kill_actor(int actor);

  /// Places or turns an actor. Angles are in degrees, about X, Y and Z.
  static int set_actor_position(int actor, float x, float y, float z);
  static int set_actor_orientation(int actor, float x, float y, float z, float w);
  static int set_actor_euler_angles(int actor, float x, float y, float z);
  static int set_actor_transform(int actor, float x, float y, float z, float qx, float qy, float qz, float qw);

  /// Gets an actor's position or orientation.
  static int get_actor_position(int actor, float* x, float* y, float* z);
  static int get_actor_orientation(int actor, float* x, float* y, float* z, float* w);

  /// Gets an actor's matrix (16 floats), position (3) and orientation (4), each unless its pointer is null.
  static int actor_get_transform(int actor, float* matrix, float* position, float* orientation);

  /// Moves an object to where an actor is.
  static int apply_actor_transform(int actor, int object);
  static int apply_actor_transform_v2(int actor, int object);
  static int apply_actor_transform_v3(int actor, int object);

  /// Moves an object to where an actor is, scaling both the object and its position.
  static int apply_actor_transform_with_scale(int actor, int object, float x, float y, float z);

  /// Ties an object, or one instance of a mesh (-1 for none), to an actor, for `scene_sync_3d_objects`.
  static int actor_set_3d_object(int actor, int object, int instance);

  /// Sets where a kinematic actor is to go.
  static int actor_set_kinematic_target(int actor, float v1, float v2, float v3, float v4, float v5, float v6);
  static int actor_set_kinematic_target_v2(int actor, float v1, float v2, float v3, float v4, float v5, float v6,
                                           float v7);
  static int actor_set_kinematic_target_transform(int object, int actor);

  /// Gets an actor's contact state and a contact vector.
  static int actor_get_contact_info(int actor, int* state, float* xyz);

  /// Changes a property of an actor.
  static int actor_set_material(int actor, int material);
  static int actor_update_mass(int actor, float mass);
  static int actor_set_linear_damping(int actor, float damping);
  static int actor_set_angular_damping(int actor, float damping);
  static int actor_set_stabilization_threshold(int actor, float threshold);
  static int actor_set_kinematic_state(int actor, bool on);
  static int actor_enable_ccd(int actor, bool on);
  static int actor_set_solver_iterations(int actor, int first, int second);
  static int actor_set_max_depenetration_velocity(int actor, float velocity);
  static int actor_set_gravity_state(int actor, bool on);

  /// Controls or asks whether an actor sleeps.
  static int actor_set_sleep_threshold(int actor, float threshold);
  static int actor_get_sleep_threshold(int actor, float* threshold);
  static int actor_is_sleeping(int actor, int* sleeping);
  static int actor_put_to_sleep(int actor);
  static int actor_wake_up(int actor, float value);

  /// Sets or gets an actor's velocity.
  static int actor_set_linear_velocity(int actor, float x, float y, float z);
  static int actor_get_linear_velocity(int actor, float* xyz);
  static int actor_get_linear_speed2(int actor, float* squared_speed);
  static int actor_set_angular_velocity(int actor, float x, float y, float z);
  static int actor_get_angular_velocity(int actor, float* xyz);
  static int actor_get_angular_speed2(int actor, float* squared_speed);

  /// Pushes an actor, or stops pushing it.
  static int actor_add_force(int actor, float x, float y, float z, int mode);
  static int actor_add_force_at_position(int actor, float x, float y, float z, float at_x, float at_y, float at_z,
                                         int mode);
  static int actor_clear_forces(int actor);

  // --- Joints

  /// Joins two actors, each at a position and three angles in its own frame.
  static int joint_create(int unused, int* joint, int actor_0, int actor_1, const float* position_0,
                          const float* angles_0, int type, const float* position_1, const float* angles_1);

  /// Frees one joint, or all.
  static int joint_kill(int joint);
  static int joint_kill_all();

  /// Whether a joint has broken.
  static int joint_is_broken(int joint) requires(Generation == 5);

  /// Changes a property of a joint.
  static int joint_set_break_force(int joint, float v1, float v2);
  static int joint_distance_set_distances(int joint, float v1, float v2);
  static int joint_distance_set_spring(int joint, float v1, float v2);
  static int joint_prismatic_set_limits(int joint, float v1, float v2, float v3);
  static int joint_revolute_set_rotational_limits(int joint, float v1, float v2, float v3);
  static int joint_set_motor_params(int joint, float v1, float v2, bool flag_1, bool flag_2);
  static int joint_spherical_set_limit_cone(int joint, float v1, float v2, float v3);

  /// Sets the limits of a hinge; PhysX 5 does not use the seventh value.
  static int joint_revolute_set_angular_limits(int joint, float v1, float v2, float v3, float v4, float v5, float v6,
                                               float v7);

  // --- Cloth

  /// Creates a cloth from a mesh.
  static int cloth_create_from_mesh(int window, int scene, int mesh, int* cloth, int flag, const float* position,
                                    const float* angles, const float* vector) requires(Generation == 3);

  /// Copies a cloth's vertices into a mesh, or a mesh's particles into a cloth.
  static int cloth_update_mesh_vertex_data(int window, int cloth, int mesh, bool flag_1,
                                           bool flag_2) requires(Generation == 3);
  static int cloth_update_particles_from_mesh_particles(int window, int cloth, int mesh) requires(Generation == 3);

  /// Gets or sets whether a cloth is simulated on the GPU.
  static int cloth_is_running_on_gpu(int cloth, int* on) requires(Generation == 3);
  static int cloth_set_gpu_state(int cloth, bool on) requires(Generation == 3);

  /// Changes a property of a cloth.
  static int cloth_set_external_acceleration(int cloth, const float* xyz) requires(Generation == 3);
  static int cloth_set_damping_coefficient(int cloth, float coefficient) requires(Generation == 3);
  static int cloth_set_friction_coefficient(int cloth, float coefficient) requires(Generation == 3);
  static int cloth_set_drag_coefficient(int cloth, float coefficient) requires(Generation == 3);
  static int cloth_set_solver_frequency(int cloth, float frequency) requires(Generation == 3);
  static int cloth_set_solver_type(int cloth, int type) requires(Generation == 3);
  static int cloth_set_stiffness(int cloth, float stiffness) requires(Generation == 3);

  /// Gives a cloth something to collide with, described by four floats.
  static int cloth_add_collision_plane(int cloth, const float* plane) requires(Generation == 3);
  static int cloth_set_collision_sphere(int cloth, const float* sphere) requires(Generation == 3);

  // --- Particle systems

  /// Creates a particle system.
  static int particle_system_create(int scene, int* system, size_t count, bool flag_1,
                                    bool flag_2) requires(Generation == 3);
  static int particle_system_create_fluid(int scene, int* system, size_t count, float v1, float v2, float v3,
                                          bool flag_1, bool flag_2, float v4, float v5, float v6,
                                          float v7) requires(Generation == 3);
  static int particle_system_create_v1(int scene, int* system, unsigned count_1, unsigned count_2, unsigned count_3,
                                       float v1, float v2) requires(Generation == 5);
  static int particle_system_create_v2(int scene, int* system, unsigned count, float v1,
                                       float v2) requires(Generation == 5);

  /// Copies particle positions to or from a vertex pool. Only PhysX 5 uses the count.
  static int particle_system_position_to_vertex_pool(int system, int vertex_pool,
                                                     unsigned count) requires(Generation != 4);
  static int particle_system_position_from_vertex_pool(int system, int vertex_pool,
                                                       unsigned count) requires(Generation != 4);

  /// Copies particles to or from one of the engine's particle systems.
  static int particle_system_to_TVC_ps(int system, int engine_system) requires(Generation == 3);
  static int particle_system_from_TVC_ps(int system, int engine_system) requires(Generation == 3);
  static int particle_system_position_to_tvc_particle_system(int system, int engine_system,
                                                             unsigned count) requires(Generation == 5);
  static int particle_system_position_from_tvc_particle_system(int system, int engine_system,
                                                               unsigned count) requires(Generation == 5);

  /// Gets or sets how many particles are simulated.
  static int particle_system_get_num_active_particles(int system, unsigned* count) requires(Generation == 5);
  static int particle_system_set_num_active_particles(int system, unsigned count) requires(Generation == 5);

  /// Changes a property of a particle system.
  static int particle_system_set_gpu_state(int system, bool on) requires(Generation == 3);
  static int particle_system_pbd_set_wind(int system, float x, float y, float z) requires(Generation == 5);
  static int particle_system_pbd_set_fluid_boundary_density_scale(int system, float scale) requires(Generation == 5);
  static int particle_system_pbd_set_fluid_rest_offset(int system, float offset) requires(Generation == 5);
  static int particle_system_pbd_set_grid_size_xyz(int system, unsigned x, unsigned y,
                                                   unsigned z) requires(Generation == 5);
  static int particle_system_set_solver_iteration_counts(int system, unsigned first,
                                                         unsigned second) requires(Generation == 5);
  static int particle_system_set_particle_flag(int system, const char* flag, bool on) requires(Generation == 5);
  static int particle_system_set_max_depenetration_velocity(int system, float velocity) requires(Generation == 5);
  static int particle_system_set_max_velocity(int system, float velocity) requires(Generation == 5);
  static int particle_system_set_rest_contact_offset(int system, float v1, float v2) requires(Generation == 5);
  static int particle_system_set_particle_contact_offset(int system, float offset) requires(Generation == 5);
  static int particle_system_enable_ccd(int system, bool on) requires(Generation == 5);
  static int particle_system_pbd_material_set_viscosity(int system, float value) requires(Generation == 5);
  static int particle_system_pbd_material_set_surface_tension(int system, float value) requires(Generation == 5);
  static int particle_system_pbd_material_set_cohesion(int system, float value) requires(Generation == 5);
  static int particle_system_pbd_material_set_vorticity_confinement(int system, float value) requires(Generation == 5);

  // --- Arrays of actors that are drawn with one object. All generations share the arrays, which last until the
  // demo ends; only drawing needs the plug-in.

  /// Creates an array of empty, switched-off entries and returns its id; 0 when the count is too large.
  static int grb_alloc_actors(size_t count);

  /// Null for an unknown id.
  static sPhysX_GRB_Actor_Array* grb_get_actors_array(int array);

  /// Frees an array.
  static int grb_free_actors(int array);

  /// Puts an actor into an entry. With an object, PhysX 4 and 5 also tie the actor to instance `index` of that object.
  static int grb_set_actor_id(int array, size_t index, int actor, int object);

  /// Switches an entry on or off.
  static int grb_set_actor_render_state(int array, size_t index, int state);

  /// Draws an object, with the bound GPU program, at each actor that is switched on.
  static int grb_render_all_actors(int array, int object);

  /// Makes the actors that are switched on a mesh's first instances, and the only ones that it draws.
  static int grb_instancing_apply_transform(int array, int mesh) requires(Generation >= 4);

  /// Makes the actors that are switched on a mesh's first instances, and the only ones that it draws, and draws it.
  static int grb_render_all_actors_instancing(int array, int mesh);
};

}  // namespace tve
