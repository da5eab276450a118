#include "engine/host_api/box2d.h"

#include "core/interfaces/box2d.h"
#include "core/scene/object.h"
#include "engine/host_api/bridge.h"

using namespace tve;

namespace {

using Ops = Box2dPlugin;
using Loading = Bridge<Ops, PluginKind::kBox2d, Access::kLoad>;
using Loaded = Bridge<Ops, PluginKind::kBox2d, Access::kIfLoaded>;

}  // namespace

tvc::Plugin* tve_box2d_get_plugin() { return Loading::plugin(); }

int tve_box2d_load_plugin() { return Loading::plugin() != nullptr; }

int tve_box2d_start() { return Loading::call(&Ops::start); }

int tve_box2d_stop() { return Loaded::call(&Ops::stop); }

int tve_box2d_get_version(int* major, int* minor, int* revision) {
  return Loading::with([&](Ops& box2d) { box2d.get_version(major, minor, revision); });
}

int tve_box2d_world_init(int* world) {
  const box2d_world_conf conf;
  return world && Loading::ask(world, &Ops::world_init, &conf);
}

int tve_box2d_world_terminate(int world) {
  return Loading::with([&](Ops& box2d) { box2d.world_terminate(world); });
}

int tve_box2d_world_set_gravity(int world, float x, float y) {
  return Loading::call(&Ops::world_set_gravity, world, x, y);
}

int tve_box2d_world_step_simulation(int world, float time_step, int velocity_iterations, int position_iterations) {
  return Loading::call(&Ops::world_step_simulation, world, time_step, velocity_iterations, position_iterations);
}

int tve_box2d_world_clear_forces(int world) { return Loading::call(&Ops::world_clear_forces, world); }

int tve_box2d_world_set_auto_clear_forces(int world, bool on) {
  return Loading::call(&Ops::world_set_auto_clear_forces, world, on);
}

int tve_box2d_world_create_actor_box(int world, int* actor, float x, float y, float width, float height,
                                     const char* body_type, float v1, float v2, float v3) {
  return Loading::ask(actor, &Ops::world_create_actor_box, world, x, y, width, height, body_type, v1, v2, v3);
}

int tve_box2d_world_create_actor_circle(int world, int* actor, float x, float y, float radius, const char* body_type,
                                        float v1, float v2, float v3) {
  return Loading::ask(actor, &Ops::world_create_actor_circle, world, x, y, radius, body_type, v1, v2, v3);
}

int tve_box2d_world_create_actor_triangle(int world, int* actor, float x, float y, const float* a, const float* b,
                                          const float* c, const char* body_type, float v1, float v2, float v3) {
  return Loading::ask(actor, &Ops::world_create_actor_triangle, world, x, y, a, b, c, body_type, v1, v2, v3);
}

int tve_box2d_world_create_actor_quad(int world, int* actor, float x, float y, const float* a, const float* b,
                                      const float* c, const float* d, const char* body_type, float v1, float v2,
                                      float v3) {
  return Loading::ask(actor, &Ops::world_create_actor_quad, world, x, y, a, b, c, d, body_type, v1, v2, v3);
}

int tve_box2d_world_create_actor(int world, int* actor, float x, float y, const char* body_type) {
  return Loading::ask(actor, &Ops::world_create_actor, world, x, y, body_type);
}

int tve_box2d_actor_add_vertices(int actor, float x, float y) {
  return Loaded::call(&Ops::actor_add_vertices, actor, x, y);
}

int tve_box2d_actor_box_set_size(int actor, float width, float height) {
  return Loaded::call(&Ops::actor_box_set_size, actor, width, height);
}

int tve_box2d_actor_box_build(int actor) { return Loaded::call(&Ops::actor_box_build, actor); }

int tve_box2d_actor_circle_set_radius(int actor, float radius) {
  return Loaded::call(&Ops::actor_circle_set_radius, actor, radius);
}

int tve_box2d_actor_circle_build(int actor) { return Loaded::call(&Ops::actor_circle_build, actor); }

int tve_box2d_actor_chain_build(int actor) { return Loaded::call(&Ops::actor_chain_build, actor); }

int tve_box2d_actor_polygon_build(int actor) { return Loaded::call(&Ops::actor_polygon_build, actor); }

int tve_box2d_world_kill_actor(int world, int actor) { return Loading::call(&Ops::world_kill_actor, world, actor); }

int tve_box2d_world_kill_joint(int world, int joint) { return Loading::call(&Ops::world_kill_joint, world, joint); }

int tve_box2d_actor_apply_transform(int actor, int object) {
  return Loaded::call(&Ops::actor_apply_transform, actor, find_own<tvc::Object>(object));
}

int tve_box2d_actor_set_transform(int actor, float x, float y, float angle) {
  return Loading::call(&Ops::actor_set_transform, actor, x, y, angle);
}

int tve_box2d_actor_get_transform(int actor, float* x, float* y, float* angle) {
  return Loading::call(&Ops::actor_get_transform, actor, x, y, angle);
}

int tve_box2d_actor_set_damping(int actor, float linear, float angular) {
  return Loading::call(&Ops::actor_set_damping, actor, linear, angular);
}

int tve_box2d_actor_set_ccd(int actor, bool on) { return Loading::call(&Ops::actor_set_ccd, actor, on); }

int tve_box2d_actor_set_enabled(int actor, bool on) { return Loading::call(&Ops::actor_set_enabled, actor, on); }

int tve_box2d_actor_set_awake(int actor, bool on) { return Loading::call(&Ops::actor_set_awake, actor, on); }

int tve_box2d_actor_set_sleeping_allowed(int actor, bool on) {
  return Loading::call(&Ops::actor_set_sleeping_allowed, actor, on);
}

int tve_box2d_actor_set_linear_velocity(int actor, float x, float y) {
  return Loading::call(&Ops::actor_set_linear_velocity, actor, x, y);
}

int tve_box2d_actor_set_angular_velocity(int actor, float velocity) {
  return Loading::call(&Ops::actor_set_angular_velocity, actor, velocity);
}

int tve_box2d_actor_set_density(int actor, float density) {
  return Loading::call(&Ops::actor_set_density, actor, density);
}

int tve_box2d_actor_set_friction(int actor, float friction) {
  return Loading::call(&Ops::actor_set_friction, actor, friction);
}

int tve_box2d_actor_set_restitution(int actor, float restitution) {
  return Loading::call(&Ops::actor_set_restitution, actor, restitution);
}

int tve_box2d_actor_is_awake(int actor) { return Loading::call(&Ops::actor_is_awake, actor); }

int tve_box2d_actor_apply_force(int actor, float x, float y, float at_x, float at_y, bool wake) {
  return Loading::call(&Ops::actor_apply_force, actor, x, y, at_x, at_y, wake);
}

int tve_box2d_actor_apply_force_to_center(int actor, float x, float y, bool wake) {
  return Loading::call(&Ops::actor_apply_force_to_center, actor, x, y, wake);
}

int tve_box2d_actor_apply_torque(int actor, float torque, bool wake) {
  return Loading::call(&Ops::actor_apply_torque, actor, torque, wake);
}

int tve_box2d_actor_apply_linear_impulse(int actor, float x, float y, float at_x, float at_y, bool wake) {
  return Loading::call(&Ops::actor_apply_linear_impulse, actor, x, y, at_x, at_y, wake);
}

int tve_box2d_actor_apply_linear_impulse_to_center(int actor, float x, float y, bool wake) {
  return Loading::call(&Ops::actor_apply_linear_impulse_to_center, actor, x, y, wake);
}

int tve_box2d_actor_raycast(int actor, const float* start, const float* end, float* hit) {
  return Loading::call(&Ops::actor_raycast, actor, start, end, hit);
}

int tve_box2d_actor_read_contacts(int actor, int* count, float* point) {
  return Loading::ask(count, &Ops::actor_read_contacts, actor, point);
}

int tve_box2d_actor_get_contact_actor_id(int actor, size_t index, int* other, float* x, float* y) {
  return Loading::call(&Ops::actor_get_contact_actor_id, actor, index, other, x, y);
}

int tve_box2d_world_create_joint_distance(int world, int* joint, int actor_a, int actor_b, const float* anchor_a,
                                          const float* anchor_b) {
  return Loading::ask(joint, &Ops::world_create_joint_distance, world, actor_a, actor_b, anchor_a, anchor_b);
}

int tve_box2d_joint_distance_set_stiffness(int joint, float stiffness) {
  return Loading::call(&Ops::joint_distance_set_stiffness, joint, stiffness);
}

int tve_box2d_joint_distance_set_damping(int joint, float damping) {
  return Loading::call(&Ops::joint_distance_set_damping, joint, damping);
}

int tve_box2d_joint_distance_compute_linear_stiffness(int joint, float frequency, float damping_ratio, float* stiffness,
                                                      float* damping) {
  return Loading::call(&Ops::joint_distance_compute_linear_stiffness, joint, frequency, damping_ratio, stiffness,
                       damping);
}
