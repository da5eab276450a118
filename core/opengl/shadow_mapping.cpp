// The states of the two shadow-mapping passes: depth from the light, then shading from the camera.

#include "core/opengl/renderer_opengl.h"
#include "core/opengl/target_attachments.h"
#include "core/render/gpu_program_data.h"

namespace tvc {
namespace {

enum CullMode { kCullNothing, kCullBack, kCullFront };

/// Takes clip space to texture space.
constexpr mat4 kBias{0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};

void set_culling(RendererOpenGLCtx& state, int mode) {
  if (mode == kCullNothing) state.set_enabled(GL_CULL_FACE, false);
  if (mode != kCullBack && mode != kCullFront) return;
  state.set_enabled(GL_CULL_FACE, true);
  glCullFace(mode == kCullBack ? GL_BACK : GL_FRONT);
}

void test_depth(RendererOpenGLCtx& state, GLenum function, bool write) {
  state.set_enabled(GL_DEPTH_TEST, true);
  glDepthMask(write);
  glDepthFunc(function);
}

bool has_shadow_map(const GpuRenderTarget* target) {
  return target && target->gl_get_depth_texture() && target->msaa_samples <= 0;
}

}  // namespace

void RendererOpenGL::shadow_mapping_enable_zpass_states() { shadow_mapping_enable_zpass_states_v2(kCullBack); }

void RendererOpenGL::shadow_mapping_disable_zpass_states() { shadow_mapping_disable_zpass_states_v2(kCullNothing); }

void RendererOpenGL::shadow_mapping_enable_zpass_states_v2(int cull_mode) {
  state_.set_enabled(GL_BLEND, false);
  set_color_buffer_writing_state(false);
  test_depth(state_, GL_LESS, true);
  clear_depth_buffer(1);
  set_culling(state_, cull_mode);
}

void RendererOpenGL::shadow_mapping_disable_zpass_states_v2(int cull_mode) {
  set_color_buffer_writing_state(true);
  glDepthFunc(GL_LESS);
  set_culling(state_, cull_mode);
}

void RendererOpenGL::set_depth_comparison(const GpuRenderTarget& target, unsigned unit, GLenum result_channels) {
  const GLenum texture_target = gl::depth_texture_target(target);
  state_.bind_texture(unit, texture_target, target.gl_get_depth_texture());
  glTexParameteri(texture_target, GL_TEXTURE_COMPARE_MODE, result_channels ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
  if (!result_channels) return;
  glTexParameteri(texture_target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  if (context_.fixed_function) glTexParameteri(texture_target, GL_DEPTH_TEXTURE_MODE, result_channels);
}

void RendererOpenGL::set_depth_comparison_in_place(const GpuRenderTarget* target, unsigned unit,
                                                   GLenum result_channels) {
  if (!has_shadow_map(target)) return;
  state_.activate_unit(unit);
  const GLuint bound = gl::get_integer(target->gl.rectangle ? GL_TEXTURE_BINDING_RECTANGLE : GL_TEXTURE_BINDING_2D);
  set_depth_comparison(*target, unit, result_channels);
  state_.bind_texture(gl::depth_texture_target(*target), bound);
}

void RendererOpenGL::shadow_mapping_prepare_light_pass(GpuRenderTarget* target, unsigned unit,
                                                       const mat4& light_projection, const mat4& light_view,
                                                       GpuProgramData* program) {
  test_depth(state_, GL_EQUAL, false);
  if (!has_shadow_map(target)) return;
  const mat4 view_to_shadow_map = kBias * light_projection * light_view * view_.inversed();
  if (program) program->set_uniform_4x4f("tve3d_TextureMatrix", view_to_shadow_map.m);
  set_depth_comparison(*target, unit, GL_LUMINANCE);
}

void RendererOpenGL::shadow_mapping_finish_light_pass(GpuRenderTarget* target, unsigned unit) {
  shadow_map_unbind(target, unit);
  test_depth(state_, GL_LESS, true);
}

void RendererOpenGL::shadow_map_bind(GpuRenderTarget* target, unsigned unit) {
  set_depth_comparison_in_place(target, unit, context_.offers({30, "GL_ARB_texture_rg"}) ? GL_RED : GL_LUMINANCE);
}

void RendererOpenGL::shadow_map_unbind(GpuRenderTarget* target, unsigned unit) {
  set_depth_comparison_in_place(target, unit, GL_NONE);
}

}  // namespace tvc
