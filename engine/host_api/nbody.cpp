#include "engine/host_api/nbody.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/drawables/vertex_pool.h"
#include "engine/host_api/lookup.h"

using namespace tve;
using tvc::vec4;
using Bodies = SceneNodeVertexPool::Bodies;

namespace {

constexpr double kGravitationalConstant = 6.67428e-11;
constexpr double kAstronomicalUnit = 1.4959788e11;
constexpr double kSoftening = 0.0001;  ///< Added to squared distances, so that none is 0.
constexpr double kPointScaleDivisor = 20;

/// `action(Bodies&)` or `action(Bodies&, tvc::VertexPool&)`.
template <typename Action>
int with_bodies(int window, int pool, Action action) {
  return with<tvc::VertexPool>(window, pool, [&](tvc::VertexPool& p, Window3D& w) -> int {
    auto* node = node_cast<SceneNodeVertexPool>(w.fetch_scene_node_from_cache(pool));
    return detail::act(action, node && !node->nbody.masses.empty() ? &node->nbody : nullptr, &p);
  });
}

template <typename T>
int set_values(int window, int pool, std::vector<T> Bodies::*array, size_t first, const T* values, size_t count) {
  return values && with_bodies(window, pool, [&](Bodies& bodies) {
           std::vector<T>& stored = bodies.*array;
           if (first >= stored.size()) return 0;
           std::copy_n(values, std::min(count, stored.size() - first), stored.begin() + first);
           return 1;
         });
}

/// Squared distances and products of masses overflow a float.
struct Acceleration {
  double x = 0, y = 0, z = 0;
};

/// The body's own mass does not enter, so one without any falls like the others.
Acceleration acceleration_of(const Bodies& bodies, size_t body) {
  const vec4& here = bodies.positions[body];
  Acceleration sum;
  for (size_t other = 0; other < bodies.positions.size(); ++other) {
    if (other == body) continue;
    const vec4& there = bodies.positions[other];
    const double dx = double{there.x} - here.x, dy = double{there.y} - here.y, dz = double{there.z} - here.z;
    const double squared = dx * dx + dy * dy + dz * dz + kSoftening;
    const double pull = kGravitationalConstant * bodies.masses[other] / (squared * std::sqrt(squared));
    sum.x += pull * dx;
    sum.y += pull * dy;
    sum.z += pull * dz;
  }
  return sum;
}

template <typename Rate>
void advance(vec4& value, const Rate& rate, double seconds) {
  value.set(value.x + rate.x * seconds, value.y + rate.y * seconds, value.z + rate.z * seconds, value.w);
}

void step(Bodies& bodies, tvc::VertexPool& pool, double seconds, double scale) {
  const size_t count = bodies.positions.size();
  for (size_t i = 0; i < count; ++i) {
    const Acceleration a = acceleration_of(bodies, i);
    const double mass = bodies.masses[i];
    bodies.forces[i].set(a.x * mass, a.y * mass, a.z * mass, 0);
    advance(bodies.velocities[i], a, seconds);
  }
  const double view = scale / kAstronomicalUnit;
  for (size_t i = 0; i < count; ++i) {
    vec4& p = bodies.positions[i];
    advance(p, bodies.velocities[i], seconds);
    pool.set_vertex_position(i, vec4(p.x * view, p.y * view, p.z * view, p.w * scale / kPointScaleDivisor));
  }
}

}  // namespace

int tve_vertexpool_nbody_set_positions(int window, int pool, const vec4* positions, size_t count) {
  return set_values(window, pool, &Bodies::positions, 0, positions, count);
}

int tve_vertexpool_nbody_set_velocities(int window, int pool, const vec4* velocities, size_t count) {
  return set_values(window, pool, &Bodies::velocities, 0, velocities, count);
}

int tve_vertexpool_nbody_set_masses(int window, int pool, const float* masses, size_t count) {
  return set_values(window, pool, &Bodies::masses, 0, masses, count);
}

int tve_vertexpool_nbody_set_vel_damping(int window, int pool, const float* damping, size_t count) {
  return set_values(window, pool, &Bodies::velocity_damping, 0, damping, count);
}

int tve_vertexpool_nbody_set_position(int window, int pool, size_t index, const vec4& position) {
  return set_values(window, pool, &Bodies::positions, index, &position, 1);
}

int tve_vertexpool_nbody_set_velocity(int window, int pool, size_t index, const vec4& velocity) {
  return set_values(window, pool, &Bodies::velocities, index, &velocity, 1);
}

int tve_vertexpool_nbody_set_mass(int window, int pool, size_t index, float mass) {
  return set_values(window, pool, &Bodies::masses, index, &mass, 1);
}

int tve_vertexpool_nbody_run_gravitational_simulation_step(int window, int pool, float seconds, float scale) {
  return with_bodies(window, pool, [&](Bodies& bodies, tvc::VertexPool& p) { step(bodies, p, seconds, scale); });
}
