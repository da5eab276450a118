#include "engine/host_api/render_target.h"

#include "core/image/pixel_format_code.h"
#include "engine/host_api/renderer_lookup.h"

using namespace tve;
using tvc::ConvertInt2Pf;
using tvc::GpuRenderTarget;
using tvc::Renderer;

namespace {

template <auto Create, typename... Arguments>
int create(int window, int* target, Arguments... arguments) {
  return with_renderer(window, [&](Renderer& renderer, Window3D& w) {
    return put_id(target, (renderer.*Create)(w.get_renderer_gpu(), arguments...));
  });
}

/// `action(GpuRenderTarget&)` or `action(GpuRenderTarget&, Renderer&)`.
template <typename Action>
int with_target(Renderer* renderer, int target, Action action) {
  return detail::act(action, call<&Renderer::gpu_render_target_get>(renderer, target), renderer);
}

/// Calls an operation whose first parameter is the target.
template <auto Operation, typename... Arguments>
int call_on(Renderer* renderer, int target, Arguments... arguments) {
  return with_target(renderer, target, [&](GpuRenderTarget& t) { return call<Operation>(renderer, &t, arguments...); });
}

Renderer* thread_renderer() {
  return with_thread_renderer([](Renderer& renderer) { return &renderer; });
}

int return_to_window() {
  return with_thread_renderer([](Renderer& renderer) { renderer.gpu_render_target_unbind(nullptr); });
}

/// Calls an operation that copies the whole of one framebuffer into the whole of another.
template <auto Resolve, typename... Arguments>
int resolve(int source, int destination, Arguments... arguments) {
  return with_thread_renderer([&](Renderer& renderer) {
    const GpuRenderTarget* from = renderer.gpu_render_target_get(source);
    const GpuRenderTarget* to = renderer.gpu_render_target_get(destination);
    if (!from || !to) return 0;
    return (renderer.*Resolve)(from->gl.framebuffer, from->width, from->height, to->gl.framebuffer, to->width,
                               to->height, arguments...);
  });
}

}  // namespace

int tve_gpu_render_target_create(int window, int* target, int width, int height, int format, size_t num_color_targets,
                                 bool linear_filtering, bool clamp_to_edge, int samples, bool depth_texture,
                                 bool mipmaps) {
  return create<&Renderer::gpu_render_target_create_2d>(window, target, width, height, ConvertInt2Pf(format),
                                                        num_color_targets, !depth_texture, linear_filtering,
                                                        clamp_to_edge, samples, mipmaps);
}

int tve_gpu_render_target_create_rb_depth_color(int window, int* target, int width, int height, int format, int samples,
                                                size_t num_color_targets) {
  return create<&Renderer::gpu_render_target_create_rb>(window, target, width, height, ConvertInt2Pf(format), true,
                                                        num_color_targets, true, samples);
}

int tve_gpu_render_target_create_rect(int window, int* target, int width, int height, int format, bool linear_filtering,
                                      int samples) {
  return create<&Renderer::gpu_render_target_create_rect>(window, target, width, height, ConvertInt2Pf(format),
                                                          size_t{1}, true, linear_filtering, true, samples);
}

int tve_gpu_render_target_create_2d_array(int window, int* target, size_t num_layers, bool layers_as_color_targets,
                                          int width, int height, int format, int depth_mode, bool linear_filtering,
                                          bool clamp_to_edge) {
  return create<&Renderer::gpu_render_target_create_2d_array>(window, target, num_layers, layers_as_color_targets,
                                                              width, height, ConvertInt2Pf(format), depth_mode,
                                                              linear_filtering, clamp_to_edge);
}

int tve_gpu_render_target_create_cube(int window, int* target, int size, int format, int with_color, int depth_mode,
                                      bool linear_filtering, bool clamp_to_edge) {
  return create<&Renderer::gpu_render_target_create_cube>(window, target, size, ConvertInt2Pf(format), with_color != 0,
                                                          depth_mode, linear_filtering, clamp_to_edge);
}

int tve_gpu_render_target_create_depth_only(int window, int* target, int width, int height, bool linear_filtering) {
  return create<&Renderer::gpu_render_target_create_depth_2d>(window, target, width, height, linear_filtering, true);
}

int tve_gpu_render_target_create_depth_only_rect(int window, int* target, int width, int height,
                                                 bool linear_filtering) {
  return create<&Renderer::gpu_render_target_create_depth_rect>(window, target, width, height, linear_filtering, true);
}

int tve_gpu_render_target_alloc(int window, int* target) {
  return put_id(target, call<&Renderer::gpu_render_target_alloc>(window));
}

int tve_gpu_render_target_init_2d(int window, int target, int width, int height, int format, size_t num_color_targets,
                                  bool depth_as_renderbuffer, bool linear_filtering, bool clamp_to_edge, int samples,
                                  bool mipmaps) {
  return with_renderer(window, [&](Renderer& renderer, Window3D& w) {
    GpuRenderTarget* found = renderer.gpu_render_target_get(target);
    return found && renderer.gpu_render_target_initialize_2d(
                        w.get_renderer_gpu(), found, width, height, tvc::PIXEL_FORMAT(format), num_color_targets,
                        depth_as_renderbuffer, linear_filtering, clamp_to_edge, samples, mipmaps);
  });
}

int tve_gpu_render_target_2d_array_set_draw_layer(int window, int target, size_t layer) {
  return call_on<&Renderer::gpu_render_target_texture_2d_array_set_draw_layer>(find_renderer(window), target, layer);
}

int tve_gpu_render_target_cubemap_set_draw_face(int window, int target, int face) {
  return call_on<&Renderer::gpu_render_target_cubemap_set_draw_face>(find_renderer(window), target,
                                                                     tvc::CUBEMAP_FACE(face));
}

int tve_gpu_render_target_set_command_buffer_swapchain_buffer_index(int window, int target, size_t command_buffer,
                                                                    unsigned swapchain_buffer) {
  return call_on<&Renderer::gpu_render_target_set_command_buffer_swapchain_buffer_index>(
      find_renderer(window), target, command_buffer, swapchain_buffer);
}

int tve_gpu_render_target_d3d12_set_optimized_clear_color(int window, int target, float r, float g, float b, float a) {
  return with_target(find_renderer(window), target, [&](GpuRenderTarget& t) {
    t.d3d12_set_optimized_clear_color({r, g, b, a});
  });
}

int tve_gpu_render_target_d3d12_set_texture_update_options(int window, int target, unsigned first, unsigned second) {
  return with_target(find_renderer(window), target,
                     [&](GpuRenderTarget& t) { t.d3d12_set_texture_update_options(first, second); });
}

int tve_gpu_render_target_d3d12_set_color_handle_index(int window, int target, size_t color_index, size_t handle) {
  return with_target(find_renderer(window), target,
                     [&](GpuRenderTarget& t) { return t.d3d12_set_color_handle_index(color_index, handle); });
}

int tve_gpu_render_target_d3d12_set_depth_handle_index(int window, int target, size_t handle) {
  return with_target(find_renderer(window), target,
                     [&](GpuRenderTarget& t) { t.d3d12_set_depth_handle_index(handle); });
}

int tve_gpu_render_target_kill(int /*window*/, int target) {
  return with_thread_renderer([&](Renderer& renderer, Window3D& w) {
    GpuRenderTarget* found = renderer.gpu_render_target_get(target);
    return found && renderer.gpu_render_target_kill(w.get_renderer_gpu(), found);
  });
}

int tve_gpu_render_target_get_current(int /*window*/, int* target) {
  return with_thread_renderer([&](Renderer& renderer) {
    const GpuRenderTarget* current = renderer.gpu_render_target_get_current();
    put(target, current ? current->getid() : 0);
  });
}

int tve_gpu_render_target_bind(int /*window*/, int target, bool bind) {
  if (target == 0) return return_to_window();
  if (bind) return call_on<&Renderer::gpu_render_target_bind>(thread_renderer(), target);
  return call_on<&Renderer::gpu_render_target_unbind>(thread_renderer(), target);
}

int tve_gpu_render_target_bind_v2(int /*window*/, int target, bool bind, unsigned frame) {
  if (target == 0) return return_to_window();
  if (bind) return call_on<&Renderer::gpu_render_target_bind_v2>(thread_renderer(), target, frame);
  return call_on<&Renderer::gpu_render_target_unbind_v2>(thread_renderer(), target, frame);
}

int tve_gpu_render_target_submit(int /*window*/, int target) {
  return call_on<&Renderer::vk_gpu_render_target_submit>(thread_renderer(), target);
}

int tve_gpu_render_target_submit_v2(int /*window*/, int target, unsigned frame) {
  return call_on<&Renderer::vk_gpu_render_target_submit_v2>(thread_renderer(), target, frame);
}

int tve_gpu_render_target_use_with_syphon(int /*window*/, int target) {
  return with_thread_renderer(
      [&](Renderer& renderer, Window3D& w) { w.set_syphon_render_target(renderer.gpu_render_target_get(target)); });
}

int tve_gpu_render_target_resize(int /*window*/, int target, int width, int height) {
  return call_on<&Renderer::gpu_render_target_resize>(thread_renderer(), target, width, height);
}

int tve_gpu_render_target_clear_color_buffer(int /*window*/, int target, int color_index, float r, float g, float b,
                                             float a) {
  return call_on<&Renderer::gpu_render_target_clear_color_buffer>(thread_renderer(), target, color_index, r, g, b, a);
}

int tve_gpu_render_target_clear_depth_buffer(int /*window*/, int target, float depth) {
  return call_on<&Renderer::gpu_render_target_clear_depth_buffer>(thread_renderer(), target, depth);
}

int tve_gpu_render_target_resolve_multisampling(int /*window*/, int source, int destination) {
  return resolve<&Renderer::fbo_resolve_multisampling>(source, destination);
}

int tve_gpu_render_target_resolve_multisampling_v2(int /*window*/, int source, int destination, size_t source_index,
                                                   size_t destination_index, bool color, bool depth) {
  return resolve<&Renderer::fbo_resolve_multisampling_v3>(source, destination, color, depth, source_index,
                                                          destination_index);
}

int tve_gpu_render_target_apply_cmaa_intel(int /*window*/) {
  return call<&Renderer::gpu_render_target_apply_cmaa_intel>(thread_renderer());
}
