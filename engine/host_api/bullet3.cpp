#include "engine/host_api/bullet3.h"

#include "core/interfaces/bullet3.h"
#include "core/mesh/mesh.h"
#include "engine/host_api/bridge.h"

using namespace tve;

namespace {

using Ops = Bullet3Plugin;
using Loading = Bridge<Ops, PluginKind::kBullet3, Access::kLoad>;
using Loaded = Bridge<Ops, PluginKind::kBullet3, Access::kIfLoaded>;

}  // namespace

tvc::Plugin* tve_bullet3_get_plugin() { return Loading::plugin(); }

int tve_bullet3_load_plugin() { return Loading::plugin() != nullptr; }

int tve_bullet3_start() { return Loading::call(&Ops::start); }

int tve_bullet3_stop() { return Loaded::call(&Ops::stop); }

int tve_bullet3_get_api_version() { return Loading::call(&Ops::get_api_version); }

int tve_bullet3_scene_init(int* scene) {
  const bullet3_scene_conf conf;
  return scene && Loading::ask(scene, &Ops::scene_init, &conf);
}

int tve_bullet3_scene_init_sap(int* scene, const float* min, const float* max) {
  if (!scene || !min || !max) return 0;
  const bullet3_scene_conf conf{.world_min{min[0], min[1], min[2], 1},
                                .world_max{max[0], max[1], max[2], 1},
                                .broadphase = bullet3_scene_conf::kSweepAndPrune};
  return Loading::ask(scene, &Ops::scene_init, &conf);
}

int tve_bullet3_scene_terminate(int scene) { return Loaded::call(&Ops::scene_terminate, scene); }

int tve_bullet3_actor_kill(int actor) { return Loaded::call(&Ops::actor_kill, actor); }

int tve_bullet3_material_kill(int material) { return Loaded::call(&Ops::material_kill, material); }

int tve_bullet3_scene_set_gravity(int scene, float x, float y, float z) {
  return Loaded::call(&Ops::scene_set_gravity, scene, x, y, z);
}

int tve_bullet3_scene_set_solver_num_iterations(int scene, int count) {
  return Loaded::call(&Ops::scene_set_solver_num_iterations, scene, count);
}

int tve_bullet3_scene_step_simulation(int scene, float time_step, int max_sub_steps, float fixed_time_step) {
  return Loaded::call(&Ops::scene_step_simulation, scene, time_step, max_sub_steps, fixed_time_step);
}

int tve_bullet3_scene_add_actor(int scene, int actor) { return Loaded::call(&Ops::scene_add_actor, scene, actor); }

int tve_bullet3_scene_remove_actor(int scene, int actor) {
  return Loaded::call(&Ops::scene_remove_actor, scene, actor);
}

int tve_bullet3_scene_get_num_collision_objects(int scene, int* count) {
  return Loaded::ask(count, &Ops::scene_get_num_collision_objects, scene);
}

int tve_bullet3_scene_get_collision_object_user_index(int scene, int index, int* user_index) {
  return Loaded::ask(user_index, &Ops::scene_get_collision_object_user_index, scene, index);
}

int tve_bullet3_actor_set_user_index(int actor, int index) {
  return Loaded::call(&Ops::actor_set_user_index, actor, index);
}

int tve_bullet3_scene_sync_object_transform(int scene, int actor, int object) {
  return Loaded::call(&Ops::scene_sync_object_transform, scene, actor, find_own<tvc::Object>(object));
}

int tve_bullet3_actor_apply_transform(int actor, int object) {
  return Loaded::call(&Ops::actor_apply_transform, actor, find_own<tvc::Object>(object));
}

int tve_bullet3_actor_set_3d_object(int actor, int object, int instance) {
  return Loaded::call(&Ops::actor_set_3d_object, actor, find_own<tvc::Object>(object), instance);
}

int tve_bullet3_scene_sync_3d_objects(int scene) { return Loaded::call(&Ops::scene_sync_3d_objects, scene); }

int tve_bullet3_actor_create_box(int* actor, float size_x, float size_y, float size_z, const float* position,
                                 float mass, const float* vector, int option) {
  return actor && Loaded::ask(actor, &Ops::actor_create_box, size_x, size_y, size_z, position, mass, vector, option);
}

int tve_bullet3_actor_create_sphere(int* actor, float radius, const float* position, float mass, const float* vector,
                                    int option) {
  return actor && Loaded::ask(actor, &Ops::actor_create_sphere, radius, position, mass, vector, option);
}

int tve_bullet3_actor_create_cylinder(int* actor, int kind, float size_1, float size_2, const float* position,
                                      float mass, const float* vector, int option) {
  return actor && Loaded::ask(actor, &Ops::actor_create_cylinder, kind, size_1, size_2, position, mass, vector, option);
}

int tve_bullet3_actor_create_static_plane(int* actor, float v1, float v2, float v3, float v4, float v5, float v6,
                                          int option) {
  return actor && Loaded::ask(actor, &Ops::actor_create_static_plane, v1, v2, v3, v4, v5, v6, option);
}

int tve_bullet3_actor_create_mesh(int* actor, int mesh, int flag, const float* position, float mass,
                                  const float* vector, int option) {
  return actor && Loaded::with<tvc::Mesh>(0, mesh, [&](Ops& bullet, tvc::Mesh& m) {
           *actor = bullet.actor_create_mesh(flag != 0, &m, position, mass, vector, option);
         });
}

int tve_bullet3_actor_set_position(int actor, float x, float y, float z) {
  return Loaded::call(&Ops::actor_set_position, actor, x, y, z);
}

int tve_bullet3_actor_set_orientation(int actor, float x, float y, float z, float w) {
  return Loaded::call(&Ops::actor_set_orientation, actor, x, y, z, w);
}

int tve_bullet3_actor_get_position(int actor, float* xyz) {
  return xyz && Loaded::with([&](Ops& bullet) {
           tvc::vec4 position;
           bullet.actor_get_position(actor, &position);
           put(xyz, xyz + 1, xyz + 2, nullptr, position);
         });
}

int tve_bullet3_actor_get_orientation(int actor, float* xyzw) {
  return xyzw && Loaded::with([&](Ops& bullet) {
           tvc::quat q;
           bullet.actor_get_orientation(actor, &q);
           put(xyzw, xyzw + 1, xyzw + 2, xyzw + 3, {q.x, q.y, q.z, q.w});
         });
}

int tve_bullet3_actor_get_transform(int actor, float* matrix, float* position, float* orientation) {
  return Loaded::call(&Ops::actor_get_transform, actor, matrix, position, orientation);
}

int tve_bullet3_actor_set_linear_velocity(int actor, float x, float y, float z) {
  return Loaded::call(&Ops::actor_set_linear_velocity, actor, x, y, z);
}

int tve_bullet3_actor_get_linear_velocity(int actor, float* xyz) {
  return Loaded::call(&Ops::actor_get_linear_velocity, actor, xyz);
}

int tve_bullet3_actor_get_linear_speed2(int actor, float* squared_speed) {
  return Loaded::call(&Ops::actor_get_linear_speed2, actor, squared_speed);
}

int tve_bullet3_actor_set_angular_velocity(int actor, float x, float y, float z) {
  return Loaded::call(&Ops::actor_set_angular_velocity, actor, x, y, z);
}

int tve_bullet3_actor_get_angular_velocity(int actor, float* xyz) {
  return Loaded::call(&Ops::actor_get_angular_velocity, actor, xyz);
}

int tve_bullet3_actor_get_angular_speed2(int actor, float* squared_speed) {
  return Loaded::call(&Ops::actor_get_angular_speed2, actor, squared_speed);
}

int tve_bullet3_actor_set_active_state(int actor, bool active) {
  return Loaded::call(active ? &Ops::actor_activate : &Ops::actor_deactivate, actor);
}

int tve_bullet3_actor_set_activation_state(int actor, int state) {
  return Loaded::call(&Ops::actor_set_activation_state, actor, state);
}

int tve_bullet3_actor_get_activation_state(int actor, int* state) {
  return Loaded::call(&Ops::actor_get_activation_state, actor, state);
}

int tve_bullet3_actor_set_sleeping_thresholds(int actor, float linear, float angular) {
  return Loaded::call(&Ops::actor_set_sleeping_thresholds, actor, linear, angular);
}

int tve_bullet3_actor_set_collision_margin(int actor, float margin) {
  return Loaded::call(&Ops::actor_set_collision_margin, actor, margin);
}

int tve_bullet3_actor_set_ccd_params(int actor, float v1, float v2) {
  return Loaded::call(&Ops::actor_set_ccd_params, actor, v1, v2);
}

int tve_bullet3_actor_set_gravity(int actor, float x, float y, float z) {
  return Loaded::call(&Ops::actor_set_gravity, actor, x, y, z);
}

int tve_bullet3_actor_set_linear_factor(int actor, float x, float y, float z) {
  return Loaded::call(&Ops::actor_set_linear_factor, actor, x, y, z);
}

int tve_bullet3_actor_set_angular_factor(int actor, float x, float y, float z) {
  return Loaded::call(&Ops::actor_set_angular_factor, actor, x, y, z);
}

int tve_bullet3_actor_set_damping(int actor, float linear, float angular) {
  return Loaded::call(&Ops::actor_set_damping, actor, linear, angular);
}

int tve_bullet3_actor_update_mass(int actor, float mass) { return Loaded::call(&Ops::actor_update_mass, actor, mass); }

int tve_bullet3_actor_set_material(int actor, int material) {
  return Loaded::call(&Ops::actor_set_material, actor, material);
}

int tve_bullet3_actor_apply_central_force(int actor, float x, float y, float z) {
  return Loaded::call(&Ops::actor_apply_central_force, actor, x, y, z);
}

int tve_bullet3_actor_apply_central_impulse(int actor, float x, float y, float z) {
  return Loaded::call(&Ops::actor_apply_central_impulse, actor, x, y, z);
}

int tve_bullet3_actor_apply_torque(int actor, float x, float y, float z) {
  return Loaded::call(&Ops::actor_apply_torque, actor, x, y, z);
}

int tve_bullet3_actor_clear_forces(int actor) { return Loaded::call(&Ops::actor_clear_forces, actor); }

int tve_bullet3_material_create(int* material, float v1, float v2) {
  return material && Loaded::ask(material, &Ops::material_create, v1, v2);
}

int tve_bullet3_material_update(int material, float v1, float v2) {
  return Loaded::call(&Ops::material_update, material, v1, v2);
}

int tve_bullet3_scene_check_contacts(int scene, int* count) {
  return Loaded::ask(count, &Ops::scene_check_contacts, scene);
}

int tve_bullet3_actor_get_contact_info(int actor, size_t* count, float* xyz) {
  return Loaded::call(&Ops::actor_get_contact_info, actor, count, xyz);
}

int tve_bullet3_actor_get_contact_actor_id(int actor, size_t index, int* other) {
  return Loaded::call(&Ops::actor_get_contact_actor_id, actor, index, other);
}

int tve_bullet3_scene_reset_all_contacts(int scene) { return Loaded::call(&Ops::scene_reset_all_contacts, scene); }
