#include "engine/host_api/gpu_program_use.h"

#include "core/render/gpu_program.h"
#include "core/render/shader_names.h"
#include "engine/host_api/pointers.h"
#include "engine/host_api/renderer_lookup.h"

using namespace tve;
using tvc::GpuProgram;
using tvc::Renderer;

namespace {

/// Calls an operation of a program with its window's renderer.
template <auto Operation, typename... Arguments>
int use(int window, int program, Arguments... arguments) {
  return with<GpuProgram>(window, program,
                          [&](GpuProgram& p, Window3D& w) { return (p.*Operation)(w.get_renderer(), arguments...); });
}

/// Writes the result of such an operation to `out`.
template <auto Operation, typename Out, typename... Arguments>
int query(int window, int program, Out* out, Arguments... arguments) {
  return out && with<GpuProgram>(window, program, [&](GpuProgram& p, Window3D& w) {
           put(out, (p.*Operation)(w.get_renderer(), arguments...));
         });
}

int bind_none(Renderer* renderer) {
  if (renderer) renderer->gpu_program_deactivate(nullptr);
  return renderer != nullptr;
}

}  // namespace

int TVE_C_GpuProgram_Activate(int window, int program) {
  if (program == 0) return bind_none(find_renderer(window));
  return with<GpuProgram>(window, program, [](GpuProgram& p, Window3D& w) { p.activate(w.get_renderer()); });
}

int TVE_C_GpuProgram_Activate_ptr(tvc::Renderer* renderer, tvc::GpuProgram* program) {
  if (!program) return bind_none(checked(renderer));
  return with_pointer(renderer, program, [](GpuProgram& p, Renderer& r) { p.activate(&r); });
}

int TVE_C_GpuProgram_Deactivate(int window, int program) {
  if (program == 0) return bind_none(find_renderer(window));
  return with<GpuProgram>(window, program, [](GpuProgram& p, Window3D& w) { p.deactivate(w.get_renderer()); });
}

int TVE_C_GpuProgram_Deactivate_ptr(tvc::Renderer* renderer, tvc::GpuProgram* program) {
  if (!program) return bind_none(checked(renderer));
  return with_pointer(renderer, program, [](GpuProgram& p, Renderer& r) { p.deactivate(&r); });
}

int tve_gpu_program_bind(int window, int program) {
  if (program == 0) return with_renderer(window, [](Renderer& renderer) { renderer.gpu_program_unbind(nullptr); });
  return with<GpuProgram>(window, program,
                          [&](GpuProgram& p) { return call<&Renderer::gpu_program_bind>(window, p.get_data_ptr()); });
}

int tve_gpu_program_upload_uniforms(int window, int program) {
  return use<&GpuProgram::upload_uniforms>(window, program);
}

int tve_gpu_program_bind_uniforms(int window, int program) { return use<&GpuProgram::bind_uniforms>(window, program); }

int TVE_C_GpuProgram_RunCompute(int window, int program, unsigned x, unsigned y, unsigned z) {
  return use<&GpuProgram::run_compute>(window, program, x, y, z);
}

int TVE_C_GpuProgram_RunCompute_ptr(tvc::Renderer* renderer, tvc::GpuProgram* program, unsigned x, unsigned y,
                                    unsigned z) {
  return with_pointer(renderer, program, [&](GpuProgram& p, Renderer& r) { return p.run_compute(&r, x, y, z); });
}

int tve_gpu_program_run_compute_group_size(int window, int program, unsigned x, unsigned y, unsigned z, unsigned size_x,
                                           unsigned size_y, unsigned size_z) {
  return use<&GpuProgram::run_compute_group_size>(window, program, x, y, z, size_x, size_y, size_z);
}

int tve_gpu_program_get_interface_block_index(int window, int program, const char* kind, const char* name,
                                              unsigned* index) {
  return kind && name && query<&GpuProgram::get_interface_block_index>(window, program, index, kind, name);
}

int tve_gpu_program_get_uniform_block_size(int window, int program, const char* name, unsigned index, size_t* size) {
  return query<&GpuProgram::get_uniform_block_size>(window, program, size, name, index);
}

int tve_gpu_program_set_uniform_block_binding(int window, int program, unsigned index, unsigned binding) {
  return use<&GpuProgram::set_uniform_block_binding>(window, program, index, binding);
}

int tve_gpu_program_set_shader_storage_block_binding(int window, int program, unsigned index, unsigned binding) {
  return use<&GpuProgram::set_shader_storage_block_binding>(window, program, index, binding);
}

int tve_gpu_program_get_uniform_size_and_offset(int window, int program, const char* name, int* size, int* offset) {
  return use<&GpuProgram::get_uniform_size_and_offset>(window, program, name, size, offset);
}

int tve_gpu_program_get_uniform_array_stride(int window, int program, const char* name, int* stride) {
  return use<&GpuProgram::get_uniform_array_stride>(window, program, name, stride);
}

int tve_gpu_program_init_vertex_attribs_name_and_loc(int window, int program, int built_in) {
  return with<GpuProgram>(window, program,
                          [&](GpuProgram& p) { return p.get_data_ptr()->init_default_vertex_attribs(built_in != 0); });
}

int tve_gpu_program_set_vertex_attrib(int window, int program, const char* name, int location) {
  return with<GpuProgram>(window, program,
                          [&](GpuProgram& p) { return p.get_data_ptr()->set_vertex_attrib(name, location); });
}

int tve_gpu_program_set_vertex_attrib_name(int window, int program, size_t index, const char* name) {
  return with<GpuProgram>(window, program, [&](GpuProgram& p) { return p.set_vertex_attrib_name(index, name); });
}

int tve_gpu_program_get_vertex_attrib_name(int window, int program, size_t index, char* name) {
  return with<GpuProgram>(window, program, [&](GpuProgram& p) {
    // A script thread may rename the attribute meanwhile, which frees the text.
    const auto held = p.get_data_ptr()->lock_link();
    return put_text(name, p.get_vertex_attrib_name(index), tvc::kMaxShaderNameLength + 1);
  });
}

int tve_gpu_program_get_vertex_attrib_name(int window, int program, char* name, int index) {
  return tve_gpu_program_get_vertex_attrib_name(window, program, static_cast<size_t>(index), name);
}

int tve_gpu_program_bind_vertex_attrib_location(int window, int program, const char* name, int location) {
  return name && with<GpuProgram>(window, program, [&](GpuProgram& p) {
           return call<&Renderer::gpu_program_bind_vertex_attrib_location>(window, p.get_data_ptr(), name, location);
         });
}

int tve_gpu_program_get_vertex_attrib_location(int window, int program, const char* name, int* location) {
  return query<&GpuProgram::get_vertex_attrib_location>(window, program, location, name);
}

int tve_gpu_program_set_generic_vertex_attribs_state(int window, int program, int state) {
  return with<GpuProgram>(window, program, [&](GpuProgram& p) { p.set_use_generic_vertex_attribs_state(state != 0); });
}

int tve_gpu_program_get_generic_vertex_attribs_state(int window, int program, int* state) {
  return state &&
         with<GpuProgram>(window, program, [&](GpuProgram& p) { *state = p.get_use_generic_vertex_attribs_state(); });
}
