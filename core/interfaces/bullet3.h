#pragma once

#include "core/math/quat.h"
#include "core/math/vec.h"
#include "core/runtime/plugin.h"

namespace tvc {
class Mesh;
class Object;
}  // namespace tvc

namespace tve {

struct bullet3_scene_conf {
  static constexpr int kSweepAndPrune = 2;  ///< The broad phase that uses the bounds.

  tvc::vec4 gravity{0, -9.81f, 0, 1};
  tvc::vec4 world_min{-100, 0, -100, 1};
  tvc::vec4 world_max{100, 100, 100, 1};
  int broadphase = 1;
};

/// The outside plug-in "Bullet3" (PLUGIN_TYPE_OTHER). Scenes, actors and materials live in it and are named by the ids
/// that their creators give. An object may be null; options and values v1, v2 ... mean what the plug-in says. The order
/// of the operations is part of the plug-in ABI.
class Bullet3Plugin : public tvc::Plugin {
 public:
  virtual int get_api_version() = 0;
  virtual int scene_init(const bullet3_scene_conf* conf) = 0;
  virtual int scene_terminate(int scene) = 0;
  virtual void scene_set_gravity(int scene, float x, float y, float z) = 0;
  virtual void scene_set_solver_num_iterations(int scene, int count) = 0;
  virtual void scene_step_simulation(int scene, float time_step, int max_sub_steps, float fixed_time_step) = 0;
  virtual int scene_get_num_collision_objects(int scene) = 0;
  virtual int scene_get_collision_object_user_index(int scene, int index) = 0;
  virtual int scene_sync_object_transform(int scene, int actor, tvc::Object* object) = 0;
  virtual void actor_set_user_index(int actor, int index) = 0;
  /// Ties an object, or one instance of a mesh (-1: none), to the actor.
  virtual void actor_set_3d_object(int actor, tvc::Object* object, int instance) = 0;
  virtual int scene_sync_3d_objects(int scene) = 0;
  virtual int actor_kill(int actor) = 0;
  virtual void unused_14() {}
  virtual int scene_add_actor(int scene, int actor) = 0;
  virtual int scene_remove_actor(int scene, int actor) = 0;
  /// `position` is three floats, and so is `vector` unless it is null.
  virtual int actor_create_box(float size_x, float size_y, float size_z, const float* position, float mass,
                               const float* vector, int option) = 0;
  virtual int actor_create_sphere(float radius, const float* position, float mass, const float* vector, int option) = 0;
  virtual int actor_create_cylinder(int kind, float size_1, float size_2, const float* position, float mass,
                                    const float* vector, int option) = 0;
  virtual int actor_create_static_plane(float v1, float v2, float v3, float v4, float v5, float v6, int option) = 0;
  virtual int actor_create_mesh(bool flag, tvc::Mesh* mesh, const float* position, float mass, const float* vector,
                                int option) = 0;
  virtual void actor_set_position(int actor, float x, float y, float z) = 0;
  virtual void actor_set_orientation(int actor, float x, float y, float z, float w) = 0;
  virtual void actor_get_position(int actor, tvc::vec4* position) = 0;
  virtual void actor_get_orientation(int actor, tvc::quat* orientation) = 0;
  virtual void actor_set_linear_velocity(int actor, float x, float y, float z) = 0;
  virtual void actor_get_linear_velocity(int actor, float* xyz) = 0;
  virtual void actor_get_linear_speed2(int actor, float* squared_speed) = 0;
  virtual void actor_set_angular_velocity(int actor, float x, float y, float z) = 0;
  virtual void actor_get_angular_velocity(int actor, float* xyz) = 0;
  virtual void actor_get_angular_speed2(int actor, float* squared_speed) = 0;
  virtual int actor_apply_transform(int actor, tvc::Object* object) = 0;
  /// Fills those that are not null: 16, 3 and 4 floats.
  virtual int actor_get_transform(int actor, float* matrix, float* position, float* orientation) = 0;
  virtual void actor_activate(int actor) = 0;
  virtual void actor_deactivate(int actor) = 0;
  virtual int actor_set_ccd_params(int actor, float v1, float v2) = 0;
  virtual int actor_set_collision_margin(int actor, float margin) = 0;
  virtual void actor_set_gravity(int actor, float x, float y, float z) = 0;
  virtual void actor_set_linear_factor(int actor, float x, float y, float z) = 0;
  virtual void actor_set_angular_factor(int actor, float x, float y, float z) = 0;
  virtual void actor_apply_central_force(int actor, float x, float y, float z) = 0;
  virtual void actor_apply_central_impulse(int actor, float x, float y, float z) = 0;
  virtual void unused_43() {}
  virtual void unused_44() {}
  virtual void actor_apply_torque(int actor, float x, float y, float z) = 0;
  virtual void actor_clear_forces(int actor) = 0;
  virtual void actor_set_sleeping_thresholds(int actor, float linear, float angular) = 0;
  virtual void actor_set_damping(int actor, float linear, float angular) = 0;
  virtual void actor_set_activation_state(int actor, int state) = 0;
  virtual void actor_get_activation_state(int actor, int* state) = 0;
  virtual int material_create(float v1, float v2) = 0;
  virtual int material_kill(int material) = 0;
  virtual int actor_set_material(int actor, int material) = 0;
  virtual int material_update(int material, float v1, float v2) = 0;
  virtual int actor_update_mass(int actor, float mass) = 0;
  /// Gives the number of contacts.
  virtual int scene_check_contacts(int scene) = 0;
  virtual void actor_get_contact_info(int actor, size_t* count, float* xyz) = 0;
  virtual void actor_get_contact_actor_id(int actor, size_t index, int* other) = 0;
  virtual void scene_reset_all_contacts(int scene) = 0;
};

}  // namespace tve
