#pragma once

#include "core/opengl/state_cache.h"
#include "core/render/render_target.h"

namespace tvc::gl {

/// The GL texture target of a render target's `depth_texture`.
GLenum depth_texture_target(const GpuRenderTarget& target);

/// The textures and renderbuffers of one render target. Their size, format and sampling come from its record.
class TargetAttachments {
 public:
  TargetAttachments(const TVC_Renderer_OpenGL_Func& gl, RendererOpenGLCtx& state, GpuRenderTarget& target)
      : gl_(gl), state_(state), target_(target), names_(target.gl) {}

  // These make objects without storage.
  void add_color_textures();
  void add_color_renderbuffers(size_t count);
  /// The depth texture stays bound to the active unit.
  void add_depth(DEPTH_KIND kind);

  /// Gives every attachment storage of the target's size, dropping what it held.
  void allocate_storage();
  /// Attaches everything to the bound framebuffer and selects the draw buffers.
  void attach();
  /// Deletes every attachment.
  void release();

 private:
  GLuint make_texture(GLenum texture_target, GLenum minification, GLenum wrap);
  void allocate_texture(GLenum texture_target, GLuint texture, GLenum internal_format, GLenum format, GLenum type);
  void allocate_renderbuffer(GLuint renderbuffer, GLenum internal_format);
  size_t attach_colors();
  void attach_depth();

  const TVC_Renderer_OpenGL_Func& gl_;
  RendererOpenGLCtx& state_;
  GpuRenderTarget& target_;
  GpuRenderTargetDataGL& names_;
};

}  // namespace tvc::gl
