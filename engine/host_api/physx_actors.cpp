#include "core/mesh/mesh.h"
#include "engine/host_api/physx.h"
#include "engine/host_api/pose.h"

namespace tve {
namespace {

using tvc::Object;
using tvc::quat;
using tvc::vec4;

/// Writes a new actor's id, if the plug-in made one.
bool keep_actor(int* out, int id) {
  if (id > 0) *out = id;
  return id > 0;
}

vec4 position_of(auto& physx, int actor) {
  vec4 position;
  physx.get_actor_position(actor, &position);
  return position;
}

quat orientation_of(auto& physx, int actor) {
  quat orientation;
  physx.get_actor_orientation(actor, &orientation);
  return orientation;
}

}  // namespace

template <int Generation>
int PhysX<Generation>::create_actor_plane(int scene, int* actor, float v1, float v2, float v3, float v4, int material) {
  return create_actor_plane_v2(actor, v1, v2, v3, v4, material) &&
         Loaded::with([&](Plugin& physx) { physx.scene_add_actor(scene, *actor); });
}

template <int Generation>
int PhysX<Generation>::create_actor_sphere(int scene, int* actor, float v1, float v2, float v3, float v4, float v5,
                                           int material) {
  return create_actor_sphere_v2(actor, v1, v2, v3, v4, v5, material) &&
         Loaded::with([&](Plugin& physx) { physx.scene_add_actor(scene, *actor); });
}

template <int Generation>
int PhysX<Generation>::create_actor_capsule(int scene, int* actor, float v1, float v2, float v3, float v4, float v5,
                                            float v6, int material) {
  return create_actor_capsule_v2(actor, v1, v2, v3, v4, v5, v6, material) &&
         Loaded::with([&](Plugin& physx) { physx.scene_add_actor(scene, *actor); });
}

template <int Generation>
int PhysX<Generation>::create_actor_box(int scene, int* actor, float v1, float v2, float v3, float v4, float v5,
                                        float v6, float v7, int material, float extra_1, float extra_2, float extra_3) {
  return create_actor_box_v2(actor, v1, v2, v3, v4, v5, v6, v7, material, extra_1, extra_2, extra_3) &&
         Loaded::with([&](Plugin& physx) { physx.scene_add_actor(scene, *actor); });
}

template <int Generation>
int PhysX<Generation>::create_actor_mesh(int scene, int* actor, int mesh, int flag, float v1, float v2, float v3,
                                         float v4, int material) {
  return create_actor_mesh_v2(actor, mesh, flag, v1, v2, v3, v4, material) &&
         Loaded::with([&](Plugin& physx) { physx.scene_add_actor(scene, *actor); });
}

template <int Generation>
int PhysX<Generation>::create_actor_plane_v2(int* actor, float v1, float v2, float v3, float v4, int material) {
  return actor && keep_actor(actor, Loaded::call(&Plugin::create_actor_plane, v1, v2, v3, v4, material));
}

template <int Generation>
int PhysX<Generation>::create_actor_sphere_v2(int* actor, float v1, float v2, float v3, float v4, float v5,
                                              int material) {
  return actor && keep_actor(actor, Loaded::call(&Plugin::create_actor_sphere, v1, v2, v3, v4, v5, material));
}

template <int Generation>
int PhysX<Generation>::create_actor_capsule_v2(int* actor, float v1, float v2, float v3, float v4, float v5, float v6,
                                               int material) {
  return actor && keep_actor(actor, Loaded::call(&Plugin::create_actor_capsule, v1, v2, v3, v4, v5, v6, material));
}

template <int Generation>
int PhysX<Generation>::create_actor_box_v2(int* actor, float v1, float v2, float v3, float v4, float v5, float v6,
                                           float v7, int material, float extra_1, float extra_2, float extra_3) {
  return actor && keep_actor(actor, Loaded::call(&Plugin::create_actor_box, v1, v2, v3, v4, v5, v6, v7, material,
                                                 extra_1, extra_2, extra_3));
}

template <int Generation>
int PhysX<Generation>::create_actor_mesh_v2(int* actor, int mesh, int flag, float v1, float v2, float v3, float v4,
                                            int material) {
  return actor && keep_actor(actor, Loaded::template with<tvc::Mesh>(0, mesh, [&](Plugin& physx, tvc::Mesh& m) {
                               return physx.create_actor_mesh(flag != 0, &m, material, v1, v2, v3, v4);
                             }));
}

template <int Generation>
int PhysX<Generation>::kill_actor(int actor) {
  return Loaded::call(&Plugin::kill_actor, actor);
}

template <int Generation>
int PhysX<Generation>::set_actor_position(int actor, float x, float y, float z) {
  const vec4 position(x, y, z, 1);
  return Loaded::call(&Plugin::set_actor_position, actor, &position);
}

template <int Generation>
int PhysX<Generation>::set_actor_orientation(int actor, float x, float y, float z, float w) {
  const quat orientation(x, y, z, w);
  return Loaded::call(&Plugin::set_actor_orientation, actor, &orientation);
}

template <int Generation>
int PhysX<Generation>::set_actor_euler_angles(int actor, float x, float y, float z) {
  const quat q = quat().from_euler(x, y, z);
  return set_actor_orientation(actor, q.x, q.y, q.z, q.w);
}

template <int Generation>
int PhysX<Generation>::set_actor_transform(int actor, float x, float y, float z, float qx, float qy, float qz,
                                           float qw) {
  const vec4 position(x, y, z, 1);
  const quat orientation(qx, qy, qz, qw);
  return Loaded::call(&Plugin::set_actor_transform, actor, &position, &orientation);
}

template <int Generation>
int PhysX<Generation>::get_actor_position(int actor, float* x, float* y, float* z) {
  return Loaded::with([&](Plugin& physx) { put(x, y, z, nullptr, position_of(physx, actor)); });
}

template <int Generation>
int PhysX<Generation>::get_actor_orientation(int actor, float* x, float* y, float* z, float* w) {
  return Loaded::with([&](Plugin& physx) {
    const quat q = orientation_of(physx, actor);
    put(x, y, z, w, vec4(q.x, q.y, q.z, q.w));
  });
}

template <int Generation>
int PhysX<Generation>::actor_get_transform(int actor, float* matrix, float* position, float* orientation) {
  return Loaded::call(&Plugin::actor_get_transform, actor, matrix, position, orientation);
}

template <int Generation>
int PhysX<Generation>::apply_actor_transform(int actor, int object) {
  return Loaded::template with<Object>(0, object, [&](Plugin& physx, Object& o) {
    const vec4 position = position_of(physx, actor);
    const quat orientation = orientation_of(physx, actor);
    o.set_transform_v2(tvc::mat4().from_quat(orientation).set_translate(position.x, position.y, position.z), position,
                       orientation);
  });
}

template <int Generation>
int PhysX<Generation>::apply_actor_transform_v2(int actor, int object) {
  return Loaded::template with<Object>(0, object, [&](Plugin& physx, Object& o) {
    float matrix[16] = {};
    physx.actor_get_transform_matrix(actor, matrix);
    o.set_transform(matrix);
  });
}

template <int Generation>
int PhysX<Generation>::apply_actor_transform_v3(int actor, int object) {
  return Loaded::call(&Plugin::apply_actor_transform_to_object, actor, find_own<Object>(object));
}

template <int Generation>
int PhysX<Generation>::apply_actor_transform_with_scale(int actor, int object, float x, float y, float z) {
  return Loaded::template with<Object>(0, object, [&](Plugin& physx, Object& o) {
    const vec4 position = position_of(physx, actor);
    o.set_scale(x, y, z);
    o.set_position(position.x * x, position.y * y, position.z * z);
    o.set_orientation(orientation_of(physx, actor));
  });
}

template <int Generation>
int PhysX<Generation>::actor_set_3d_object(int actor, int object, int instance) {
  Object* found = find_own<Object>(object);
  if (!found) found = Kernel::get()->fetch<tvc::Mesh>(object);
  return Loaded::call(&Plugin::actor_set_3d_object, actor, found, instance);
}

template <int Generation>
int PhysX<Generation>::actor_set_kinematic_target(int actor, float v1, float v2, float v3, float v4, float v5,
                                                  float v6) {
  return Loaded::call(&Plugin::actor_set_kinematic_target, actor, v1, v2, v3, v4, v5, v6);
}

template <int Generation>
int PhysX<Generation>::actor_set_kinematic_target_v2(int actor, float v1, float v2, float v3, float v4, float v5,
                                                     float v6, float v7) {
  return Loaded::call(&Plugin::actor_set_kinematic_target_v2, actor, v1, v2, v3, v4, v5, v6, v7);
}

template <int Generation>
int PhysX<Generation>::actor_set_kinematic_target_transform(int object, int actor) {
  return Loaded::template with<Object>(0, object, [&](Plugin& physx, Object& o) {
    const vec4 position = o.get_absolute_position();
    const quat orientation = o.get_absolute_orientation();
    return physx.actor_set_kinematic_target_transform(actor, &position, &orientation);
  });
}

template <int Generation>
int PhysX<Generation>::actor_get_contact_info(int actor, int* state, float* xyz) {
  return Loaded::call(&Plugin::actor_get_contact_info, actor, state, xyz);
}

template <int Generation>
int PhysX<Generation>::actor_set_material(int actor, int material) {
  return Loaded::call(&Plugin::actor_set_material, actor, material);
}

template <int Generation>
int PhysX<Generation>::actor_update_mass(int actor, float mass) {
  return Loaded::call(&Plugin::actor_update_mass, actor, mass);
}

template <int Generation>
int PhysX<Generation>::actor_set_linear_damping(int actor, float damping) {
  return Loaded::call(&Plugin::actor_set_linear_damping, actor, damping);
}

template <int Generation>
int PhysX<Generation>::actor_set_angular_damping(int actor, float damping) {
  return Loaded::call(&Plugin::actor_set_angular_damping, actor, damping);
}

template <int Generation>
int PhysX<Generation>::actor_set_stabilization_threshold(int actor, float threshold) {
  return Loaded::call(&Plugin::actor_set_stabilization_threshold, actor, threshold);
}

template <int Generation>
int PhysX<Generation>::actor_set_kinematic_state(int actor, bool on) {
  return Loaded::call(&Plugin::actor_set_kinematic_state, actor, on);
}

template <int Generation>
int PhysX<Generation>::actor_enable_ccd(int actor, bool on) {
  return Loaded::call(&Plugin::actor_enable_ccd, actor, on);
}

template <int Generation>
int PhysX<Generation>::actor_set_solver_iterations(int actor, int first, int second) {
  return Loaded::call(&Plugin::actor_set_solver_iterations, actor, first, second);
}

template <int Generation>
int PhysX<Generation>::actor_set_max_depenetration_velocity(int actor, float velocity) {
  return Loaded::call(&Plugin::actor_set_max_depenetration_velocity, actor, velocity);
}

template <int Generation>
int PhysX<Generation>::actor_set_gravity_state(int actor, bool on) {
  return Loaded::call(&Plugin::actor_set_gravity_state, actor, on);
}

template <int Generation>
int PhysX<Generation>::actor_set_sleep_threshold(int actor, float threshold) {
  return Loaded::call(&Plugin::actor_set_sleep_threshold, actor, threshold);
}

template <int Generation>
int PhysX<Generation>::actor_get_sleep_threshold(int actor, float* threshold) {
  return Loaded::call(&Plugin::actor_get_sleep_threshold, actor, threshold);
}

template <int Generation>
int PhysX<Generation>::actor_is_sleeping(int actor, int* sleeping) {
  return Loaded::call(&Plugin::actor_is_sleeping, actor, sleeping);
}

template <int Generation>
int PhysX<Generation>::actor_put_to_sleep(int actor) {
  return Loaded::call(&Plugin::actor_put_to_sleep, actor);
}

template <int Generation>
int PhysX<Generation>::actor_wake_up(int actor, float value) {
  return Loaded::call(&Plugin::actor_wake_up, actor, value);
}

template <int Generation>
int PhysX<Generation>::actor_set_linear_velocity(int actor, float x, float y, float z) {
  return Loaded::call(&Plugin::actor_set_linear_velocity, actor, x, y, z);
}

template <int Generation>
int PhysX<Generation>::actor_get_linear_velocity(int actor, float* xyz) {
  return Loaded::call(&Plugin::actor_get_linear_velocity, actor, xyz);
}

template <int Generation>
int PhysX<Generation>::actor_get_linear_speed2(int actor, float* squared_speed) {
  return Loaded::call(&Plugin::actor_get_linear_speed2, actor, squared_speed);
}

template <int Generation>
int PhysX<Generation>::actor_set_angular_velocity(int actor, float x, float y, float z) {
  return Loaded::call(&Plugin::actor_set_angular_velocity, actor, x, y, z);
}

template <int Generation>
int PhysX<Generation>::actor_get_angular_velocity(int actor, float* xyz) {
  return Loaded::call(&Plugin::actor_get_angular_velocity, actor, xyz);
}

template <int Generation>
int PhysX<Generation>::actor_get_angular_speed2(int actor, float* squared_speed) {
  return Loaded::call(&Plugin::actor_get_angular_speed2, actor, squared_speed);
}

template <int Generation>
int PhysX<Generation>::actor_add_force(int actor, float x, float y, float z, int mode) {
  return Loaded::call(&Plugin::actor_add_force, actor, x, y, z, mode);
}

template <int Generation>
int PhysX<Generation>::actor_add_force_at_position(int actor, float x, float y, float z, float at_x, float at_y,
                                                   float at_z, int mode) {
  return Loaded::call(&Plugin::actor_add_force_at_position, actor, x, y, z, at_x, at_y, at_z, mode);
}

template <int Generation>
int PhysX<Generation>::actor_clear_forces(int actor) {
  return Loaded::call(&Plugin::actor_clear_forces, actor);
}

template <int Generation>
int PhysX<Generation>::joint_create(int, int* joint, int actor_0, int actor_1, const float* position_0,
                                    const float* angles_0, int type, const float* position_1, const float* angles_1) {
  const Pose first(position_0, angles_0), second(position_1, angles_1);
  return Loaded::ask(joint, &Plugin::joint_create, actor_0, actor_1, &first.position, &first.orientation, type,
                     &second.position, &second.orientation);
}

template <int Generation>
int PhysX<Generation>::joint_kill(int joint) {
  return Loaded::call(&Plugin::joint_kill, joint);
}

template <int Generation>
int PhysX<Generation>::joint_kill_all() {
  return Loaded::call(&Plugin::joint_kill_all);
}

template <int Generation>
int PhysX<Generation>::joint_is_broken(int joint) requires(Generation == 5) {
  return Loaded::call(&Plugin::joint_is_broken, joint);
}

template <int Generation>
int PhysX<Generation>::joint_set_break_force(int joint, float v1, float v2) {
  return Loaded::call(&Plugin::joint_set_break_force, joint, v1, v2);
}

template <int Generation>
int PhysX<Generation>::joint_distance_set_distances(int joint, float v1, float v2) {
  return Loaded::call(&Plugin::joint_distance_set_distances, joint, v1, v2);
}

template <int Generation>
int PhysX<Generation>::joint_distance_set_spring(int joint, float v1, float v2) {
  return Loaded::call(&Plugin::joint_distance_set_spring, joint, v1, v2);
}

template <int Generation>
int PhysX<Generation>::joint_prismatic_set_limits(int joint, float v1, float v2, float v3) {
  return Loaded::call(&Plugin::joint_prismatic_set_limits, joint, v1, v2, v3);
}

template <int Generation>
int PhysX<Generation>::joint_revolute_set_rotational_limits(int joint, float v1, float v2, float v3) {
  return Loaded::call(&Plugin::joint_revolute_set_rotational_limits, joint, v1, v2, v3);
}

template <int Generation>
int PhysX<Generation>::joint_set_motor_params(int joint, float v1, float v2, bool flag_1, bool flag_2) {
  return Loaded::call(&Plugin::joint_set_motor_params, joint, v1, v2, flag_1, flag_2);
}

template <int Generation>
int PhysX<Generation>::joint_spherical_set_limit_cone(int joint, float v1, float v2, float v3) {
  return Loaded::call(&Plugin::joint_spherical_set_limit_cone, joint, v1, v2, v3);
}

template <int Generation>
int PhysX<Generation>::joint_revolute_set_angular_limits(int joint, float v1, float v2, float v3, float v4, float v5,
                                                         float v6, float v7) {
  if constexpr (Generation < 5) {
    return Loaded::call(&Plugin::joint_revolute_set_angular_limits, joint, v1, v2, v3, v4, v5, v6, v7);
  } else {
    return Loaded::call(&Plugin::joint_revolute_set_angular_limits, joint, v1, v2, v3, v4, v5, v6);
  }
}

template class PhysX<3>;
template class PhysX<4>;
template class PhysX<5>;

}  // namespace tve
