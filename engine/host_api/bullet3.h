#pragma once

// 3D rigid bodies through the outside plug-in "Bullet3". Starting it, asking its version and creating a scene load it;
// the other functions return 0 until then. Options and values v1, v2 ... mean what the plug-in says.

#include <cstddef>

namespace tvc {
class Plugin;
}

/// The plug-in, loaded if need be; null when it is absent.
tvc::Plugin* tve_bullet3_get_plugin();

/// Whether the plug-in can be loaded.
int tve_bullet3_load_plugin();

/// Loads and starts the plug-in, or stops it.
int tve_bullet3_start();
int tve_bullet3_stop();

/// The plug-in's version.
int tve_bullet3_get_api_version();

/// Creates a scene whose gravity is (0, -9.81, 0). The second form sweeps and prunes between two corners.
int tve_bullet3_scene_init(int* scene);
int tve_bullet3_scene_init_sap(int* scene, const float* min, const float* max);

/// Frees a scene, an actor or a material.
int tve_bullet3_scene_terminate(int scene);
int tve_bullet3_actor_kill(int actor);
int tve_bullet3_material_kill(int material);

/// Changes or advances a scene.
int tve_bullet3_scene_set_gravity(int scene, float x, float y, float z);
int tve_bullet3_scene_set_solver_num_iterations(int scene, int count);
int tve_bullet3_scene_step_simulation(int scene, float time_step, int max_sub_steps, float fixed_time_step);

/// Puts an actor into a scene, or takes it out.
int tve_bullet3_scene_add_actor(int scene, int actor);
int tve_bullet3_scene_remove_actor(int scene, int actor);

/// Counts a scene's collision objects, or gets or sets the number that a script gave one.
int tve_bullet3_scene_get_num_collision_objects(int scene, int* count);
int tve_bullet3_scene_get_collision_object_user_index(int scene, int index, int* user_index);
int tve_bullet3_actor_set_user_index(int actor, int index);

/// Moves an object to where an actor is.
int tve_bullet3_scene_sync_object_transform(int scene, int actor, int object);
int tve_bullet3_actor_apply_transform(int actor, int object);

/// Ties an object, or one instance of a mesh (-1 for none), to an actor.
int tve_bullet3_actor_set_3d_object(int actor, int object, int instance);

/// Moves the objects that are tied to a scene's actors.
int tve_bullet3_scene_sync_3d_objects(int scene);

/// Creates an actor. `position` is three floats. `vector` is three more, unless it is null.
int tve_bullet3_actor_create_box(int* actor, float size_x, float size_y, float size_z, const float* position,
                                 float mass, const float* vector, int option);
int tve_bullet3_actor_create_sphere(int* actor, float radius, const float* position, float mass, const float* vector,
                                    int option);
int tve_bullet3_actor_create_cylinder(int* actor, int kind, float size_1, float size_2, const float* position,
                                      float mass, const float* vector, int option);
int tve_bullet3_actor_create_mesh(int* actor, int mesh, int flag, const float* position, float mass,
                                  const float* vector, int option);

/// Creates a static plane actor of numbers whose meaning the outside physics plug-in gives.
int tve_bullet3_actor_create_static_plane(int* actor, float v1, float v2, float v3, float v4, float v5, float v6,
                                          int option);

/// Sets or gets where an actor is.
int tve_bullet3_actor_set_position(int actor, float x, float y, float z);
int tve_bullet3_actor_set_orientation(int actor, float x, float y, float z, float w);
int tve_bullet3_actor_get_position(int actor, float* xyz);
int tve_bullet3_actor_get_orientation(int actor, float* xyzw);

/// Gets an actor's transform, as a matrix of 16 floats or as a position (3) and an orientation (4). In C, each is
/// written unless its pointer is null.
int tve_bullet3_actor_get_transform(int actor, float* matrix, float* position, float* orientation);

/// Sets or gets an actor's velocity.
int tve_bullet3_actor_set_linear_velocity(int actor, float x, float y, float z);
int tve_bullet3_actor_get_linear_velocity(int actor, float* xyz);
int tve_bullet3_actor_get_linear_speed2(int actor, float* squared_speed);
int tve_bullet3_actor_set_angular_velocity(int actor, float x, float y, float z);
int tve_bullet3_actor_get_angular_velocity(int actor, float* xyz);
int tve_bullet3_actor_get_angular_speed2(int actor, float* squared_speed);

/// Controls or asks whether an actor is simulated.
int tve_bullet3_actor_set_active_state(int actor, bool active);
int tve_bullet3_actor_set_activation_state(int actor, int state);
int tve_bullet3_actor_get_activation_state(int actor, int* state);
int tve_bullet3_actor_set_sleeping_thresholds(int actor, float linear, float angular);

/// Changes a property of an actor.
int tve_bullet3_actor_set_collision_margin(int actor, float margin);
int tve_bullet3_actor_set_ccd_params(int actor, float v1, float v2);
int tve_bullet3_actor_set_gravity(int actor, float x, float y, float z);
int tve_bullet3_actor_set_linear_factor(int actor, float x, float y, float z);
int tve_bullet3_actor_set_angular_factor(int actor, float x, float y, float z);
int tve_bullet3_actor_set_damping(int actor, float linear, float angular);
int tve_bullet3_actor_update_mass(int actor, float mass);
int tve_bullet3_actor_set_material(int actor, int material);

/// Pushes an actor, or stops pushing it.
int tve_bullet3_actor_apply_central_force(int actor, float x, float y, float z);
int tve_bullet3_actor_apply_central_impulse(int actor, float x, float y, float z);
int tve_bullet3_actor_apply_torque(int actor, float x, float y, float z);
int tve_bullet3_actor_clear_forces(int actor);

/// Creates or changes a material.
int tve_bullet3_material_create(int* material, float v1, float v2);
int tve_bullet3_material_update(int material, float v1, float v2);

/// Finds a scene's contacts, gets those of an actor, or forgets them.
int tve_bullet3_scene_check_contacts(int scene, int* count);
int tve_bullet3_actor_get_contact_info(int actor, size_t* count, float* xyz);
int tve_bullet3_actor_get_contact_actor_id(int actor, size_t index, int* other);
int tve_bullet3_scene_reset_all_contacts(int scene);
