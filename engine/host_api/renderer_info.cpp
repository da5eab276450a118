#include "engine/host_api/renderer_info.h"

#include <array>

#include "engine/host_api/renderer_lookup.h"

using namespace tve;
using tvc::Renderer;

namespace {

enum RendererType { kOpenGL = 1, kDirect3D12, kVulkan };

tvc::RenderWindow* render_window_of(int window) {
  return with_window(window, [](Window3D& w) { return w.get_render_window(); });
}

int first_value_of_capability(int window, const char* name, int* value) {
  return value && with_renderer(window, [&](Renderer& renderer) {
           int values[4] = {};
           renderer.capability_get_4i(name, &values[0], &values[1], &values[2], &values[3]);
           *value = values[0];
         });
}

/// A memory figure that is -1 where the driver has none.
template <auto Operation>
int ask_kilobytes(int window, int* kb) {
  if (!ask<Operation>(window, kb)) return 0;
  if (*kb < 1) *kb = -1;
  return 1;
}

int no_virtual_screen(int* value) {
  put(value, 0);
  return 0;
}

}  // namespace

int tve_renderer_get_type(int window, int* type) {
  return type && with_renderer(window, [&](Renderer& renderer) {
           if (renderer.get_api_type() == tvc::API3D_OPENGL) *type = kOpenGL;
           if (renderer.get_api_type() == tvc::API3D_DIRECT3D12) *type = kDirect3D12;
           if (renderer.get_api_type() == tvc::API3D_VULKAN) *type = kVulkan;
         });
}

int tve_renderer_get_api_name(int window, char* name) { return put_text(name, call<&Renderer::get_api_name>(window)); }

int tve_renderer_set_current_renderer_gpu(int window, size_t index) {
  tvc::RendererGpu* gpu = call<&Renderer::renderer_gpu_get_by_index>(window, index);
  return gpu && call<&Renderer::renderer_gpu_set_current>(window, gpu);
}

int tve_renderer_get_current_renderer_gpu(int window, size_t* index) {
  const tvc::RendererGpu* gpu = call<&Renderer::renderer_gpu_get_current>(window);
  if (gpu) put(index, gpu->getindex());
  return gpu && index;
}

int tve_renderer_enable_gpu_bugfixes(int window, const char* gpu_name, bool state) {
  return with_renderer(window, [&](Renderer& renderer) { renderer.enable_all_gpu_bugfixes(gpu_name, state); });
}

int tve_renderer_get_opengl_error(int window, int* code) {
  return ask<&Renderer::get_opengl_error>(window, code, false, nullptr);
}

int tve_renderer_get_opengl_error_code_str(int window, int code, char* text, size_t size) {
  return put_text(text, call<&Renderer::opengl_error_code_to_str>(window, code), size);
}

int tve_renderer_get_virtual_screen(int /*window*/, int* screen) { return no_virtual_screen(screen); }

int tve_renderer_get_num_virtual_screens(int /*window*/, int* count) { return no_virtual_screen(count); }

int tve_renderer_set_virtual_screen(int /*window*/, int /*screen*/) { return 0; }

int tve_renderer_update_virtual_screen_ctx(int /*window*/) { return 0; }

int tve_renderer_get_api_version(int window, char* text) {
  return put_text(text, call<&Renderer::get_api_version>(window));
}

int tve_renderer_get_renderer_model(int window, char* text) {
  return text && with_renderer(window, [&](Renderer& renderer) { put_text(text, renderer.get_renderer_model()); });
}

int tve_renderer_get_renderer_vendor(int window, char* text) {
  return put_text(text, call<&Renderer::get_renderer_vendor>(window));
}

int tve_renderer_get_shading_language_version(int window, char* text) {
  return put_text(text, call<&Renderer::get_shading_language_version>(window));
}

int tve_renderer_get_api_version_major(int window, int* major) {
  return ask<&Renderer::get_api_version_major>(window, major);
}

int tve_renderer_get_api_version_minor(int window, int* minor) {
  return ask<&Renderer::get_api_version_minor>(window, minor);
}

int tve_renderer_is_opengl_es(int window) { return call<&Renderer::is_opengl_es>(window); }

int tve_renderer_get_num_opengl_extensions(int window, size_t* count) {
  return ask<&Renderer::get_num_opengl_extensions>(window, count, render_window_of(window));
}

int tve_renderer_get_opengl_extension(int window, size_t index, char* name) {
  return put_text(name, call<&Renderer::get_opengl_extension>(window, render_window_of(window), index));
}

int tve_renderer_check_opengl_extension(int window, const char* name, int* present) {
  return name && ask<&Renderer::check_opengl_extension>(window, present, render_window_of(window), name);
}

int tve_renderer_glx_get_server_num_extensions(int window) {
  return call<&Renderer::glx_get_server_num_extensions>(window, nullptr);
}

int tve_renderer_glx_get_client_num_extensions(int window) {
  return call<&Renderer::glx_get_client_num_extensions>(window, nullptr);
}

int tve_renderer_glx_get_server_extension(int window, size_t index, char* name) {
  return put_text(name, call<&Renderer::glx_get_server_extension>(window, nullptr, index));
}

int tve_renderer_glx_get_client_extension(int window, size_t index, char* name) {
  return put_text(name, call<&Renderer::glx_get_client_extension>(window, nullptr, index));
}

int tve_renderer_glx_get_renderer_info_int(int window, int attribute) {
  int value = 0;
  call<&Renderer::glx_get_renderer_info_int>(window, attribute, &value);
  return value;
}

int tve_renderer_glx_get_renderer_info_str(int window, int attribute, char* text) {
  // The renderer is told no length, so it fills a buffer of ample size; the caller's holds 127 characters.
  std::array<char, 4096> filled{};
  return text && call<&Renderer::glx_get_renderer_info_str>(window, attribute, filled.data()) &&
         put_text(text, filled.data());
}

int tve_renderer_get_num_capabilities(int window, size_t* count) {
  return ask<&Renderer::capability_get_num>(window, count);
}

int tve_renderer_get_capability_name(int window, size_t index, char* name) {
  return put_text(name, call<&Renderer::capability_get_name>(window, index));
}

int tve_renderer_check_capability(int window, const char* name) {
  return name && call<&Renderer::capability_is_registered>(window, name);
}

int tve_renderer_get_capability_4i(int window, const char* name, int* x, int* y, int* z, int* w) {
  return name && call<&Renderer::capability_get_4i>(window, name, x, y, z, w);
}

int tve_renderer_get_max_subroutines(int window, int* count) {
  return first_value_of_capability(window, "GL_MAX_SUBROUTINES", count);
}

int tve_renderer_get_max_vertex_attribs(int window, int* count) {
  return first_value_of_capability(window, "GL_MAX_VERTEX_ATTRIBS", count);
}

int tve_renderer_gl_get_integerv_1i(int window, int constant, int* value) {
  return call<&Renderer::gl_get_integerv_1i>(window, constant, value);
}

int tve_renderer_gl_get_integerv_4i(int window, int constant, int* x, int* y, int* z, int* w) {
  return call<&Renderer::gl_get_integerv_4i>(window, constant, x, y, z, w);
}

int tve_renderer_gl_get_integeri_1i(int window, int constant, int index, int* value) {
  return call<&Renderer::gl_get_integeri_1i>(window, constant, index, value);
}

int tve_renderer_get_msaa_samples(int window, int* samples, int* max_samples) {
  return with_renderer(window, [&](Renderer& renderer) {
    put(samples, renderer.get_msaa_samples());
    put(max_samples, renderer.get_max_msaa_samples());
  });
}

int tve_renderer_conservative_rasterization_get_properties_nv(int window, int* x_bits, int* y_bits, int* max_bits) {
  return call<&Renderer::conservative_rasterization_get_properties_nv>(window, x_bits, y_bits, max_bits);
}

int tve_renderer_conservative_rasterization_set_sub_pixel_precision_bias_nv(int window, int x_bits, int y_bits) {
  return call<&Renderer::conservative_rasterization_set_sub_pixel_precision_bias_nv>(window, x_bits, y_bits);
}

int tve_renderer_shader_thread_group_get_properties_nv(int window, int* warp_size, int* warps_per_sm, int* sm_count) {
  return call<&Renderer::shader_thread_group_get_properties_nv>(window, warp_size, warps_per_sm, sm_count);
}

int tve_renderer_get_gpu_memory_dedicated_vidmem_kb_nv(int window, int* kb) {
  return ask<&Renderer::get_gpu_memory_dedicated_vidmem_kb_nv>(window, kb);
}

int tve_renderer_get_gpu_memory_total_available_kb_nv(int window, int* kb) {
  return ask_kilobytes<&Renderer::get_gpu_memory_total_available_kb_nv>(window, kb);
}

int tve_renderer_get_gpu_memory_current_available_kb_nv(int window, int* kb) {
  return ask_kilobytes<&Renderer::get_gpu_memory_current_available_kb_nv>(window, kb);
}

int tve_renderer_get_gpu_memory_usage_kb_nv(int window, int* kb) {
  return ask_kilobytes<&Renderer::get_gpu_memory_usage_kb_nv>(window, kb);
}

int tve_renderer_get_gpu_total_physical_memory_kb_amd(int window, int* kb) {
  return ask<&Renderer::get_gpu_total_physical_memory_amd>(window, kb);
}

int tve_renderer_get_gpu_memory_usage_kb_amd(int window, int* kb) {
  return ask<&Renderer::get_gpu_memory_usage_kb_amd>(window, kb);
}

int tve_renderer_get_gpu_free_texture_memory_kb_amd(int window, int* kb) {
  return ask<&Renderer::get_gpu_free_texture_memory_amd>(window, kb);
}

int tve_renderer_get_gpu_free_vbo_memory_kb_amd(int window, int* kb) {
  return ask<&Renderer::get_gpu_free_vbo_memory_amd>(window, kb);
}

int tve_renderer_get_gpu_free_renderbuffer_memory_kb_amd(int window, int* kb) {
  return ask<&Renderer::get_gpu_free_renderbuffer_memory_amd>(window, kb);
}

int tve_renderer_get_num_gpus_amd(int window, size_t* count) { return ask<&Renderer::get_num_gpus_amd>(window, count); }

int tve_renderer_get_gpu_memory_total_available_kb_amd(int window, size_t gpu, size_t* kb) {
  return ask<&Renderer::get_gpu_memory_total_available_kb_amd>(window, kb, gpu);
}
