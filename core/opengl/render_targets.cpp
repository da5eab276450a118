// Creating, resizing and releasing render targets.

#include "core/opengl/pixel_formats.h"
#include "core/opengl/renderer_opengl.h"
#include "core/opengl/target_attachments.h"

namespace tvc {
namespace {

constexpr const char* kColorFailure = "GPU render target";
constexpr const char* kRenderbufferFailure = "[OpenGL] GPU render target";
constexpr const char* kDepthFailure = "GPU render target - create depth only target";

/// Starts the record of a target afresh, with one colour attachment and no GL objects.
void describe(GpuRenderTarget& target, GLenum texture_target, int width, int height, PIXEL_FORMAT pixel_format,
              bool linear, bool clamp) {
  const bool narrow = pixel_format == PIXEL_FORMAT_R_U8 || pixel_format == PIXEL_FORMAT_RG_U8;
  const gl::Format format = gl::format_of(narrow ? PIXEL_FORMAT_RGBA_U8 : pixel_format);
  target.gl = {.texture_target = texture_target,
               .rectangle = texture_target == GL_TEXTURE_RECTANGLE,
               .color_filter = GLenum(linear && !gl::is_integer_format(format.format) ? GL_LINEAR : GL_NEAREST),
               .color_addressing = GLenum(clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT),
               .color_internal_format = format.internal_format,
               .color_pixel_format = format.format,
               .color_pixel_type = format.type,
               .depth_internal_format = GL_DEPTH_COMPONENT32};
  target.width = width;
  target.height = height;
  target.pixel_format = pixel_format;
  target.linear_filtering = linear;
  target.clamp_to_edge = clamp;
  target.num_color_targets = 1;
  target.msaa_samples = 0;
  target.mipmaps = false;
}

/// 2D, rectangle and cube targets keep an alpha channel even when they are asked for RGB.
void add_alpha(GpuRenderTarget& target) {
  if (target.gl.color_internal_format == GL_RGB8) target.gl.color_internal_format = GL_RGBA8;
}

bool is_possible_size(int width, int height, size_t max_size) {
  return std::min(width, height) >= 0 && static_cast<size_t>(std::max(width, height)) <= max_size;
}

}  // namespace

gl::TargetAttachments RendererOpenGL::attachments_of(GpuRenderTarget& target) { return {gl_, state_, target}; }

size_t RendererOpenGL::max_color_targets() {
  return std::min<size_t>(limit("GL_MAX_COLOR_ATTACHMENTS"), kMaxColorTargets);
}

int RendererOpenGL::possible_samples(int samples) { return std::clamp(samples, 0, limit("GL_MAX_SAMPLES")); }

int RendererOpenGL::complete_target(GpuRenderTarget& target, const char* failure_prefix) {
  gl::TargetAttachments attachments = attachments_of(target);
  // Mesa overruns its stack on a texture of an impossible size.
  if (!is_possible_size(target.width, target.height, state_.max_texture_size())) {
    tracef_error("%s - impossible size: %dx%d", failure_prefix, target.width, target.height);
    gpu_render_target_release(nullptr, &target);
    return 0;
  }
  attachments.allocate_storage();
  gpu_render_target_bind(&target);
  attachments.attach();
  const GLenum status = gl_.glCheckFramebufferStatus(GL_FRAMEBUFFER);
  gpu_render_target_unbind(nullptr);
  if (status == GL_FRAMEBUFFER_COMPLETE) return 1;
  tracef_error("%s - FBO creation error: %.4X", failure_prefix, status);
  gpu_render_target_release(nullptr, &target);  // Our caller frees only the record.
  return 0;
}

int RendererOpenGL::complete_texture_target(GpuRenderTarget& target, size_t color_count, bool depth_renderbuffer) {
  add_alpha(target);
  target.num_color_targets = std::min(color_count, max_color_targets());
  target.depth_as_renderbuffer = depth_renderbuffer;
  attachments_of(target).add_color_textures();
  attachments_of(target).add_depth(depth_renderbuffer ? DEPTH_RENDERBUFFER : DEPTH_TEXTURE_2D);
  return complete_target(target, kColorFailure);
}

int RendererOpenGL::gpu_render_target_initialize_2d(RendererGpu*, GpuRenderTarget* target, int width, int height,
                                                    PIXEL_FORMAT format, size_t color_count, bool depth_renderbuffer,
                                                    bool linear, bool clamp, int samples, bool mipmaps) {
  if (!target) return 0;
  // A target that is set up again keeps what it has when the new size cannot be made.
  if (!is_possible_size(width, height, state_.max_texture_size())) {
    tracef_error("%s - impossible size: %dx%d", kColorFailure, width, height);
    return 0;
  }
  samples = gl_.glTexImage2DMultisample ? possible_samples(samples) : 0;
  describe(*target, samples > 0 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D, width, height, format, linear, clamp);
  target->msaa_samples = samples;
  target->mipmaps = mipmaps && samples == 0 && !gl::is_integer_format(target->gl.color_pixel_format);
  return complete_texture_target(*target, color_count, depth_renderbuffer);
}

int RendererOpenGL::gpu_render_target_initialize_rect(RendererGpu*, GpuRenderTarget* target, int width, int height,
                                                      PIXEL_FORMAT format, size_t color_count, bool depth_renderbuffer,
                                                      bool linear, bool clamp, int samples) {
  if (!target) return 0;
  if (samples > 0) k_log_warning("a rectangle render target cannot be multisampled");
  describe(*target, GL_TEXTURE_RECTANGLE, width, height, format, linear, clamp);
  return complete_texture_target(*target, color_count, depth_renderbuffer);
}

int RendererOpenGL::gpu_render_target_initialize_rb(RendererGpu*, GpuRenderTarget* target, int width, int height,
                                                    PIXEL_FORMAT format, bool use_color, size_t color_count,
                                                    bool use_depth, int samples) {
  if (!target) return 0;
  describe(*target, GL_TEXTURE_2D, width, height, format, target->linear_filtering, target->clamp_to_edge);
  target->num_color_targets = 0;
  target->msaa_samples = possible_samples(samples);
  target->depth_as_renderbuffer = use_depth;
  if (use_color) attachments_of(*target).add_color_renderbuffers(std::min(color_count, max_color_targets()));
  if (use_depth) attachments_of(*target).add_depth(DEPTH_RENDERBUFFER);
  return complete_target(*target, kRenderbufferFailure);
}

int RendererOpenGL::gpu_render_target_initialize_texture_2d_array(RendererGpu*, GpuRenderTarget* target, size_t layers,
                                                                  bool attach_all_layers, int width, int height,
                                                                  PIXEL_FORMAT format, int depth_kind, bool linear,
                                                                  bool clamp) {
  if (!target) return 0;
  describe(*target, GL_TEXTURE_2D_ARRAY, width, height, format, linear, clamp);
  size_t max_layers = limit("GL_MAX_ARRAY_TEXTURE_LAYERS");
  if (attach_all_layers) max_layers = std::min(max_layers, max_color_targets());
  target->num_layers = std::min(layers, max_layers);
  if (layers > max_layers) {
    k_log_warning("number of layers limited to %zu", max_layers);
    return 0;
  }
  if (attach_all_layers) target->num_color_targets = layers;
  attachments_of(*target).add_color_textures();
  if (depth_kind != DEPTH_LAYERED_TEXTURE) attachments_of(*target).add_depth(static_cast<DEPTH_KIND>(depth_kind));
  return complete_target(*target, kColorFailure);
}

int RendererOpenGL::gpu_render_target_initialize_cube(RendererGpu*, GpuRenderTarget* target, int size,
                                                      PIXEL_FORMAT format, bool use_color, int depth_kind, bool linear,
                                                      bool clamp) {
  if (!target) return 0;
  describe(*target, GL_TEXTURE_CUBE_MAP, size, size, format, linear, clamp);
  add_alpha(*target);
  const bool depth_texture = depth_kind == DEPTH_LAYERED_TEXTURE || depth_kind == DEPTH_TEXTURE_2D;
  if (depth_texture && context_.es && !context_.has_extension("GL_OES_depth_texture")) depth_kind = DEPTH_RENDERBUFFER;
  if (use_color) attachments_of(*target).add_color_textures();
  attachments_of(*target).add_depth(static_cast<DEPTH_KIND>(depth_kind));
  return complete_target(*target, kColorFailure);
}

int RendererOpenGL::initialize_depth_target(GpuRenderTarget* target, GLenum texture_target, int width, int height,
                                            bool linear, bool clamp) {
  if (!target) return 0;
  describe(*target, texture_target, width, height, PIXEL_FORMAT_R_F32, linear, clamp);
  target->num_color_targets = 0;
  attachments_of(*target).add_depth(DEPTH_TEXTURE_2D);
  constexpr GLfloat kFarthest[] = {1, 1, 1, 1};
  glTexParameterfv(texture_target, GL_TEXTURE_BORDER_COLOR, kFarthest);
  // The driver chooses the precision at first; a resize asks for 32 bits.
  target->gl.depth_internal_format = GL_DEPTH_COMPONENT;
  const int complete = complete_target(*target, kDepthFailure);
  target->gl.depth_internal_format = GL_DEPTH_COMPONENT32;
  return complete;
}

int RendererOpenGL::gpu_render_target_initialize_depth_2d(RendererGpu*, GpuRenderTarget* target, int width, int height,
                                                          bool linear, bool clamp) {
  return initialize_depth_target(target, GL_TEXTURE_2D, width, height, linear, clamp);
}

int RendererOpenGL::gpu_render_target_initialize_depth_rect(RendererGpu*, GpuRenderTarget* target, int width,
                                                            int height, bool linear, bool clamp) {
  return initialize_depth_target(target, GL_TEXTURE_RECTANGLE, width, height, linear, clamp);
}

int RendererOpenGL::gpu_render_target_resize(GpuRenderTarget* target, int width, int height) {
  if (!target) return 0;
  if (target->gl.texture_target == GL_TEXTURE_CUBE_MAP) height = width;
  // GL would keep the old storage, and read-backs size their buffers by the record.
  if (!is_possible_size(width, height, state_.max_texture_size())) {
    k_log_error("render target %d cannot be resized to %dx%d", target->getid(), width, height);
    return 0;
  }
  target->width = width;
  target->height = height;
  attachments_of(*target).allocate_storage();
  return 1;
}

int RendererOpenGL::gpu_render_target_release(RendererGpu*, GpuRenderTarget* target) {
  if (!target) return 0;
  if (std::erase(bound_targets_, target) > 0) bind_top_target();
  attachments_of(*target).release();
  gl_.glDeleteFramebuffers(1, &target->gl.framebuffer);
  target->gl = {};
  return 1;
}

}  // namespace tvc
