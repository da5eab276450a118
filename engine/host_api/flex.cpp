#include "engine/host_api/flex.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <numeric>

#include "core/interfaces/flex.h"
#include "core/mesh/mesh.h"
#include "core/render/vertex_buffer.h"
#include "engine/core/demo_state.h"
#include "engine/core/geometry_registry.h"
#include "engine/host_api/bridge.h"

using namespace tve;

namespace {

using Ops = FleXPlugin;
using Loading = Bridge<Ops, PluginKind::kFlex, Access::kLoad>;
using Loaded = Bridge<Ops, PluginKind::kFlex, Access::kIfLoaded>;

constexpr size_t kVector = sizeof(tvc::vec4);

/// The count that each particle set was created with, since the plug-in does not say how long its arrays are.
using Sizes = std::map<int, int>;

int with_sizes(auto action) {
  return with_core([&](Core3D& core) { return core.demo_state().with_locked<Sizes>(action); });
}

bool holds(int particles, int count) {
  return count >= 0 && with_sizes([&](Sizes& sizes) { return sizes.contains(particles) && count <= sizes[particles]; });
}

/// Maps a set's positions and a vertex buffer of at least `size` bytes around `copy(positions, vertices)`.
int copy_positions(int particles, int count, int vertex_buffer, size_t size, const char* access, auto copy) {
  tvc::VertexBuffer* buffer =
      with_core([&](Core3D& core) { return core.geometries().vertex_buffer_get(vertex_buffer); });
  if (!buffer || size > buffer->get_size() || !holds(particles, count)) return 0;
  return Loaded::with_window(0, [&](Ops& flex, Window3D& window) {
    const float* positions = flex.particles_map_position(particles);
    if (!positions) return false;
    char* vertices = static_cast<char*>(buffer->map(window.get_renderer(), access));
    if (vertices) {
      copy(positions, vertices);
      buffer->unmap(window.get_renderer());
    }
    flex.particles_unmap_position(particles);
    return vertices != nullptr;
  });
}

// A script chooses offset and stride, so the colour need not be aligned.
void fade_color(char* bytes, float step) {
  tvc::vec4 color;
  std::memcpy(&color, bytes, kVector);
  color.w = std::max(color.w - step, 0.f);
  std::memcpy(bytes, &color, kVector);
}

tvc::vec4 or_default(const float* xyzw) { return xyzw ? tvc::vec4(xyzw) : tvc::vec4(); }

std::array<float, 4> orientation_from(const float* angles) {
  tvc::quat q;
  if (angles) q.from_euler(angles[0], angles[1], angles[2]);
  return {q.x, q.y, q.z, q.w};
}

}  // namespace

tvc::Plugin* tve_flex_get_plugin() { return Loading::plugin(); }

int tve_flex_start() { return Loading::call(&Ops::flex_start); }

int tve_flex_stop() { return Loaded::call(&Ops::flex_stop); }

int tve_flex_get_version(int* version) { return Loading::ask(version, &Ops::get_version); }

int tve_flex_set_device_index(int device) { return Loading::call(&Ops::set_device_index, device); }

int tve_flex_get_compute_device_name(char* name) {
  const char* found = Loading::call(&Ops::get_compute_device_name);
  put_name(name, found);
  return name && found;
}

int tve_flex_solver_create(int max_particles, int* solver) {
  return Loading::create(solver, &Ops::solver_create, max_particles);
}

int tve_flex_particles_create(int count, int* particles) {
  if (!particles || !Loaded::create(particles, &Ops::particles_create, count)) return 0;
  with_sizes([&](Sizes& sizes) { sizes[*particles] = count; });
  return 1;
}

int tve_flex_shapes_create(int count, int* shapes) { return Loaded::create(shapes, &Ops::shapes_create, count); }

int tve_flex_solver_kill(int solver) { return Loaded::call(&Ops::solver_kill, solver); }

int tve_flex_shapes_kill(int shapes) { return Loaded::call(&Ops::shapes_kill, shapes); }

int tve_flex_particles_kill(int particles) {
  with_sizes([&](Sizes& sizes) { sizes.erase(particles); });
  return Loaded::call(&Ops::particles_kill, particles);
}

int tve_flex_solver_set_shapes(int solver, int shapes) { return Loaded::call(&Ops::solver_set_shapes, solver, shapes); }

int tve_flex_solver_set_particles(int solver, int particles) {
  return Loaded::call(&Ops::solver_set_particles, solver, particles);
}

int tve_flex_solver_get_particles(int solver, int particles) {
  return Loaded::call(&Ops::solver_get_particles, solver, particles);
}

int tve_flex_solver_set_num_active_particles(int solver, int count) {
  return Loaded::call(&Ops::solver_set_num_active_particles, solver, count);
}

int tve_flex_solver_update(int solver, float time_step, int sub_steps) {
  return Loaded::call(&Ops::solver_update, solver, time_step, sub_steps);
}

int tve_flex_solver_set_param_1f(int solver, const char* name, float value) {
  return Loaded::call(&Ops::solver_set_param_1f, solver, name, value);
}

int tve_flex_solver_set_param_3f(int solver, const char* name, float x, float y, float z) {
  return Loaded::call(&Ops::solver_set_param_3f, solver, name, x, y, z);
}

int tve_flex_solver_set_param_collision_plane(int solver, int plane, float a, float b, float c, float d) {
  return Loaded::call(&Ops::solver_set_param_collision_plane, solver, plane, a, b, c, d);
}

int tve_flex_solver_set_param_1i(int solver, const char* name, int value) {
  return Loaded::call(&Ops::solver_set_param_1i, solver, name, value);
}

int tve_flex_solver_update_params(int solver) { return Loaded::call(&Ops::solver_update_params, solver); }

int tve_flex_particles_map_active_indices(int particles, int** array) {
  return Loaded::ask(array, &Ops::particles_map_active_indices, particles);
}

int tve_flex_particles_unmap_active_indices(int particles) {
  return Loaded::call(&Ops::particles_unmap_active_indices, particles);
}

int tve_flex_particles_map_position(int particles, float** array) {
  return Loaded::ask(array, &Ops::particles_map_position, particles);
}

int tve_flex_particles_unmap_position(int particles) { return Loaded::call(&Ops::particles_unmap_position, particles); }

int tve_flex_particles_map_velocity(int particles, float** array) {
  return Loaded::ask(array, &Ops::particles_map_velocity, particles);
}

int tve_flex_particles_unmap_velocity(int particles) { return Loaded::call(&Ops::particles_unmap_velocity, particles); }

int tve_flex_particles_map_phase(int particles, int** array) {
  return Loaded::ask(array, &Ops::particles_map_phase, particles);
}

int tve_flex_particles_unmap_phase(int particles) { return Loaded::call(&Ops::particles_unmap_phase, particles); }

int tve_flex_particles_set_num_active_indices(int particles, int count) {
  return Loaded::call(&Ops::particles_set_num_active_indices, particles, count);
}

int tve_flex_particles_set_active_index(int particles, int slot, int particle) {
  return Loaded::call(&Ops::particles_set_active_index, particles, slot, particle);
}

int tve_flex_particles_update_active(int particles, int count) {
  return holds(particles, count) && Loaded::with([&](Ops& flex) {
           flex.particles_set_num_active_indices(particles, count);
           if (int* indices = flex.particles_map_active_indices(particles)) std::iota(indices, indices + count, 0);
           flex.particles_unmap_active_indices(particles);
         });
}

int tve_flex_particles_set_position(int particles, size_t index, const float* xyzw) {
  return Loaded::call(&Ops::particles_set_position, particles, index, xyzw);
}

int tve_flex_particles_get_position(int particles, size_t index, float* xyzw) {
  return Loaded::call(&Ops::particles_get_position, particles, index, xyzw);
}

int tve_flex_particles_set_velocity(int particles, size_t index, const float* xyz) {
  return Loaded::call(&Ops::particles_set_velocity, particles, index, xyz);
}

int tve_flex_particles_get_velocity(int particles, size_t index, float* xyz) {
  return Loaded::call(&Ops::particles_get_velocity, particles, index, xyz);
}

int tve_flex_particles_set_phase(int particles, size_t index, int phase) {
  return Loaded::call(&Ops::particles_set_phase, particles, index, phase);
}

int tve_flex_particles_get_phase(int particles, size_t index, int* phase) {
  return Loaded::call(&Ops::particles_get_phase, particles, index, phase);
}

int tve_flex_make_phase(int group, int flags, int channels, int* phase) {
  return Loaded::ask(phase, &Ops::make_phase, group, flags, channels);
}

int tve_flex_particles_copy_to_vb(int particles, const char* attribute, int vertex_buffer, int count, int offset,
                                  int stride, bool fade, float fade_step) {
  if (tvc::utils::view(attribute) != "position" || offset < 0 || stride < 0) return 0;
  const size_t size = count > 0 ? offset + size_t{1} * stride * (count - 1) + kVector * (fade ? 2 : 1) : 0;
  return copy_positions(particles, count, vertex_buffer, size, fade ? "GL_READ_WRITE" : "GL_WRITE_ONLY",
                        [&](const float* positions, char* vertices) {
                          for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
                            char* vertex = vertices + offset + i * stride;
                            const tvc::vec4 position(positions[4 * i], positions[4 * i + 1], positions[4 * i + 2], 1);
                            std::memcpy(vertex, &position, kVector);
                            if (fade) fade_color(vertex + kVector, fade_step);
                          }
                        });
}

int tve_flex_particles_copy_position_to_vb_fast(int particles, int vertex_buffer, int count) {
  return copy_positions(
      particles, count, vertex_buffer, count * kVector, "GL_WRITE_ONLY",
      [&](const float* positions, char* vertices) { std::memcpy(vertices, positions, count * kVector); });
}

int tve_flex_shapes_map(int shapes) { return Loaded::call(&Ops::shapes_map, shapes); }

int tve_flex_shapes_unmap(int shapes) { return Loaded::call(&Ops::shapes_unmap, shapes); }

int tve_flex_shapes_set_sphere(int shapes, int index, int option, float radius, float x, float y, float z, float w) {
  return Loaded::call(&Ops::shapes_set_sphere, shapes, index, option, radius, x, y, z, w);
}

int tve_flex_shapes_set_box(int shapes, int index, int option, float size_x, float size_y, float size_z,
                            const float* position, const float* orientation) {
  const tvc::vec4 at = or_default(position);
  const tvc::quat turned(or_default(orientation));
  return Loaded::call(&Ops::shapes_set_box, shapes, index, option, &at, &turned, size_x, size_y, size_z);
}

int tve_flex_shapes_set_box_v2(int shapes, int index, int option, float size_x, float size_y, float size_z,
                               const float* position, const float* angles) {
  return tve_flex_shapes_set_box(shapes, index, option, size_x, size_y, size_z, position,
                                 orientation_from(angles).data());
}

int tve_flex_shapes_set_mesh(int shapes, int index, int option, int mesh, const float* position,
                             const float* orientation) {
  return Loaded::with<tvc::Mesh>(0, mesh, [&](Ops& flex, tvc::Mesh& m) {
    const tvc::vec4 at = or_default(position);
    const tvc::quat turned(or_default(orientation));
    return flex.shapes_set_mesh(shapes, index, option, &m, &at, &turned);
  });
}

int tve_flex_shapes_set_mesh_v2(int shapes, int index, int option, int mesh, const float* position,
                                const float* angles) {
  return tve_flex_shapes_set_mesh(shapes, index, option, mesh, position, orientation_from(angles).data());
}
