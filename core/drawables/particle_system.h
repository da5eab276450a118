#pragma once

#include <vector>

#include "core/scene/geometry_object.h"

namespace tvc {

/// A fixed number of particles, as arrays. A particle keeps its index for life, and is alive while its life is above 0.
struct ParticlePool {
  std::size_t size() const { return lives.size(); }
  vec3 get_position(std::size_t index) const { return vec3(&positions[index * components]); }
  vec3 get_velocity(std::size_t index) const { return vec3(&velocities[index * components]); }
  void set_position(std::size_t index, const vec3& position);
  void set_velocity(std::size_t index, const vec3& velocity);
  /// Brings a dead particle to life. False when all are alive.
  bool spawn(const vec3& position, const vec3& velocity);

  /// Floats for each position and velocity: 3 or 4.
  int components = 3;
  std::vector<float> positions;
  std::vector<float> velocities;
  std::vector<float> sizes;
  /// Seconds left, and seconds that a new particle gets.
  std::vector<float> lives;
  float lifetime = 1;
  std::vector<std::size_t> dead;
};

/// Spawns particles around its own position, in the space of the particle system.
class ParticleEmitter : public Object {
 public:
  static constexpr NodeType kType = NodeType::kParticleEmitter;
  enum Type { kPoint };

  ParticleEmitter() { set_type(kType); }

  /// Any other type spawns nothing.
  void set_emitter_type(int type) { emitter_type_ = type; }
  void set_particle_rate(float per_second) { rate_ = per_second; }
  /// A particle's speed differs from this by at most the variance of 1, but keeps its sign.
  void set_particle_speed(float speed) { speed_ = speed; }
  /// Each component is drawn uniformly from its range; the direction is then scaled to the speed.
  void set_spawn_directions(const vec3& min, const vec3& max) { directions_ = {min, max}; }
  void set_spawn_positions(const vec3& min, const vec3& max) { positions_ = {min, max}; }

  /// Spawns the whole particles that are due, and carries the fraction over.
  void process(ParticlePool& pool, float seconds);

 private:
  struct Range {
    vec3 min;
    vec3 max;
    vec3 draw() const;
  };

  int emitter_type_ = kPoint;
  float rate_ = 50;
  float speed_ = 2;
  Range positions_{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
  Range directions_{{-1, -1, -1}, {1, 1, 1}};
  double carried_ = 0;
};

/// Changes the living particles at each step.
class ParticleAction : public Object {
 public:
  static constexpr NodeType kType = NodeType::kParticleAction;
  /// Gravity accelerates and moves them; nothing else does. Size runs through the list of sizes, from the last at birth
  /// to the first at death.
  enum Type { kGravity, kSize };

  ParticleAction() { set_type(kType); }

  /// Any other type does nothing.
  void set_action_type(int type) { action_type_ = type; }
  void set_gravity(const vec3& gravity) { gravity_ = gravity; }
  void add_size(float size) { sizes_.push_back(size); }

  void process(ParticlePool& pool, float seconds) const;

 private:
  float size_at(float life_fraction) const;

  int action_type_ = kGravity;
  vec3 gravity_{0, -9.81f, 0};
  std::vector<float> sizes_;
};

/// Particles simulated on the CPU and drawn as white points. A vertex's first texture coordinate holds the particle's
/// size and the fraction of its life that is left.
class ParticleSystem : public GeometryObject {
 public:
  static constexpr NodeType kType = NodeType::kParticleSystem;

  ParticleSystem() { set_type(kType); }

  /// One step: emitters, actions, lifetimes.
  int _update(float seconds) override;

  /// Sizes the pool, once: later calls change nothing. 0 for a count of 0, components other than 3 or 4, or without
  /// memory.
  int initialize(std::size_t max_particles) { return initialize_v2(max_particles, 3); }
  int initialize_v2(std::size_t max_particles, int components);
  void set_particle_lifetime(float seconds) { pool_.lifetime = seconds; }
  ParticlePool* get_particle_pool() { return &pool_; }
  std::size_t get_num_alive_particles() const { return pool_.size() - pool_.dead.size(); }

  /// The system holds its emitters and actions, in the order of their creation. The getters give null past the end.
  ParticleEmitter* create_emitter() { return emitters_.emplace_back(make_ref<ParticleEmitter>()).get(); }
  ParticleAction* create_action() { return actions_.emplace_back(make_ref<ParticleAction>()).get(); }
  std::size_t get_num_emitters() const { return emitters_.size(); }
  std::size_t get_num_actions() const { return actions_.size(); }
  ParticleEmitter* get_emitter_by_index(std::size_t index) const;
  ParticleAction* get_action_by_index(std::size_t index) const;

  void process_particle_emitters(float seconds);
  void process_particle_actions(float seconds);
  /// Ages the particles and packs the living ones for drawing.
  void update_particles_lifetime(float seconds);

 private:
  ParticlePool pool_;
  std::vector<Ref<ParticleEmitter>> emitters_;
  std::vector<Ref<ParticleAction>> actions_;
};

}  // namespace tvc
