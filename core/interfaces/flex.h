#pragma once

#include "core/math/quat.h"
#include "core/math/vec.h"
#include "core/runtime/plugin.h"

namespace tvc {
class Mesh;
}

namespace tve {

/// The outside plug-in "FleX" (PLUGIN_TYPE_PHYSICS). Solvers, particle sets and shape sets live in it and are named by
/// the ids that their creators give, above 0 on success. The order of the operations is part of the plug-in ABI.
class FleXPlugin : public tvc::Plugin {
 public:
  virtual void set_device_index(int device) = 0;
  virtual int get_version() = 0;
  /// Null when there is none.
  virtual const char* get_compute_device_name() = 0;
  /// What a script's start and stop call; the engine's loader calls the plug-in base's.
  virtual bool flex_start() = 0;
  virtual bool flex_stop() = 0;
  virtual int solver_create(int max_particles) = 0;
  virtual int solver_kill(int solver) = 0;
  virtual void unused_8() {}
  virtual int solver_set_particles(int solver, int particles) = 0;
  virtual int solver_get_particles(int solver, int particles) = 0;
  virtual int solver_set_num_active_particles(int solver, int count) = 0;
  virtual int solver_update(int solver, float time_step, int sub_steps) = 0;
  virtual int solver_set_shapes(int solver, int shapes) = 0;
  virtual int solver_set_param_1f(int solver, const char* name, float value) = 0;
  virtual int solver_set_param_3f(int solver, const char* name, float x, float y, float z) = 0;
  virtual int solver_set_param_collision_plane(int solver, int plane, float a, float b, float c, float d) = 0;
  virtual int solver_set_param_1i(int solver, const char* name, int value) = 0;
  virtual int solver_update_params(int solver) = 0;
  virtual int particles_create(int count) = 0;
  virtual int particles_kill(int particles) = 0;
  virtual void unused_21() {}
  virtual void particles_set_num_active_indices(int particles, int count) = 0;
  /// A mapped array has an item for each particle, lasts until its unmap, and is null on failure.
  virtual int* particles_map_active_indices(int particles) = 0;
  virtual void particles_unmap_active_indices(int particles) = 0;
  virtual void particles_set_active_index(int particles, int slot, int particle) = 0;
  /// Four floats a particle.
  virtual float* particles_map_position(int particles) = 0;
  virtual void particles_unmap_position(int particles) = 0;
  virtual void particles_set_position(int particles, size_t index, const float* xyzw) = 0;
  virtual void particles_get_position(int particles, size_t index, float* xyzw) = 0;
  virtual void unused_30() {}
  virtual float* particles_map_velocity(int particles) = 0;
  virtual void particles_unmap_velocity(int particles) = 0;
  virtual void particles_set_velocity(int particles, size_t index, const float* xyz) = 0;
  virtual void particles_get_velocity(int particles, size_t index, float* xyz) = 0;
  virtual void unused_35() {}
  virtual int* particles_map_phase(int particles) = 0;
  virtual void particles_unmap_phase(int particles) = 0;
  virtual void particles_set_phase(int particles, size_t index, int phase) = 0;
  virtual void particles_get_phase(int particles, size_t index, int* phase) = 0;
  virtual void unused_40() {}
  virtual int make_phase(int group, int flags, int channels) = 0;
  virtual int shapes_create(int count) = 0;
  virtual int shapes_kill(int shapes) = 0;
  virtual void unused_44() {}
  virtual int shapes_map(int shapes) = 0;
  virtual int shapes_unmap(int shapes) = 0;
  virtual int shapes_set_sphere(int shapes, int index, int option, float radius, float x, float y, float z,
                                float w) = 0;
  virtual int shapes_set_box(int shapes, int index, int option, const tvc::vec4* position, const tvc::quat* orientation,
                             float size_x, float size_y, float size_z) = 0;
  virtual int shapes_set_mesh(int shapes, int index, int option, tvc::Mesh* mesh, const tvc::vec4* position,
                              const tvc::quat* orientation) = 0;
};

}  // namespace tve
