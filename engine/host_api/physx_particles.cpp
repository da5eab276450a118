#include "core/drawables/particle_system.h"
#include "core/drawables/vertex_pool.h"
#include "core/mesh/mesh.h"
#include "engine/host_api/physx.h"
#include "engine/host_api/pose.h"

namespace tve {
namespace {

tvc::ParticlePool* pool_of(tvc::ParticleSystem* system) { return system ? system->get_particle_pool() : nullptr; }

/// Calls an operation that copies particles to or from `pool`; 0 when there is no pool.
template <typename Loaded>
int transfer(auto operation, int system, auto* pool, auto... count) {
  return pool ? Loaded::call(operation, system, pool, count...) : 0;
}

template <int Generation, typename Loaded>
int transfer_positions(auto operation, int system, int vertex_pool, unsigned count) {
  auto* pool = find_own<tvc::VertexPool>(vertex_pool);
  if constexpr (Generation == 3) {
    return transfer<Loaded>(operation, system, pool);
  } else {
    return transfer<Loaded>(operation, system, pool, count);
  }
}

}  // namespace

template <int Generation>
int PhysX<Generation>::cloth_create_from_mesh(int window, int scene, int mesh, int* cloth, int flag,
                                              const float* position, const float* angles,
                                              const float* vector) requires(Generation == 3) {
  return Loaded::template with<tvc::Mesh>(window, mesh, [&](Plugin& physx, tvc::Mesh& m) {
    const Pose pose(position, angles);
    const tvc::vec4 direction(vector[0], vector[1], vector[2], 0);
    put(cloth, physx.cloth_create_from_mesh(flag != 0, scene, &m, &pose.position, &pose.orientation, &direction));
  });
}

template <int Generation>
int PhysX<Generation>::cloth_update_mesh_vertex_data(int window, int cloth, int mesh, bool flag_1,
                                                     bool flag_2) requires(Generation == 3) {
  return Loaded::template with<tvc::Mesh>(window, mesh, [&](Plugin& physx, tvc::Mesh& m) {
    return physx.cloth_update_mesh_vertex_data(cloth, &m, flag_1, flag_2);
  });
}

template <int Generation>
int PhysX<Generation>::cloth_update_particles_from_mesh_particles(int window, int cloth,
                                                                  int mesh) requires(Generation == 3) {
  return Loaded::template with<tvc::Mesh>(window, mesh, [&](Plugin& physx, tvc::Mesh& m) {
    return physx.cloth_update_particles_from_mesh_particles(cloth, &m);
  });
}

template <int Generation>
int PhysX<Generation>::cloth_is_running_on_gpu(int cloth, int* on) requires(Generation == 3) {
  return on && Loaded::ask(on, &Plugin::cloth_is_running_on_gpu, cloth);
}

template <int Generation>
int PhysX<Generation>::cloth_set_gpu_state(int cloth, bool on) requires(Generation == 3) {
  return Loaded::call(&Plugin::cloth_set_gpu_state, cloth, on);
}

template <int Generation>
int PhysX<Generation>::cloth_set_external_acceleration(int cloth, const float* xyz) requires(Generation == 3) {
  return Loaded::call(&Plugin::cloth_set_external_acceleration, cloth, xyz);
}

template <int Generation>
int PhysX<Generation>::cloth_set_damping_coefficient(int cloth, float coefficient) requires(Generation == 3) {
  return Loaded::call(&Plugin::cloth_set_damping_coefficient, cloth, coefficient);
}

template <int Generation>
int PhysX<Generation>::cloth_set_friction_coefficient(int cloth, float coefficient) requires(Generation == 3) {
  return Loaded::call(&Plugin::cloth_set_friction_coefficient, cloth, coefficient);
}

template <int Generation>
int PhysX<Generation>::cloth_set_drag_coefficient(int cloth, float coefficient) requires(Generation == 3) {
  return Loaded::call(&Plugin::cloth_set_drag_coefficient, cloth, coefficient);
}

template <int Generation>
int PhysX<Generation>::cloth_set_solver_frequency(int cloth, float frequency) requires(Generation == 3) {
  return Loaded::call(&Plugin::cloth_set_solver_frequency, cloth, frequency);
}

template <int Generation>
int PhysX<Generation>::cloth_set_solver_type(int cloth, int type) requires(Generation == 3) {
  return Loaded::call(&Plugin::cloth_set_solver_type, cloth, type);
}

template <int Generation>
int PhysX<Generation>::cloth_set_stiffness(int cloth, float stiffness) requires(Generation == 3) {
  return Loaded::call(&Plugin::cloth_set_stiffness, cloth, stiffness);
}

template <int Generation>
int PhysX<Generation>::cloth_add_collision_plane(int cloth, const float* plane) requires(Generation == 3) {
  if (!plane) return 0;
  const tvc::vec4 values(plane);
  return Loaded::call(&Plugin::cloth_add_collision_plane, cloth, &values);
}

template <int Generation>
int PhysX<Generation>::cloth_set_collision_sphere(int cloth, const float* sphere) requires(Generation == 3) {
  if (!sphere) return 0;
  const tvc::vec4 values(sphere);
  return Loaded::call(&Plugin::cloth_set_collision_sphere, cloth, &values, 1);
}

template <int Generation>
int PhysX<Generation>::particle_system_create(int scene, int* system, size_t count, bool flag_1,
                                              bool flag_2) requires(Generation == 3) {
  return Loaded::ask(system, &Plugin::particle_system_create, scene, count, flag_1, flag_2);
}

template <int Generation>
int PhysX<Generation>::particle_system_create_fluid(int scene, int* system, size_t count, float v1, float v2, float v3,
                                                    bool flag_1, bool flag_2, float v4, float v5, float v6,
                                                    float v7) requires(Generation == 3) {
  return Loaded::ask(system, &Plugin::particle_system_create_fluid, scene, count, flag_1, flag_2, v1, v2, v3, v4, v5,
                     v6, v7);
}

template <int Generation>
int PhysX<Generation>::particle_system_create_v1(int scene, int* system, unsigned count_1, unsigned count_2,
                                                 unsigned count_3, float v1, float v2) requires(Generation == 5) {
  return Loaded::create(system, &Plugin::particle_system_create_v1, scene, count_1, count_2, count_3, 100000u, v1, v2);
}

template <int Generation>
int PhysX<Generation>::particle_system_create_v2(int scene, int* system, unsigned count, float v1,
                                                 float v2) requires(Generation == 5) {
  return Loaded::create(system, &Plugin::particle_system_create_v2, scene, count, v1, v2);
}

template <int Generation>
int PhysX<Generation>::particle_system_position_to_vertex_pool(int system, int vertex_pool,
                                                               unsigned count) requires(Generation != 4) {
  return transfer_positions<Generation, Loaded>(&Plugin::particle_system_position_to_vertex_pool, system, vertex_pool,
                                                count);
}

template <int Generation>
int PhysX<Generation>::particle_system_position_from_vertex_pool(int system, int vertex_pool,
                                                                 unsigned count) requires(Generation != 4) {
  return transfer_positions<Generation, Loaded>(&Plugin::particle_system_position_from_vertex_pool, system, vertex_pool,
                                                count);
}

template <int Generation>
int PhysX<Generation>::particle_system_to_TVC_ps(int system, int engine_system) requires(Generation == 3) {
  return transfer<Loaded>(&Plugin::particle_system_to_particle_pool, system,
                          pool_of(find_own<tvc::ParticleSystem>(engine_system)));
}

template <int Generation>
int PhysX<Generation>::particle_system_from_TVC_ps(int system, int engine_system) requires(Generation == 3) {
  return transfer<Loaded>(&Plugin::particle_system_from_particle_pool, system,
                          pool_of(find_own<tvc::ParticleSystem>(engine_system)));
}

template <int Generation>
int PhysX<Generation>::particle_system_position_to_tvc_particle_system(int system, int engine_system,
                                                                       unsigned count) requires(Generation == 5) {
  return transfer<Loaded>(&Plugin::particle_system_position_to_particle_pool, system,
                          pool_of(Kernel::get()->fetch<tvc::ParticleSystem>(engine_system)), count);
}

template <int Generation>
int PhysX<Generation>::particle_system_position_from_tvc_particle_system(int system, int engine_system,
                                                                         unsigned count) requires(Generation == 5) {
  return transfer<Loaded>(&Plugin::particle_system_position_from_particle_pool, system,
                          pool_of(Kernel::get()->fetch<tvc::ParticleSystem>(engine_system)), count);
}

template <int Generation>
int PhysX<Generation>::particle_system_get_num_active_particles(int system, unsigned* count) requires(Generation == 5) {
  return count && Loaded::ask(count, &Plugin::particle_system_get_num_active_particles, system);
}

template <int Generation>
int PhysX<Generation>::particle_system_set_num_active_particles(int system, unsigned count) requires(Generation == 5) {
  return Loaded::call(&Plugin::particle_system_set_num_active_particles, system, count);
}

template <int Generation>
int PhysX<Generation>::particle_system_set_gpu_state(int system, bool on) requires(Generation == 3) {
  return Loaded::call(&Plugin::particle_system_set_gpu_state, system, on);
}

template <int Generation>
int PhysX<Generation>::particle_system_pbd_set_wind(int system, float x, float y, float z) requires(Generation == 5) {
  return Loaded::call(&Plugin::particle_system_pbd_set_wind, system, x, y, z);
}

template <int Generation>
int PhysX<Generation>::particle_system_pbd_set_fluid_boundary_density_scale(int system,
                                                                            float scale) requires(Generation == 5) {
  return Loaded::call(&Plugin::particle_system_pbd_set_fluid_boundary_density_scale, system, scale);
}

template <int Generation>
int PhysX<Generation>::particle_system_pbd_set_fluid_rest_offset(int system, float offset) requires(Generation == 5) {
  return Loaded::call(&Plugin::particle_system_pbd_set_fluid_rest_offset, system, offset);
}

template <int Generation>
int PhysX<Generation>::particle_system_pbd_set_grid_size_xyz(int system, unsigned x, unsigned y,
                                                             unsigned z) requires(Generation == 5) {
  return Loaded::call(&Plugin::particle_system_pbd_set_grid_size_xyz, system, x, y, z);
}

template <int Generation>
int PhysX<Generation>::particle_system_set_solver_iteration_counts(int system, unsigned first,
                                                                   unsigned second) requires(Generation == 5) {
  return Loaded::call(&Plugin::particle_system_set_solver_iteration_counts, system, first, second);
}

template <int Generation>
int PhysX<Generation>::particle_system_set_particle_flag(int system, const char* flag,
                                                         bool on) requires(Generation == 5) {
  return Loaded::call(&Plugin::particle_system_set_particle_flag, system, flag, on);
}

template <int Generation>
int PhysX<Generation>::particle_system_set_max_depenetration_velocity(int system,
                                                                      float velocity) requires(Generation == 5) {
  return Loaded::call(&Plugin::particle_system_set_max_depenetration_velocity, system, velocity);
}

template <int Generation>
int PhysX<Generation>::particle_system_set_max_velocity(int system, float velocity) requires(Generation == 5) {
  return Loaded::call(&Plugin::particle_system_set_max_velocity, system, velocity);
}

template <int Generation>
int PhysX<Generation>::particle_system_set_rest_contact_offset(int system, float v1,
                                                               float v2) requires(Generation == 5) {
  return Loaded::call(&Plugin::particle_system_set_rest_contact_offset, system, v1, v2);
}

template <int Generation>
int PhysX<Generation>::particle_system_set_particle_contact_offset(int system, float offset) requires(Generation == 5) {
  return Loaded::call(&Plugin::particle_system_set_particle_contact_offset, system, offset);
}

template <int Generation>
int PhysX<Generation>::particle_system_enable_ccd(int system, bool on) requires(Generation == 5) {
  return Loaded::call(&Plugin::particle_system_enable_ccd, system, on);
}

template <int Generation>
int PhysX<Generation>::particle_system_pbd_material_set_viscosity(int system, float value) requires(Generation == 5) {
  return Loaded::call(&Plugin::particle_system_pbd_material_set_viscosity, system, value);
}

template <int Generation>
int PhysX<Generation>::particle_system_pbd_material_set_surface_tension(int system,
                                                                        float value) requires(Generation == 5) {
  return Loaded::call(&Plugin::particle_system_pbd_material_set_surface_tension, system, value);
}

template <int Generation>
int PhysX<Generation>::particle_system_pbd_material_set_cohesion(int system, float value) requires(Generation == 5) {
  return Loaded::call(&Plugin::particle_system_pbd_material_set_cohesion, system, value);
}

template <int Generation>
int PhysX<Generation>::particle_system_pbd_material_set_vorticity_confinement(int system,
                                                                              float value) requires(Generation == 5) {
  return Loaded::call(&Plugin::particle_system_pbd_material_set_vorticity_confinement, system, value);
}

template class PhysX<3>;
template class PhysX<4>;
template class PhysX<5>;

}  // namespace tve
