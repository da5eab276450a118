#pragma once

#include "core/math/vec.h"
#include "core/runtime/plugin.h"

namespace tvc {
class Object;
}

namespace tve {

struct box2d_world_conf {
  tvc::vec4 gravity{0, -9.81f, 0, 1};
};

/// The outside plug-in "Box2D" (PLUGIN_TYPE_OTHER). Worlds, actors and joints live in it and are named by the ids that
/// their creators give. Points are two floats; a text may be null; v1 to v3 mean what the plug-in says. The order of
/// the operations is part of the plug-in ABI.
class Box2dPlugin : public tvc::Plugin {
 public:
  virtual int get_version(int* major, int* minor, int* revision) = 0;
  virtual int world_init(const box2d_world_conf* conf) = 0;
  virtual int world_terminate(int world) = 0;
  virtual void world_set_gravity(int world, float x, float y) = 0;
  virtual int world_step_simulation(int world, float time_step, int velocity_iterations, int position_iterations) = 0;
  virtual int world_clear_forces(int world) = 0;
  virtual int world_set_auto_clear_forces(int world, bool on) = 0;
  /// An actor without a shape, which the next operations give it.
  virtual int world_create_actor(int world, float x, float y, const char* body_type) = 0;
  virtual void actor_add_vertices(int actor, float x, float y) = 0;
  virtual void actor_box_set_size(int actor, float width, float height) = 0;
  virtual void actor_box_build(int actor) = 0;
  virtual void actor_circle_set_radius(int actor, float radius) = 0;
  virtual void actor_circle_build(int actor) = 0;
  virtual void actor_chain_build(int actor) = 0;
  virtual void actor_polygon_build(int actor) = 0;
  virtual int world_create_actor_box(int world, float x, float y, float width, float height, const char* body_type,
                                     float v1, float v2, float v3) = 0;
  virtual int world_create_actor_circle(int world, float x, float y, float radius, const char* body_type, float v1,
                                        float v2, float v3) = 0;
  virtual int world_create_actor_triangle(int world, float x, float y, const float* a, const float* b, const float* c,
                                          const char* body_type, float v1, float v2, float v3) = 0;
  virtual int world_create_actor_quad(int world, float x, float y, const float* a, const float* b, const float* c,
                                      const float* d, const char* body_type, float v1, float v2, float v3) = 0;
  virtual void world_kill_actor(int world, int actor) = 0;
  /// `object` may be null.
  virtual int actor_apply_transform(int actor, tvc::Object* object) = 0;
  virtual void actor_set_transform(int actor, float x, float y, float angle) = 0;
  virtual void actor_get_transform(int actor, float* x, float* y, float* angle) = 0;
  virtual void actor_set_damping(int actor, float linear, float angular) = 0;
  virtual void actor_set_ccd(int actor, bool on) = 0;
  virtual void actor_set_enabled(int actor, bool on) = 0;
  virtual void actor_set_awake(int actor, bool on) = 0;
  virtual int actor_is_awake(int actor) = 0;
  virtual void actor_set_sleeping_allowed(int actor, bool on) = 0;
  virtual void actor_set_linear_velocity(int actor, float x, float y) = 0;
  virtual void actor_set_angular_velocity(int actor, float velocity) = 0;
  virtual void actor_set_density(int actor, float density) = 0;
  virtual void actor_set_friction(int actor, float friction) = 0;
  virtual void actor_set_restitution(int actor, float restitution) = 0;
  virtual void actor_apply_force(int actor, float x, float y, float at_x, float at_y, bool wake) = 0;
  virtual void actor_apply_force_to_center(int actor, float x, float y, bool wake) = 0;
  virtual void actor_apply_torque(int actor, float torque, bool wake) = 0;
  virtual void actor_apply_linear_impulse(int actor, float x, float y, float at_x, float at_y, bool wake) = 0;
  virtual void actor_apply_linear_impulse_to_center(int actor, float x, float y, bool wake) = 0;
  virtual void actor_raycast(int actor, const float* start, const float* end, float* hit) = 0;
  /// Gives the number of contacts.
  virtual int actor_read_contacts(int actor, float* point) = 0;
  virtual void actor_get_contact_actor_id(int actor, size_t index, int* other, float* x, float* y) = 0;
  virtual void world_kill_joint(int world, int joint) = 0;
  virtual int world_create_joint_distance(int world, int actor_a, int actor_b, const float* anchor_a,
                                          const float* anchor_b) = 0;
  virtual void joint_distance_set_stiffness(int joint, float stiffness) = 0;
  virtual void joint_distance_set_damping(int joint, float damping) = 0;
  virtual void joint_distance_compute_linear_stiffness(int joint, float frequency, float damping_ratio,
                                                       float* stiffness, float* damping) = 0;
};

}  // namespace tve
