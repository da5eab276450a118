#pragma once

// 2D rigid bodies through the outside plug-in "Box2D". Functions load it, except those that stop it, build a shape or
// move an object. Points are two floats; the body type and v1 to v3 mean what the plug-in says.

#include <cstddef>

namespace tvc {
class Plugin;
}

/// The plug-in, loaded if need be; null when it is absent.
tvc::Plugin* tve_box2d_get_plugin();

/// Whether the plug-in can be loaded.
int tve_box2d_load_plugin();

/// Loads and starts the plug-in, or stops it.
int tve_box2d_start();
int tve_box2d_stop();

/// Gets the version of the physics engine.
int tve_box2d_get_version(int* major, int* minor, int* revision);

/// Creates a world whose gravity is (0, -9.81), or frees one.
int tve_box2d_world_init(int* world);
int tve_box2d_world_terminate(int world);

/// Changes or advances a world.
int tve_box2d_world_set_gravity(int world, float x, float y);
int tve_box2d_world_step_simulation(int world, float time_step, int velocity_iterations, int position_iterations);
int tve_box2d_world_clear_forces(int world);
int tve_box2d_world_set_auto_clear_forces(int world, bool on);

/// Creates an actor with a shape.
int tve_box2d_world_create_actor_box(int world, int* actor, float x, float y, float width, float height,
                                     const char* body_type, float v1, float v2, float v3);
int tve_box2d_world_create_actor_circle(int world, int* actor, float x, float y, float radius, const char* body_type,
                                        float v1, float v2, float v3);
int tve_box2d_world_create_actor_triangle(int world, int* actor, float x, float y, const float* a, const float* b,
                                          const float* c, const char* body_type, float v1, float v2, float v3);
int tve_box2d_world_create_actor_quad(int world, int* actor, float x, float y, const float* a, const float* b,
                                      const float* c, const float* d, const char* body_type, float v1, float v2,
                                      float v3);

/// Creates an actor without one.
int tve_box2d_world_create_actor(int world, int* actor, float x, float y, const char* body_type);

/// Describes that actor's shape; a build function, such as `actor_box_build`, finishes it.
int tve_box2d_actor_add_vertices(int actor, float x, float y);
int tve_box2d_actor_box_set_size(int actor, float width, float height);
int tve_box2d_actor_box_build(int actor);
int tve_box2d_actor_circle_set_radius(int actor, float radius);
int tve_box2d_actor_circle_build(int actor);
int tve_box2d_actor_chain_build(int actor);
int tve_box2d_actor_polygon_build(int actor);

/// Frees an actor or a joint.
int tve_box2d_world_kill_actor(int world, int actor);
int tve_box2d_world_kill_joint(int world, int joint);

/// Moves an object to where an actor is.
int tve_box2d_actor_apply_transform(int actor, int object);

/// Sets or gets where an actor is.
int tve_box2d_actor_set_transform(int actor, float x, float y, float angle);
int tve_box2d_actor_get_transform(int actor, float* x, float* y, float* angle);

/// Changes a property of an actor.
int tve_box2d_actor_set_damping(int actor, float linear, float angular);
int tve_box2d_actor_set_ccd(int actor, bool on);
int tve_box2d_actor_set_enabled(int actor, bool on);
int tve_box2d_actor_set_awake(int actor, bool on);
int tve_box2d_actor_set_sleeping_allowed(int actor, bool on);
int tve_box2d_actor_set_linear_velocity(int actor, float x, float y);
int tve_box2d_actor_set_angular_velocity(int actor, float velocity);
int tve_box2d_actor_set_density(int actor, float density);
int tve_box2d_actor_set_friction(int actor, float friction);
int tve_box2d_actor_set_restitution(int actor, float restitution);

/// Whether an actor is awake.
int tve_box2d_actor_is_awake(int actor);

/// Pushes an actor.
int tve_box2d_actor_apply_force(int actor, float x, float y, float at_x, float at_y, bool wake);
int tve_box2d_actor_apply_force_to_center(int actor, float x, float y, bool wake);
int tve_box2d_actor_apply_torque(int actor, float torque, bool wake);
int tve_box2d_actor_apply_linear_impulse(int actor, float x, float y, float at_x, float at_y, bool wake);
int tve_box2d_actor_apply_linear_impulse_to_center(int actor, float x, float y, bool wake);

/// Casts a ray at an actor. Returns 1 whenever the plug-in is there, hit or miss.
int tve_box2d_actor_raycast(int actor, const float* start, const float* end, float* hit);

/// Counts an actor's contacts, or gets one of them.
int tve_box2d_actor_read_contacts(int actor, int* count, float* point);
int tve_box2d_actor_get_contact_actor_id(int actor, size_t index, int* other, float* x, float* y);

/// Joins two actors at a distance.
int tve_box2d_world_create_joint_distance(int world, int* joint, int actor_a, int actor_b, const float* anchor_a,
                                          const float* anchor_b);

/// Sets or works out the spring of such a joint.
int tve_box2d_joint_distance_set_stiffness(int joint, float stiffness);
int tve_box2d_joint_distance_set_damping(int joint, float damping);
int tve_box2d_joint_distance_compute_linear_stiffness(int joint, float frequency, float damping_ratio, float* stiffness,
                                                      float* damping);
