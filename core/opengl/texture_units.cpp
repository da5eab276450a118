// Texture units, image units and sampler state.

#include "core/opengl/enum_tables.h"
#include "core/opengl/pixel_formats.h"
#include "core/opengl/renderer_opengl.h"
#include "core/render/texture_data.h"

namespace tvc {
namespace {

constexpr GLenum kAccessModes[] = {GL_READ_WRITE, GL_WRITE_ONLY, GL_READ_ONLY};
constexpr GLenum kWrapModes[] = {GL_CLAMP_TO_EDGE, GL_REPEAT, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT, GL_CLAMP_TO_BORDER};

GLenum _get_gl_texture_target(const TextureData* texture) {
  return texture ? gl::translate(kTextureTargets, texture->type - TEXTURE_TYPE_1D, GL_TEXTURE_2D) : GL_TEXTURE_2D;
}

bool has_target(const gl::ContextInfo& context, GLenum target) {
  if (target == GL_TEXTURE_2D_MULTISAMPLE) return context.offers(gl::kMultisampleTextures);
  if (target == GL_TEXTURE_2D_ARRAY) return context.offers(gl::kArrayTextures);
  return target != GL_TEXTURE_RECTANGLE || context.offers(gl::kRectangleTextures);
}

/// No texture stands for the bound 2D one. A texture that is not loaded gets its settings when it is.
bool has_sampler_state(const TextureData* texture) {
  return !texture || (texture->gl_texture && texture->type != TEXTURE_TYPE_2D_MULTISAMPLE);
}

ScopedTexture bind_named(RendererOpenGLCtx& state, const TextureData* texture) {
  return {state, _get_gl_texture_target(texture), texture ? texture->gl_texture : 0};
}

/// Image units take no formats of three channels.
bool suits_image_unit(PIXEL_FORMAT format) {
  const GLenum channels = gl::format_of(format).format;
  return gl::transfer_size(format) > 0 && channels != GL_RGB && channels != GL_BGR;
}

}  // namespace

int RendererOpenGL::activate_texture(GLenum target, GLuint texture, size_t unit) {
  if (unit >= state_.num_texture_units() || !texture) return 0;
  state_.bind_texture(unit, target, texture);
  return 1;
}

int RendererOpenGL::texture_bind(TextureData* texture, size_t unit) {
  if (texture) return activate_texture(_get_gl_texture_target(texture), texture->gl_texture, unit);
  if (unit >= state_.num_texture_units()) return 0;
  for (GLenum target : kTextureTargets) {
    if (has_target(context_, target)) state_.bind_texture(unit, target, 0);
  }
  return 1;
}

int RendererOpenGL::texture_activate(TextureData* texture, size_t unit) { return texture_bind(texture, unit); }

int RendererOpenGL::texture_activate_rt(unsigned gl_id, size_t unit) {
  return activate_texture(GL_TEXTURE_2D, gl_id, unit);
}

int RendererOpenGL::texture_activate_rt_ms(unsigned gl_id, size_t unit) {
  return activate_texture(GL_TEXTURE_2D_MULTISAMPLE, gl_id, unit);
}

int RendererOpenGL::texture_activate_rt_2d_array(unsigned gl_id, size_t unit) {
  return activate_texture(GL_TEXTURE_2D_ARRAY, gl_id, unit);
}

int RendererOpenGL::texture_activate_rect_rt(unsigned gl_id, size_t unit) {
  return activate_texture(GL_TEXTURE_RECTANGLE, gl_id, unit);
}

int RendererOpenGL::texture_activate_cube_rt(unsigned gl_id, size_t unit) {
  return activate_texture(GL_TEXTURE_CUBE_MAP, gl_id, unit);
}

void RendererOpenGL::texture_bind_gl(unsigned gl_id, size_t) { state_.bind_texture(GL_TEXTURE_2D, gl_id); }

void RendererOpenGL::gl_texture_2d_bind(unsigned gl_id, size_t unit) {
  state_.bind_texture(unit, GL_TEXTURE_2D, gl_id);
}

void RendererOpenGL::gl_texture_2d_rectangle_bind(unsigned gl_id, size_t unit) {
  state_.bind_texture(unit, GL_TEXTURE_RECTANGLE, gl_id);
}

int RendererOpenGL::gl_texture_get_current(size_t unit) { return get_active_texture_binding(unit); }

int RendererOpenGL::image_texture_bind(TextureData* texture, size_t unit, DATA_ACCESS_TYPE access) {
  if (unit >= max_image_units_) return 0;
  if (!texture) {
    gl_.glBindImageTexture(unit, 0, 0, GL_FALSE, 0, GL_WRITE_ONLY, GL_R32F);
    return 1;
  }
  if (!texture->gl_texture || !suits_image_unit(texture->get_pixel_format())) return 0;
  gl_.glBindImageTexture(unit, texture->gl_texture, texture->image_bind_level, GL_FALSE, 0,
                         gl::translate(kAccessModes, access, GL_READ_WRITE),
                         gl::format_of(texture->get_pixel_format()).internal_format);
  return 1;
}

int RendererOpenGL::reset_texture_unit(size_t unit) {
  if (!texture_bind(nullptr, unit)) return 0;
  image_texture_bind(nullptr, unit, DATA_ACCESS_READ_WRITE);
  for (GLenum target : kTextureTargets) enable_texture_target(target, false);
  if (unit < max_fixed_function_units_) {
    state_.settle_vertex_array();
    gl_.glClientActiveTexture(GL_TEXTURE0 + unit);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl_.glClientActiveTexture(GL_TEXTURE0);
  }
  state_.activate_unit(0);
  return 1;
}

int RendererOpenGL::reset_all_texture_units() {
  for (size_t unit = 0; unit < state_.num_texture_units(); ++unit) reset_texture_unit(unit);
  return 1;
}

void RendererOpenGL::enable_texture_target(GLenum target, bool enabled) {
  const bool shaders_only = target == GL_TEXTURE_2D_ARRAY || target == GL_TEXTURE_2D_MULTISAMPLE;
  if (shaders_only || state_.active_unit() >= max_fixed_function_units_ || !has_target(context_, target)) return;
  gl::set_enabled(target, enabled);
}

void RendererOpenGL::set_texture_state(TextureData* texture, bool on) {
  enable_texture_target(_get_gl_texture_target(texture), on);
}

void RendererOpenGL::set_texture1d_state(bool on) { enable_texture_target(GL_TEXTURE_1D, on); }

void RendererOpenGL::set_texture2d_state(bool on) { enable_texture_target(GL_TEXTURE_2D, on); }

void RendererOpenGL::set_texture3d_state(bool on) { enable_texture_target(GL_TEXTURE_3D, on); }

void RendererOpenGL::set_texture_cube_state(bool on) { enable_texture_target(GL_TEXTURE_CUBE_MAP, on); }

void RendererOpenGL::set_texture_filtering_mode(TextureData* texture, SAMPLER_FILTERING_MODE mode) {
  if (!texture || !has_sampler_state(texture)) return;
  const GLenum filter = mode == SAMPLER_FILTERING_NEAREST ? GL_NEAREST : GL_LINEAR;
  const GLenum mipmapped = mode == SAMPLER_FILTERING_NEAREST     ? GL_NEAREST_MIPMAP_NEAREST
                           : mode == SAMPLER_FILTERING_TRILINEAR ? GL_LINEAR_MIPMAP_LINEAR
                                                                 : GL_LINEAR_MIPMAP_NEAREST;
  const ScopedTexture bound = bind_named(state_, texture);
  gl::set_filters(_get_gl_texture_target(texture), texture->mipmap_max_level > 0 ? mipmapped : filter, filter);
}

void RendererOpenGL::set_texture_addressing_mode(TextureData* texture, SAMPLER_ADDRESSING_MODE mode) {
  if (!has_sampler_state(texture)) return;
  const ScopedTexture bound = bind_named(state_, texture);
  gl::set_wrap(_get_gl_texture_target(texture), gl::translate(kWrapModes, mode, GL_CLAMP_TO_EDGE));
}

void RendererOpenGL::set_texture_anisotropy(TextureData* texture, float value) {
  value = std::min(value, get_max_texture_anisotropy());
  if (value >= 1 && has_sampler_state(texture)) {
    const ScopedTexture bound = bind_named(state_, texture);
    glTexParameterf(_get_gl_texture_target(texture), GL_TEXTURE_MAX_ANISOTROPY, value);
  }
}

int RendererOpenGL::bindless_texture_make_resident(TextureData* texture) {
  if (!gl_.glMakeTextureHandleResidentARB || !texture || !texture->gl_texture) return 0;
  const GLuint64 handle = texture->bindless_handle = gl_.glGetTextureHandleARB(texture->gl_texture);
  if (handle && !gl_.glIsTextureHandleResidentARB(handle)) gl_.glMakeTextureHandleResidentARB(handle);
  return handle != 0;
}

int RendererOpenGL::bindless_texture_make_non_resident(TextureData* texture) {
  if (!gl_.glMakeTextureHandleNonResidentARB || !texture) return 0;
  const GLuint64 handle = texture->bindless_handle;
  if (handle && gl_.glIsTextureHandleResidentARB(handle)) gl_.glMakeTextureHandleNonResidentARB(handle);
  return 1;
}

}  // namespace tvc
