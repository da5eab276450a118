// Using a loaded program.

#include "core/render/gpu_program.h"

#include <utility>

#include "core/render/renderer.h"
#include "core/runtime/log.h"
#include "core/runtime/text.h"

namespace tvc {

GpuProgram::GpuProgram() {
  set_type(kType);
  GpuProgram::set_name(utils::format("GPU_program_%d", getid()).c_str());
}

void GpuProgram::set_name(const char* name) {
  Resource::set_name(name);
  data_.set_gpu_program_name(name);
  data_.set_gpu_program_id(getid());
}

int GpuProgram::_cleanup(Renderer* renderer) {
  if (renderer) renderer->gpu_program_kill(&data_);
  data_.free_data();
  return Resource::_cleanup(renderer);
}

int GpuProgram::bind(Renderer* renderer) { return renderer ? renderer->gpu_program_activate(&data_) : 0; }

int GpuProgram::unbind(Renderer* renderer) { return renderer ? renderer->gpu_program_activate(nullptr) : 0; }

int GpuProgram::bind_uniforms(Renderer* renderer) {
  if (!renderer) return 0;
  const auto uniforms = data_.lock_uniforms_for_upload(*renderer);
  return renderer->gpu_program_bind_uniforms(&data_);
}

bool GpuProgram::runs_compute(Renderer& renderer) {
  // The Vulkan renderer runs the pipelines that it builds, none of which is a compute pipeline.
  if (renderer.get_api_type() != API3D_VULKAN) return true;
  if (!std::exchange(said_no_compute_, true)) {
    tracef_warning("GPU program %s - compute work not run: the Vulkan renderer runs no compute programs.", get_name());
  }
  return false;
}

int GpuProgram::run_compute(Renderer* renderer, unsigned x, unsigned y, unsigned z) {
  return renderer && runs_compute(*renderer) ? renderer->gpu_program_run_compute(&data_, x, y, z) : 0;
}

int GpuProgram::run_compute_group_size(Renderer* renderer, unsigned x, unsigned y, unsigned z, unsigned size_x,
                                       unsigned size_y, unsigned size_z) {
  return renderer && runs_compute(*renderer)
             ? renderer->gpu_program_run_compute_group_size(&data_, x, y, z, size_x, size_y, size_z)
             : 0;
}

int GpuProgram::get_vertex_attrib_location(Renderer* renderer, const char* name) {
  return renderer ? renderer->gpu_program_get_vertex_attrib_location(&data_, name) : -1;
}

int GpuProgram::get_uniform_location(Renderer* renderer, const char* name) {
  return renderer ? renderer->gpu_program_get_uniform_location(&data_, name) : -1;
}

std::size_t GpuProgram::get_uniform_block_size(Renderer* renderer, const char* block_name, unsigned block_index) {
  return renderer ? renderer->gpu_program_get_uniform_block_size(&data_, block_name, block_index) : 0;
}

int GpuProgram::set_uniform_block_binding(Renderer* renderer, unsigned block_index, unsigned binding) {
  return renderer ? renderer->gpu_program_set_uniform_block_binding(&data_, block_index, binding) : 0;
}

int GpuProgram::set_shader_storage_block_binding(Renderer* renderer, unsigned block_index, unsigned binding) {
  return renderer ? renderer->gpu_program_set_shader_storage_block_binding(&data_, block_index, binding) : 0;
}

int GpuProgram::get_uniform_size_and_offset(Renderer* renderer, const char* name, int* size, int* offset) {
  return renderer && name ? renderer->gpu_program_get_uniform_sizes_and_offsets(&data_, &name, 1, size, offset) : 0;
}

int GpuProgram::get_uniform_array_stride(Renderer* renderer, const char* name, int* stride) {
  return renderer && name ? renderer->gpu_program_get_uniform_array_strides(&data_, &name, 1, stride) : 0;
}

int GpuProgram::get_interface_block_index(Renderer* renderer, const char* kind, const char* name) {
  if (!renderer || !kind || !name) return -1;
  if (utils::contains(kind, "UNIFORM")) return renderer->gpu_program_get_uniform_block_index(&data_, name);
  if (utils::contains(kind, "SHADER_STORAGE"))
    return renderer->gpu_program_get_shader_storage_block_index(&data_, name);
  return -1;
}

}  // namespace tvc
