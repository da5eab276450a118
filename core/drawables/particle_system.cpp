#include "core/drawables/particle_system.h"

#include <algorithm>
#include <new>
#include <numeric>

#include "core/math/random.h"
#include "core/scene/line_list.h"

namespace tvc {
namespace {

constexpr float kSpeedVariance = 1;
constexpr float kSizeAtSpawn = 1;
constexpr float kSizeOutsideList = 100;

void store(std::vector<float>& array, std::size_t offset, const vec3& v) {
  array[offset] = v.x;
  array[offset + 1] = v.y;
  array[offset + 2] = v.z;
}

}  // namespace

void ParticlePool::set_position(std::size_t index, const vec3& position) {
  store(positions, index * components, position);
}

void ParticlePool::set_velocity(std::size_t index, const vec3& velocity) {
  store(velocities, index * components, velocity);
}

bool ParticlePool::spawn(const vec3& position, const vec3& velocity) {
  if (dead.empty() || !(lifetime > 0)) return false;
  const std::size_t index = dead.back();
  dead.pop_back();
  set_position(index, position);
  set_velocity(index, velocity);
  sizes[index] = kSizeAtSpawn;
  lives[index] = lifetime;
  return true;
}

vec3 ParticleEmitter::Range::draw() const {
  return {Math::rnd(min.x, max.x), Math::rnd(min.y, max.y), Math::rnd(min.z, max.z)};
}

void ParticleEmitter::process(ParticlePool& pool, float seconds) {
  const float due = rate_ * seconds;
  if (emitter_type_ != kPoint || !(due > 0) || std::isinf(due)) return;
  double whole = 0;
  carried_ = std::modf(carried_ + due, &whole);

  const float variance = std::min(kSpeedVariance, std::abs(speed_));
  for (; whole > 0; --whole) {
    const vec3 velocity = directions_.draw().normalized() * (speed_ + Math::rnd(-variance, variance));
    if (!pool.spawn(get_position().get_vec3() + positions_.draw(), velocity)) break;
  }
}

void ParticleAction::process(ParticlePool& pool, float seconds) const {
  for (std::size_t i = 0; i < pool.size(); ++i) {
    if (!(pool.lives[i] > 0)) continue;
    if (action_type_ == kGravity) {
      pool.set_velocity(i, pool.get_velocity(i) + gravity_ * seconds);
      pool.set_position(i, pool.get_position(i) + pool.get_velocity(i) * seconds);
    } else if (action_type_ == kSize) {
      pool.sizes[i] = size_at(pool.lives[i] / pool.lifetime);
    }
  }
}

float ParticleAction::size_at(float life_fraction) const {
  if (sizes_.empty() || !(life_fraction >= 0 && life_fraction <= 1)) return kSizeOutsideList;
  const std::size_t last = sizes_.size() - 1;
  const float place = life_fraction * static_cast<float>(last);
  const std::size_t below = std::min(static_cast<std::size_t>(place), last);
  return std::lerp(sizes_[below], sizes_[std::min(below + 1, last)], place - static_cast<float>(below));
}

int ParticleSystem::initialize_v2(std::size_t max_particles, int components) {
  if (pool_.size() > 0) return 1;
  if ((components != 3 && components != 4) || !allocate_vertices(max_particles, PRIMITIVE_POINTS)) return 0;
  set_vertex_draw_range(0, 0);
  geometry().set_vb_usage(BUFFER_USAGE_DYNAMIC_DRAW);

  ParticlePool pool{.components = components, .lifetime = pool_.lifetime};
  try {
    pool.positions.resize(max_particles * components);
    pool.velocities.resize(max_particles * components);
    pool.sizes.resize(max_particles);
    pool.lives.resize(max_particles);
    pool.dead.resize(max_particles);
  } catch (const std::bad_alloc&) {
    geometry().free_vertex_data();
    return 0;
  }
  std::iota(pool.dead.rbegin(), pool.dead.rend(), 0);
  pool_ = std::move(pool);
  return 1;
}

ParticleEmitter* ParticleSystem::get_emitter_by_index(std::size_t index) const {
  return index < emitters_.size() ? emitters_[index].get() : nullptr;
}

ParticleAction* ParticleSystem::get_action_by_index(std::size_t index) const {
  return index < actions_.size() ? actions_[index].get() : nullptr;
}

int ParticleSystem::_update(float seconds) {
  process_particle_emitters(seconds);
  process_particle_actions(seconds);
  update_particles_lifetime(seconds);
  return GeometryObject::_update(seconds);
}

void ParticleSystem::process_particle_emitters(float seconds) {
  for (const Ref<ParticleEmitter>& emitter : emitters_) emitter->process(pool_, seconds);
}

void ParticleSystem::process_particle_actions(float seconds) {
  for (const Ref<ParticleAction>& action : actions_) action->process(pool_, seconds);
}

void ParticleSystem::update_particles_lifetime(float seconds) {
  Vertex* vertices = geometry().get_vertex_ptr();
  long long alive = 0;
  for (std::size_t i = 0; i < pool_.size(); ++i) {
    float& life = pool_.lives[i];
    if (!(life > 0)) continue;
    life -= seconds;
    if (life > 0) {
      const vec4 size_and_life(pool_.sizes[i], life / pool_.lifetime, 0, 1);
      vertices[alive++] = {.position = pool_.get_position(i), .uv0 = size_and_life, .color = kWhite};
    } else {
      pool_.dead.push_back(i);
    }
  }
  geometry().update_interleaved_vertex_array_set_state(true);
  set_vertex_draw_range(0, alive);
}

}  // namespace tvc
