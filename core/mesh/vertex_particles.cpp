#include <algorithm>

#include "core/mesh/mesh.h"

namespace tvc {
namespace {

/// For each particle, sets the weight to 0 if `pins(borders)`, given the mask of the borders that it lies on.
template <class Pins>
int pin_particles(std::span<vec4> particles, Pins pins) {
  if (particles.empty()) return 0;
  vec3 low = particles[0].get_vec3(), high = low;
  for (const vec4& p : particles) {
    low = min_of(low, p.get_vec3());
    high = max_of(high, p.get_vec3());
  }
  for (vec4& p : particles) {
    const int borders = (p.x <= low.x) * MESH_PLANE_BORDER_MIN_X | (p.x >= high.x) * MESH_PLANE_BORDER_MAX_X |
                        (p.y <= low.y) * MESH_PLANE_BORDER_MIN_Y | (p.y >= high.y) * MESH_PLANE_BORDER_MAX_Y |
                        (p.z <= low.z) * MESH_PLANE_BORDER_MIN_Z | (p.z >= high.z) * MESH_PLANE_BORDER_MAX_Z;
    if (pins(borders)) p.w = 0;
  }
  return 1;
}

}  // namespace

vec4* Mesh::get_vertex_particles() {
  return data().vertex_particles.empty() ? nullptr : data().vertex_particles.data();
}

void Mesh::set_vertex_particle(size_t i, const vec4& particle) {
  if (i < data().vertex_particles.size()) data().vertex_particles[i] = particle;
}

void Mesh::set_vertex_particle_w(size_t i, float w) {
  if (i < data().vertex_particles.size()) data().vertex_particles[i].w = w;
}

void Mesh::set_vertices_particle_w(float w) {
  for (vec4& particle : data().vertex_particles) particle.w = w;
}

int Mesh::update_vertex_particle_from_position() {
  std::vector<vec4>& particles = data().vertex_particles;
  for (size_t i = 0; i < particles.size(); ++i) particles[i] = record_->get_position_4f(i);
  return !particles.empty();
}

int Mesh::vertex_particle_attach_border(MESH_PLANE_BORDER_TYPE mask) {
  return pin_particles(data().vertex_particles, [mask](int borders) { return (borders & mask) != 0; });
}

int Mesh::vertex_particle_attach_border_two_points(MESH_PLANE_BORDER_TYPE mask) {
  constexpr int kX = MESH_PLANE_BORDER_MIN_X | MESH_PLANE_BORDER_MAX_X;
  constexpr int kZ = MESH_PLANE_BORDER_MIN_Z | MESH_PLANE_BORDER_MAX_Z;
  return pin_particles(data().vertex_particles, [mask](int borders) {
    return (borders & kX) && (borders & kZ) && (borders & mask & (kX | kZ));
  });
}

}  // namespace tvc
