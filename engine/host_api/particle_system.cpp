#include "engine/host_api/particle_system.h"

#include "core/drawables/particle_system.h"

#include "engine/host_api/creation.h"

using namespace tve;
using tvc::ParticleAction;
using tvc::ParticleEmitter;
using tvc::ParticleSystem;
using tvc::vec3;

namespace {

/// Makes an emitter or an action, which belongs to its system, findable by its id.
int publish(Window3D& window, tvc::Node* part, int* id) {
  Kernel::get()->add_TVC_node_to_cache(part);
  window.add_TVC_node(part);
  return put_id(id, part);
}

int create_action(int system, ParticleAction::Type type, int* action) {
  return with<ParticleSystem>(system, [&](ParticleSystem& s, Window3D& w) {
    ParticleAction* created = s.create_action();
    created->set_action_type(type);
    return publish(w, created, action);
  });
}

}  // namespace

int tve_ps_create(int window, int* system, size_t max_particles, float lifetime) {
  return tve_ps_create_v2(window, system, max_particles, lifetime, 3);
}

int tve_ps_create_v2(int window, int* system, size_t max_particles, float lifetime, int components) {
  if (components != 3 && components != 4) return 0;
  const tvc::Ref<ParticleSystem> created = tvc::make_ref<ParticleSystem>();
  created->set_particle_lifetime(lifetime);
  return (max_particles == 0 || created->initialize_v2(max_particles, components)) &&
         adopt<SceneNodeParticleSystem>(window, *created, system);
}

// --- A system's parts and steps. These use the script's own window, whichever is named.

int tve_ps_create_emitter_point(int /*window*/, int system, int* emitter) {
  return with<ParticleSystem>(system,
                              [&](ParticleSystem& s, Window3D& w) { return publish(w, s.create_emitter(), emitter); });
}

int tve_ps_create_action_gravity(int /*window*/, int system, int* action) {
  return create_action(system, ParticleAction::kGravity, action);
}

int tve_ps_create_action_size(int /*window*/, int system, int* action) {
  return create_action(system, ParticleAction::kSize, action);
}

int tve_ps_process_particles(int /*window*/, int system, float seconds) {
  return with<ParticleSystem>(system, [&](ParticleSystem& s) { s.update(seconds); });
}

int tve_ps_process_particle_emitters(int /*window*/, int system, float seconds) {
  return with<ParticleSystem>(system, [&](ParticleSystem& s) { s.process_particle_emitters(seconds); });
}

int tve_ps_process_particle_actions(int /*window*/, int system, float seconds) {
  return with<ParticleSystem>(system, [&](ParticleSystem& s) { s.process_particle_actions(seconds); });
}

int tve_ps_update_particles_lifetime(int /*window*/, int system, float seconds) {
  return with<ParticleSystem>(system, [&](ParticleSystem& s) { s.update_particles_lifetime(seconds); });
}

int tve_ps_render_particles(int /*window*/, int system) {
  return with<ParticleSystem>(system, [](ParticleSystem& s, Window3D& w) { s.render(w.get_renderer()); });
}

int tve_ps_get_num_alive_particles(int /*window*/, int system, size_t* count) {
  return count && with<ParticleSystem>(system, [&](ParticleSystem& s) { *count = s.get_num_alive_particles(); });
}

// --- Emitters and actions

int tve_ps_emitter_set_particle_rate_and_speed(int window, int emitter, float rate, float speed) {
  return with<ParticleEmitter>(window, emitter, [&](ParticleEmitter& e) {
    e.set_particle_rate(rate);
    e.set_particle_speed(speed);
  });
}

int tve_ps_emitter_set_spawn_directions(int window, int emitter, const float* min, const float* max) {
  return min && max && with<ParticleEmitter>(window, emitter, [&](ParticleEmitter& e) {
           e.set_spawn_directions(vec3(min), vec3(max));
         });
}

int tve_ps_emitter_set_spawn_positions(int window, int emitter, const float* min, const float* max) {
  return min && max && with<ParticleEmitter>(window, emitter, [&](ParticleEmitter& e) {
           e.set_spawn_positions(vec3(min), vec3(max));
         });
}

int tve_ps_action_set_gravity(int window, int action, const float* gravity) {
  return gravity && with<ParticleAction>(window, action, [&](ParticleAction& a) { a.set_gravity(vec3(gravity)); });
}

int tve_ps_action_add_size(int window, int action, float size) {
  return with<ParticleAction>(window, action, [&](ParticleAction& a) { a.add_size(size); });
}
