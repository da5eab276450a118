#include "core/render/renderer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/render/shader_check/glsl_verdicts.h"
#include "core/render/texture_mgr.h"

namespace tvc {

Renderer::Renderer() = default;
// Whatever ends a renderer, the bounds that it set on images go with it.
Renderer::~Renderer() { TextureMgr::get()->forget_texture_limits(this); }

const mat4& Renderer::compute_view_projection(const mat4& projection, const mat4& view) {
  ViewProjection& last = view_projection_;
  const bool tracked = &projection == tracked_projection_ && &view == tracked_view_;
  // Bit for bit, so that a changed zero's sign or a NaN computes the product again rather than keep a wrong one.
  const auto same = [](const mat4& a, const mat4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; };
  if (!last.known || !same(last.projection, projection) || !same(last.view, view)) {
    last = {projection, view, projection * view, true};
  }
  last.camera = tracked ? camera_changes_ : 0;
  return last.product;
}

void Renderer::set_options(const char* text) {
  if (text) data_.options = std::string(text) + ' ';
}

void Renderer::add_option(const char* word) {
  if (word) data_.options += std::string(word) + ' ';
}

bool Renderer::find_option(const char* word) const { return word && data_.options.find(word) != std::string::npos; }

void Renderer::set_api_name(const char* name) {
  constexpr size_t kMaxLength = 127;
  data_.api_name = std::string_view(name ? name : "").substr(0, kMaxLength);
}

void Renderer::set_app_version(int major, int minor, int patch, int build) {
  std::ranges::copy(std::initializer_list<int>{major, minor, patch, build}, data_.app_version);
}

void Renderer::get_app_version(int* out) const {
  if (out) std::ranges::copy(data_.app_version, out);
}

GpuRenderTarget* Renderer::gpu_render_target_get_current() { return data_.current_render_target; }

void Renderer::gpu_render_target_set_current(GpuRenderTarget* target) { data_.current_render_target = target; }

GpuRenderTarget* Renderer::gpu_render_target_alloc() {
  return data_.render_targets.emplace_back(std::make_unique<GpuRenderTarget>()).get();
}

int Renderer::gpu_render_target_free(RendererGpu*, GpuRenderTarget* target) {
  if (target == data_.current_render_target) data_.current_render_target = nullptr;
  return std::erase_if(data_.render_targets, [&](const auto& own) { return own.get() == target; }) > 0;
}

int Renderer::gpu_render_target_kill(RendererGpu* gpu, GpuRenderTarget* target) {
  if (target) tracef_debug("GPU render target %d killed", target->getid());
  gpu_render_target_release(gpu, target);
  return gpu_render_target_free(gpu, target);
}

int Renderer::gpu_render_target_killall(RendererGpu* gpu) {
  while (!data_.render_targets.empty()) Renderer::gpu_render_target_kill(gpu, data_.render_targets.front().get());
  data_.current_render_target = nullptr;
  return 1;
}

GpuRenderTarget* Renderer::gpu_render_target_get(int id) {
  const auto found = std::ranges::find(data_.render_targets, id, &GpuRenderTarget::id);
  return found == data_.render_targets.end() ? nullptr : found->get();
}

template <typename Initialize, typename... Arguments>
GpuRenderTarget* Renderer::create_render_target(Initialize initialize, RendererGpu* gpu, Arguments... arguments) {
  GpuRenderTarget* target = gpu_render_target_alloc();
  if ((this->*initialize)(gpu, target, arguments...)) return target;
  gpu_render_target_free(gpu, target);
  return nullptr;
}

GpuRenderTarget* Renderer::gpu_render_target_create_2d(RendererGpu* gpu, int width, int height, PIXEL_FORMAT format,
                                                       size_t num_color_targets, bool depth_as_renderbuffer,
                                                       bool linear_filtering, bool clamp_to_edge, int msaa_samples,
                                                       bool mipmaps) {
  return create_render_target(&Renderer::gpu_render_target_initialize_2d, gpu, width, height, format, num_color_targets,
                              depth_as_renderbuffer, linear_filtering, clamp_to_edge, msaa_samples, mipmaps);
}

GpuRenderTarget* Renderer::gpu_render_target_create_rb(RendererGpu* gpu, int width, int height, PIXEL_FORMAT format,
                                                       bool with_color, size_t num_color_targets, bool with_depth,
                                                       int msaa_samples) {
  return create_render_target(&Renderer::gpu_render_target_initialize_rb, gpu, width, height, format, with_color,
                              num_color_targets, with_depth, msaa_samples);
}

GpuRenderTarget* Renderer::gpu_render_target_create_rect(RendererGpu* gpu, int width, int height, PIXEL_FORMAT format,
                                                         size_t num_color_targets, bool depth_as_renderbuffer,
                                                         bool linear_filtering, bool clamp_to_edge, int msaa_samples) {
  return create_render_target(&Renderer::gpu_render_target_initialize_rect, gpu, width, height, format,
                              num_color_targets, depth_as_renderbuffer, linear_filtering, clamp_to_edge, msaa_samples);
}

GpuRenderTarget* Renderer::gpu_render_target_create_cube(RendererGpu* gpu, int size, PIXEL_FORMAT format,
                                                         bool with_color, int depth_kind, bool linear_filtering,
                                                         bool clamp_to_edge) {
  return create_render_target(&Renderer::gpu_render_target_initialize_cube, gpu, size, format, with_color, depth_kind,
                              linear_filtering, clamp_to_edge);
}

GpuRenderTarget* Renderer::gpu_render_target_create_depth_2d(RendererGpu* gpu, int width, int height,
                                                             bool linear_filtering, bool clamp_to_edge) {
  return create_render_target(&Renderer::gpu_render_target_initialize_depth_2d, gpu, width, height, linear_filtering,
                              clamp_to_edge);
}

GpuRenderTarget* Renderer::gpu_render_target_create_depth_rect(RendererGpu* gpu, int width, int height,
                                                               bool linear_filtering, bool clamp_to_edge) {
  return create_render_target(&Renderer::gpu_render_target_initialize_depth_rect, gpu, width, height, linear_filtering,
                              clamp_to_edge);
}

GpuRenderTarget* Renderer::gpu_render_target_create_2d_array(RendererGpu* gpu, size_t num_layers, bool with_color,
                                                             int width, int height, PIXEL_FORMAT format, int depth_kind,
                                                             bool linear_filtering, bool clamp_to_edge) {
  return create_render_target(&Renderer::gpu_render_target_initialize_texture_2d_array, gpu, num_layers, with_color,
                              width, height, format, depth_kind, linear_filtering, clamp_to_edge);
}

// Operations that a renderer need not have.
int Renderer::vk_gpu_get_physical_device_feature_vulkan_version(RendererGpu*, size_t, unsigned*, unsigned*) {
  return 0;
}
int Renderer::vk_raytracing_set_ray_recursion_depth(size_t, unsigned) { return 1; }
int Renderer::descriptorset_update_raytracing_storage_image(int, size_t, size_t, size_t, int) { return 0; }
int Renderer::vk_create_storage_image(RendererGpu*, unsigned, unsigned, PIXEL_FORMAT) { return 0; }
void Renderer::vk_kill_storage_image(RendererGpu*, int) {}
int Renderer::texture_2d_copy_from_storage_image(RendererGpu*, TextureData*, int) { return 0; }
int Renderer::vk_is_vulkan_version_supported(RendererGpu*, unsigned, unsigned) { return 0; }
int Renderer::vk_gpu_is_extension_supported(RendererGpu*, const char*) { return 0; }
int Renderer::gpu_render_target_update_color_layout_v2(GpuRenderTarget*, size_t, int, int) { return 0; }
int Renderer::gpu_render_target_update_color_layout_v4(GpuRenderTarget*, size_t, int, int, int, int, int, int) {
  return 0;
}
unsigned Renderer::vk_get_max_concurrent_frames() { return 0; }
void Renderer::vk_set_max_concurrent_frames(unsigned) {}
int Renderer::vk_frame_get_current_frame_index(RendererGpu*) { return 0; }
int Renderer::get_render_state_1i(const char*, int*) { return 0; }
void Renderer::render_triangle_gl2(const vec4&, const vec4&, const vec4&, const vec4&, const vec4&, const vec4&) {}
int Renderer::get_msaa_samples() { return 1; }
int Renderer::get_max_msaa_samples() { return 1; }

GlslTicket Renderer::gpu_program_judge_soon(GPU_SHADER_TYPE, const char*) { return {}; }

}  // namespace tvc
