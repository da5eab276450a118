#pragma once

#include <cstddef>

#include "core/render/geometry_core.h"
#include "core/runtime/thread.h"

namespace tve {

/// How meshes that are generated or loaded from now on lay out their vertices. The values stay in force until they are
/// set again or the engine core starts anew. Safe on any thread.
class MeshAllocParams {
 public:
  using Params = tvc::GeometryCoreAllocParams;

  Params get_mesh_vertex_alloc_params() const;
  void reset_mesh_vertex_alloc_params();

  void set_mesh_vertex_alloc_params_alignment(int alignment) { set(&Params::vertex_alignment, alignment); }
  void set_mesh_vertex_alloc_params_num_vertices(size_t count) { set(&Params::num_vertices, count); }
  void set_mesh_vertex_alloc_params_num_user_attribs(size_t count) { set(&Params::num_user_attribs, count); }
  void set_mesh_vertex_alloc_params_use_separate_arrays(bool on) { set(&Params::separate_arrays, on); }
  void set_mesh_vertex_alloc_params_use_std_attribs(bool on) { set(&Params::std_attribs, on); }
  void set_mesh_vertex_alloc_params_use_vertex_particles(bool on) { set(&Params::vertex_particles, on); }
  void set_mesh_vertex_alloc_params_force_face_u32(bool on) { set(&Params::faces_u32, on); }

  /// Indexes outside 0 to 15 are ignored.
  void set_mesh_vertex_alloc_params_set_vertex_attrib_dim(int index, int dim);

 private:
  template <typename Field, typename Value>
  void set(Field Params::*field, Value value) {
    const tvc::ScopedLock lock(lock_);
    params_.*field = static_cast<Field>(value);
  }

  mutable tvc::ThreadLock lock_;
  Params params_;
};

}  // namespace tve
