// Drawing into render targets, sampling them and reading them back.

#include "core/opengl/pixel_formats.h"
#include "core/opengl/renderer_opengl.h"
#include "core/opengl/target_attachments.h"

namespace tvc {

void RendererOpenGL::bind_top_target() {
  GpuRenderTarget* top = bound_targets_.empty() ? nullptr : bound_targets_.back();
  gpu_render_target_set_current(top);
  fbo_bind(top ? top->gl.framebuffer : 0);
}

int RendererOpenGL::gpu_render_target_bind(GpuRenderTarget* target) {
  if (!target) return 0;
  if (!target->gl.framebuffer) gl_.glGenFramebuffers(1, &target->gl.framebuffer);
  bound_targets_.push_back(target);
  bind_top_target();
  return 1;
}

int RendererOpenGL::gpu_render_target_unbind(GpuRenderTarget* target) {
  if (!bound_targets_.empty()) bound_targets_.pop_back();
  bind_top_target();
  if (!target || !target->mipmaps) return 1;
  for (size_t i = 0; i < target->num_color_targets; ++i) {
    state_.bind_texture(GL_TEXTURE_2D, target->gl_get_color_texture(i));
    gl_.glGenerateMipmap(GL_TEXTURE_2D);
  }
  return 1;
}

void RendererOpenGL::gpu_render_target_bind_color_tex(GpuRenderTarget* target, int index, size_t unit) {
  if (!target) return;
  const bool array = target->gl.texture_target == GL_TEXTURE_2D_ARRAY;
  activate_texture(target->gl.texture_target, array ? target->gl.array_texture : target->gl_get_color_texture(index),
                   unit);
}

void RendererOpenGL::gpu_render_target_bind_depth_tex(GpuRenderTarget* target, size_t unit) {
  if (target) activate_texture(gl::depth_texture_target(*target), target->gl_get_depth_texture(), unit);
}

void RendererOpenGL::gpu_render_target_bind_color_cubemap(GpuRenderTarget* target, size_t unit) {
  if (target) texture_activate_cube_rt(target->gl_get_color_cube_texture(), unit);
}

void RendererOpenGL::gpu_render_target_bind_depth_cubemap(GpuRenderTarget* target, size_t unit) {
  if (target) texture_activate_cube_rt(target->gl_get_depth_cube_texture(), unit);
}

int RendererOpenGL::gpu_render_target_texture_2d_array_set_draw_layer(GpuRenderTarget* target, size_t layer) {
  if (!target || target->gl.texture_target != GL_TEXTURE_2D_ARRAY || layer >= target->num_layers) return 0;
  gl_.glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target->gl.array_texture, 0, layer);
  return 1;
}

int RendererOpenGL::gpu_render_target_cubemap_set_draw_face(GpuRenderTarget* target, CUBEMAP_FACE face) {
  if (!target || face < 0 || face >= gl::kCubeFaces) return 0;
  const auto attach = [&](GLenum slot, GLuint cube) {
    if (cube) gl_.glFramebufferTexture2D(GL_FRAMEBUFFER, slot, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, cube, 0);
  };
  attach(GL_COLOR_ATTACHMENT0, target->gl_get_color_cube_texture());
  attach(GL_DEPTH_ATTACHMENT, target->gl_get_depth_cube_texture());
  return 1;
}

int RendererOpenGL::gpu_render_target_clear_color_buffer(GpuRenderTarget*, int index, float r, float g, float b,
                                                         float a) {
  if (!gl_.glClearBufferfv) return 0;
  const GLfloat color[] = {r, g, b, a};
  gl_.glClearBufferfv(GL_COLOR, index, color);
  return 1;
}

int RendererOpenGL::gpu_render_target_clear_depth_buffer(GpuRenderTarget*, float depth) {
  if (!gl_.glClearBufferfv) return 0;
  gl_.glClearBufferfv(GL_DEPTH, 0, &depth);
  return 1;
}

int RendererOpenGL::read_color_pixmap(GpuRenderTarget* target, GLenum format, unsigned char* buffer) {
  if (!target || !buffer || target->msaa_samples > 0 || !target->gl_get_color_texture(0)) return 0;
  if (gl::is_integer_format(target->gl.color_pixel_format)) return 0;
  gl::pack_tightly();
  state_.bind_texture(target->gl.texture_target, target->gl_get_color_texture(0));
  glGetTexImage(target->gl.texture_target, 0, format, GL_UNSIGNED_BYTE, buffer);
  return 1;
}

int RendererOpenGL::gpu_render_target_read_color_pixmap_rgb_u8(GpuRenderTarget* target, unsigned char* buffer) {
  return read_color_pixmap(target, GL_RGB, buffer);
}

int RendererOpenGL::gpu_render_target_read_color_pixmap_rgba_u8(GpuRenderTarget* target, unsigned char* buffer) {
  return read_color_pixmap(target, GL_RGBA, buffer);
}

int RendererOpenGL::gpu_render_target_apply_cmaa_intel() {
  if (!gl_.glApplyFramebufferAttachmentCMAAINTEL) return 0;
  gl_.glApplyFramebufferAttachmentCMAAINTEL();
  return 1;
}

}  // namespace tvc
