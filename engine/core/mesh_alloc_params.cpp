#include "engine/core/mesh_alloc_params.h"

namespace tve {

MeshAllocParams::Params MeshAllocParams::get_mesh_vertex_alloc_params() const {
  const tvc::ScopedLock lock(lock_);
  return params_;
}

void MeshAllocParams::reset_mesh_vertex_alloc_params() {
  const tvc::ScopedLock lock(lock_);
  params_.reset();
}

void MeshAllocParams::set_mesh_vertex_alloc_params_set_vertex_attrib_dim(int index, int dim) {
  const tvc::ScopedLock lock(lock_);
  if (static_cast<size_t>(index) < params_.attrib_dims.size()) params_.attrib_dims[index] = dim;
}

}  // namespace tve
