#include "engine/host_api/renderer_state.h"

#include <algorithm>

#include "core/scene/camera.h"
#include "engine/host_api/pointers.h"
#include "engine/host_api/renderer_lookup.h"

using namespace tve;
using namespace tvc;

namespace {

constexpr int kProgressBarHeight = 20;

struct BlendPreset {
  std::string_view word;
  RENDERER_BLEND_FACTOR source;
  RENDERER_BLEND_FACTOR destination;
};

constexpr BlendPreset kBlendPresets[] = {
    {"additive", BLEND_ONE, BLEND_ONE},
    {"multiplicative", BLEND_DST_COLOR, BLEND_ZERO},
    {"alpha1", BLEND_SRC_ALPHA, BLEND_ONE},
    {"alpha2", BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA},
};

/// Records a rasterizer state with `Operation` and applies it.
template <auto Operation, typename... Arguments>
int rasterize(int window, Arguments... arguments) {
  return call<Operation>(window, arguments...) && tve_renderer_rasterizer_apply_states(window);
}

int draw_polygons_as(int window, RENDERER_POLYGON_MODE mode) {
  return rasterize<&Renderer::rasterizer_set_polygon_mode>(window, POLYGON_FACE_FRONT_AND_BACK, mode);
}

int cull(int window, RENDERER_POLYGON_FACE face, bool on) {
  return call<&Renderer::rasterizer_set_cull_face>(window, face) &&
         rasterize<&Renderer::rasterizer_set_cull_state>(window, on);
}

}  // namespace

int TVE_C_Renderer_SetViewport(int window, int x, int y, int width, int height) {
  return TVE_C_Renderer_SetViewport_ptr(find_renderer(window), x, y, width, height);
}

int TVE_C_Renderer_SetViewport_ptr(tvc::Renderer* renderer, int x, int y, int width, int height) {
  return call<&Renderer::set_viewport>(checked(renderer), nullptr, x, y, width, height);
}

int TVE_C_Renderer_SetScissor(int window, int x, int y, int width, int height) {
  return TVE_C_Renderer_SetScissor_ptr(find_renderer(window), x, y, width, height);
}

int TVE_C_Renderer_SetScissor_ptr(tvc::Renderer* renderer, int x, int y, int width, int height) {
  return call<&Renderer::set_scissor>(checked(renderer), nullptr, x, y, width, height);
}

int TVE_C_Renderer_SetViewportScissor(int window, int x, int y, int width, int height) {
  return TVE_C_Renderer_SetViewportScissor_ptr(find_renderer(window), x, y, width, height);
}

int TVE_C_Renderer_SetViewportScissor_ptr(tvc::Renderer* renderer, int x, int y, int width, int height) {
  return call<&Renderer::set_viewport_scissor>(checked(renderer), nullptr, x, y, width, height);
}

int TVE_C_Renderer_SetScissorState(int window, bool state) { return call<&Renderer::set_scissor_state>(window, state); }

int TVE_C_Renderer_ClearColorBuffer(int window, float r, float g, float b, float a) {
  return TVE_C_Renderer_ClearColorBuffer_ptr(find_renderer(window), r, g, b, a);
}

int TVE_C_Renderer_ClearColorBuffer_ptr(tvc::Renderer* renderer, float r, float g, float b, float a) {
  if (!checked(renderer)) return 0;
  renderer->clear_color_buffer(vec4(r, g, b, a));
  return 1;
}

int TVE_C_Renderer_ClearDepthBuffer(int window, float depth) {
  return TVE_C_Renderer_ClearDepthBuffer_ptr(find_renderer(window), depth);
}

int TVE_C_Renderer_ClearDepthBuffer_ptr(tvc::Renderer* renderer, float depth) {
  return call<&Renderer::clear_depth_buffer>(checked(renderer), depth);
}

int TVE_C_Renderer_ClearColorDepthBuffers(int window, float r, float g, float b, float a, float depth) {
  return TVE_C_Renderer_ClearColorDepthBuffers_ptr(find_renderer(window), r, g, b, a, depth);
}

int TVE_C_Renderer_ClearColorDepthBuffers_ptr(tvc::Renderer* renderer, float r, float g, float b, float a,
                                              float depth) {
  if (!checked(renderer)) return 0;
  renderer->clear_color_depth_buffers(r, g, b, a, depth);
  return 1;
}

int tve_renderer_clear_stencil_buffer(int window, int stencil) {
  return call<&Renderer::clear_stencil_buffer>(window, stencil);
}

int tve_renderer_clear_color_depth_stencil_buffers(int window, float r, float g, float b, float a, float depth,
                                                   int stencil) {
  return call<&Renderer::clear_color_depth_stencil_buffers>(window, r, g, b, a, depth, stencil);
}

int tve_renderer_clear_depth_f(int window, float depth) { return call<&Renderer::clear_depth_f>(window, depth); }

int TVE_C_Renderer_SetDepthTestState(int window, bool state) {
  return TVE_C_Renderer_SetDepthTestState_ptr(find_renderer(window), state);
}

int TVE_C_Renderer_SetDepthTestState_ptr(tvc::Renderer* renderer, bool state) {
  return call<&Renderer::set_depth_test_state>(checked(renderer), state);
}

int tve_renderer_set_depth_buffer_writing_state(int window, bool state) {
  return call<&Renderer::set_depth_buffer_writing_state>(window, state);
}

int TVE_C_Renderer_SetDepthTestFunc(int window, int function) {
  return call<&Renderer::set_depth_test_func>(window, RENDERER_CMP_FUNC(function));
}

int tve_renderer_set_depth_range_f(int window, float near, float far) {
  return call<&Renderer::set_depth_range_f>(window, near, far);
}

int tve_renderer_set_depth_bounds(int window, float min, float max) {
  return call<&Renderer::set_depth_bounds>(window, min, max);
}

int tve_renderer_set_clip_control(int window, const char* origin, const char* depth_mode) {
  if (!origin || !depth_mode) return 0;
  const bool upper_left = utils::view(origin) == "ORIGIN_UPPER_LEFT";
  const bool from_zero = utils::view(depth_mode) == "DEPTH_MODE_ZERO_TO_ONE";
  return call<&Renderer::set_clip_control>(window, upper_left ? CLIP_ORIGIN_UPPER_LEFT : CLIP_ORIGIN_LOWER_LEFT,
                                           from_zero ? CLIP_DEPTH_ZERO_TO_ONE : CLIP_DEPTH_MINUS_ONE_TO_ONE);
}

int tve_renderer_set_depth_bias_factors(int window, float factor, float units) {
  return call<&Renderer::set_depth_bias_factors>(window, factor, units);
}

int tve_renderer_set_depth_bias_state(int window, bool state) {
  return call<&Renderer::set_depth_bias_state>(window, state);
}

int TVE_C_Renderer_Rasterizer_SetCullState(int window, bool state) {
  return call<&Renderer::rasterizer_set_cull_state>(window, state);
}

int TVE_C_Renderer_Rasterizer_SetCullFace(int window, int face) {
  return call<&Renderer::rasterizer_set_cull_face>(window, RENDERER_POLYGON_FACE(face));
}

int tve_renderer_rasterizer_set_ccw(int window, int ccw) {
  return call<&Renderer::rasterizer_set_ccw>(window, ccw != 0);
}

int tve_renderer_rasterizer_set_msaa_state(int window, bool state) {
  return call<&Renderer::rasterizer_set_msaa_state>(window, state);
}

int tve_renderer_rasterizer_set_polygon_mode(int window, int face, int mode) {
  return tve_renderer_rasterizer_set_polygon_mode_ptr(find_renderer(window), face, mode);
}

int tve_renderer_rasterizer_set_polygon_mode_ptr(tvc::Renderer* renderer, int face, int mode) {
  return call<&Renderer::rasterizer_set_polygon_mode>(checked(renderer), RENDERER_POLYGON_FACE(face),
                                                      RENDERER_POLYGON_MODE(mode));
}

int tve_renderer_rasterizer_apply_states(int window) {
  return tve_renderer_rasterizer_apply_states_ptr(find_renderer(window));
}

int tve_renderer_rasterizer_apply_states_ptr(tvc::Renderer* renderer) {
  if (!checked(renderer)) return 0;
  renderer->rasterizer_apply_state();
  return 1;
}

int tve_renderer_back_face_culling(int window, int state) { return cull(window, POLYGON_FACE_BACK, state != 0); }

int tve_renderer_front_face_culling(int window, int state) { return cull(window, POLYGON_FACE_FRONT, state != 0); }

int tve_renderer_enable_msaa(int window, bool state) {
  return rasterize<&Renderer::rasterizer_set_msaa_state>(window, state);
}

int tve_renderer_set_ccw(int window, int ccw) { return rasterize<&Renderer::rasterizer_set_ccw>(window, ccw != 0); }

int tve_renderer_point(int window) { return draw_polygons_as(window, POLYGON_MODE_POINT); }

int tve_renderer_wireframe(int window) { return draw_polygons_as(window, POLYGON_MODE_LINE); }

int tve_renderer_solid(int window) { return draw_polygons_as(window, POLYGON_MODE_FILL); }

int tve_renderer_set_line_width(int window, float width) { return call<&Renderer::set_line_width>(window, width); }

int tve_renderer_set_line_stipple(int window, int factor, unsigned short pattern) {
  return call<&Renderer::set_line_stipple>(window, factor, pattern);
}

int tve_renderer_set_color_mask(int window, unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
  return call<&Renderer::set_color_mask>(window, r, g, b, a);
}

int TVE_C_Renderer_SetBlendingState(int window, bool state) {
  return TVE_C_Renderer_SetBlendingState_ptr(find_renderer(window), state);
}

int TVE_C_Renderer_SetBlendingState_ptr(tvc::Renderer* renderer, bool state) {
  return call<&Renderer::set_blend_state>(checked(renderer), state);
}

int TVE_C_Renderer_SetBlendingFactors(int window, int source, int destination) {
  return TVE_C_Renderer_SetBlendingFactors_ptr(find_renderer(window), source, destination);
}

int TVE_C_Renderer_SetBlendingFactors_ptr(tvc::Renderer* renderer, int source, int destination) {
  return call<&Renderer::set_blend_factors>(checked(renderer), RENDERER_BLEND_FACTOR(source),
                                            RENDERER_BLEND_FACTOR(destination));
}

int tve_renderer_set_blend_equation(int window, int equation) {
  return call<&Renderer::set_blend_equation>(window, RENDERER_BLEND_EQUATION(equation));
}

int tve_renderer_set_blend_color(int window, const float* rgba) {
  return rgba && call<&Renderer::set_blend_color>(window, vec4(rgba));
}

int tve_renderer_do_blending(int window, const char* mode) {
  if (!mode || !TVE_C_Renderer_SetBlendingState(window, true)) return 0;
  const std::string_view word = *mode ? mode : "additive";
  for (const BlendPreset& preset : kBlendPresets) {
    if (word.starts_with(preset.word))
      return TVE_C_Renderer_SetBlendingFactors(window, preset.source, preset.destination);
  }
  return 1;
}

int tve_renderer_blending_off(int window) { return TVE_C_Renderer_SetBlendingState(window, false); }

int tve_renderer_light_set_ambient(int window, unsigned light, const float* rgba) {
  return rgba && call<&Renderer::light_set_ambient>(window, light, vec4(rgba));
}

int tve_renderer_light_set_diffuse(int window, unsigned light, const float* rgba) {
  return rgba && call<&Renderer::light_set_diffuse>(window, light, vec4(rgba));
}

int tve_renderer_light_set_specular(int window, unsigned light, const float* rgba) {
  return rgba && call<&Renderer::light_set_specular>(window, light, vec4(rgba));
}

int tve_renderer_light_set_position(int window, unsigned light, const float* xyzw) {
  return xyzw && call<&Renderer::light_set_position>(window, light, vec4(xyzw));
}

int tve_renderer_light_model_double_side(int window, bool state) {
  return call<&Renderer::light_model_double_side>(window, state);
}

int tve_renderer_material_set_ambient(int window, const float* rgba, int face) {
  return rgba && call<&Renderer::material_set_ambient>(window, vec4(rgba), RENDERER_POLYGON_FACE(face));
}

int tve_renderer_material_set_diffuse(int window, const float* rgba, int face) {
  return rgba && call<&Renderer::material_set_diffuse>(window, vec4(rgba), RENDERER_POLYGON_FACE(face));
}

int tve_renderer_material_set_specular(int window, const float* rgba, int face) {
  return rgba && call<&Renderer::material_set_specular>(window, vec4(rgba), RENDERER_POLYGON_FACE(face));
}

int tve_renderer_material_set_shininess(int window, float shininess) {
  return call<&Renderer::material_set_shininess>(window, shininess);
}

int tve_renderer_set_texture2d_state(int window, bool state) {
  return tve_renderer_set_texture2d_state_ptr(find_renderer(window), state);
}

int tve_renderer_set_texture2d_state_ptr(tvc::Renderer* renderer, bool state) {
  return call<&Renderer::set_texture2d_state>(checked(renderer), state);
}

int tve_renderer_gl1_draw_rgb_triangle_v1(int window) { return call<&Renderer::gl1_draw_rgb_triangle_v1>(window); }

int tve_renderer_update_fixed_mvp_matrices(int /*window*/, int camera, bool load_projection, bool load_view,
                                           int object) {
  return with_thread_renderer([&](Renderer& renderer) {
    const tve::Kernel& kernel = *tve::Kernel::get();
    return tve_renderer_update_fixed_mvp_matrices_ptr(&renderer, kernel.fetch_TVC_camera(camera), load_projection,
                                                      load_view, kernel.fetch_TVC_object(object));
  });
}

int tve_renderer_update_fixed_mvp_matrices_ptr(tvc::Renderer* renderer, tvc::Camera* camera, bool load_projection,
                                               bool load_view, tvc::Object* object) {
  camera = checked(camera);
  object = checked(object);
  const float* projection = camera && load_projection ? camera->get_projection_matrix_float_ptr() : nullptr;
  const bool viewed = camera && load_view;
  mat4 model_view = viewed ? camera->get_view_matrix() : mat4();
  if (object) model_view *= object->get_absolute_transform();
  return call<&Renderer::gl2_matrix_load>(checked(renderer), projection, viewed || object ? model_view.ptr() : nullptr,
                                          nullptr, nullptr);
}

int TVE_C_Renderer_SetVsync(int window, bool state) {
  return with_renderer(window, [&](Renderer& r, Window3D& w) { r.render_window_vsync(w.get_render_window(), state); });
}

int tve_renderer_get_vsync(int window, int* state) {
  return state && with_renderer(window, [&](Renderer& r, Window3D& w) {
           return r.render_window_get_vsync(w.get_render_window(), state);
         });
}

int tve_c_renderer_delay_before_swap_nv(int window, float seconds) {
  return with_renderer(window, [&](Renderer& r, Window3D& w) {
    r.render_window_opengl_delay_before_swap(w.get_render_window(), seconds);
  });
}

int tve_renderer_bind_render_window(int window, bool bind) {
  return with_renderer(window,
                       [&](Renderer& r, Window3D& w) { return r.render_window_bind(w.get_render_window(), bind); });
}

int tve_renderer_wait_for_gpu_completion(int window) {
  return with_renderer(window, [](Renderer& r, Window3D& w) { return r.wait_for_gpu(w.get_renderer_gpu()); });
}

int tve_renderer_display_progress_bar(int window, float percent) {
  return with_renderer(window, [&](Renderer& renderer, Window3D& w) {
    w.apply_ctx(true);
    renderer.set_viewport(nullptr, 0, 0, w.get_width(), w.get_height());
    renderer.clear_color_buffer(0, 0, 0, 1);

    const int length = percent > 0 ? static_cast<int>(w.get_width() * std::min(percent, 100.0f) / 100) : 0;
    renderer.set_scissor_state(true);
    renderer.set_viewport_scissor(nullptr, 0, (w.get_height() / 2) - (kProgressBarHeight / 2), length,
                                  kProgressBarHeight);
    // Vulkan clears only whole passes, so its window stays black.
    if (renderer.get_api_type() != API3D_VULKAN) renderer.clear_color_buffer(1, 0, 0, 1);
    renderer.set_scissor_state(false);
    w.display_framebuffer();
    w.render_frame_begin();  // The frame that was under way needs another image.
  });
}
