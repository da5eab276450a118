#include "core/opengl/target_attachments.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "core/opengl/pixel_formats.h"

namespace tvc::gl {
namespace {

int number_of_mipmaps(const GpuRenderTarget& target) {
  return std::bit_width(static_cast<unsigned>(std::max(target.width, target.height)));
}

}  // namespace

GLenum depth_texture_target(const GpuRenderTarget& target) {
  const GLenum colors = target.gl.texture_target;
  return colors == GL_TEXTURE_RECTANGLE || colors == GL_TEXTURE_2D_MULTISAMPLE ? colors : GL_TEXTURE_2D;
}

GLuint TargetAttachments::make_texture(GLenum texture_target, GLenum minification, GLenum wrap) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  state_.bind_texture(0, texture_target, texture);
  if (texture_target != GL_TEXTURE_2D_MULTISAMPLE) {  // Those have no sampler state.
    set_filters(texture_target, minification, names_.color_filter);
    set_wrap(texture_target, wrap);
  }
  return texture;
}

void TargetAttachments::add_color_textures() {
  const bool linear = names_.color_filter == GL_LINEAR;
  const GLenum minification = linear && target_.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : names_.color_filter;
  if (names_.texture_target == GL_TEXTURE_CUBE_MAP) {
    names_.color_cube_texture = make_texture(GL_TEXTURE_CUBE_MAP, minification, GL_CLAMP_TO_EDGE);
  } else if (names_.texture_target == GL_TEXTURE_2D_ARRAY) {
    names_.array_texture = make_texture(GL_TEXTURE_2D_ARRAY, minification, names_.color_addressing);
  } else {
    for (size_t i = 0; i < target_.num_color_targets; ++i) {
      names_.color_textures[i] = make_texture(names_.texture_target, minification, names_.color_addressing);
    }
    names_.array_texture = names_.color_textures[0];
  }
}

void TargetAttachments::add_color_renderbuffers(size_t count) {
  names_.num_color_renderbuffers = count;
  gl_.glGenRenderbuffers(count, names_.color_renderbuffers.data());
}

void TargetAttachments::add_depth(DEPTH_KIND kind) {
  names_.depth_filter = names_.color_filter;
  names_.depth_addressing = GL_CLAMP_TO_EDGE;
  if (kind == DEPTH_RENDERBUFFER) {
    gl_.glGenRenderbuffers(1, &names_.depth_renderbuffer);
  } else if (kind == DEPTH_TEXTURE_2D) {
    names_.depth_texture = make_texture(depth_texture_target(target_), names_.depth_filter, names_.depth_addressing);
  } else if (kind == DEPTH_LAYERED_TEXTURE) {
    names_.depth_cube_texture = make_texture(GL_TEXTURE_CUBE_MAP, names_.depth_filter, names_.depth_addressing);
  }
}

void TargetAttachments::allocate_texture(GLenum texture_target, GLuint texture, GLenum internal_format, GLenum format,
                                         GLenum type) {
  if (!texture) return;
  const int width = target_.width, height = target_.height;
  state_.bind_texture(0, texture_target, texture);
  switch (texture_target) {
    case GL_TEXTURE_2D_MULTISAMPLE:
      // Beside a renderbuffer, GL accepts only textures with fixed sample locations.
      gl_.glTexImage2DMultisample(texture_target, target_.msaa_samples, internal_format, width, height,
                                  names_.depth_renderbuffer != 0);
      break;
    case GL_TEXTURE_2D_ARRAY:
      gl_.glTexImage3D(texture_target, 0, internal_format, width, height, target_.num_layers, 0, format, type, nullptr);
      break;
    case GL_TEXTURE_CUBE_MAP:
      for (int face = 0; face < kCubeFaces; ++face) {
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, internal_format, width, height, 0, format, type,
                     nullptr);
      }
      break;
    default:
      glTexImage2D(texture_target, 0, internal_format, width, height, 0, format, type, nullptr);
  }
  if (target_.mipmaps && format != GL_DEPTH_COMPONENT) {
    set_levels(texture_target, 0, number_of_mipmaps(target_));
    gl_.glGenerateMipmap(texture_target);
  }
  state_.bind_texture(texture_target, 0);
}

void TargetAttachments::allocate_renderbuffer(GLuint renderbuffer, GLenum internal_format) {
  if (!renderbuffer) return;
  gl_.glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
  gl_.glRenderbufferStorageMultisample(GL_RENDERBUFFER, target_.msaa_samples, internal_format, target_.width,
                                       target_.height);
}

void TargetAttachments::allocate_storage() {
  const auto allocate_color = [&](GLuint texture) {
    allocate_texture(names_.texture_target, texture, names_.color_internal_format, names_.color_pixel_format,
                     names_.color_pixel_type);
  };
  const auto allocate_depth = [&](GLenum texture_target, GLuint texture) {
    allocate_texture(texture_target, texture, names_.depth_internal_format, GL_DEPTH_COMPONENT, GL_FLOAT);
  };
  for (GLuint texture : names_.color_textures) allocate_color(texture);
  if (names_.texture_target == GL_TEXTURE_2D_ARRAY) allocate_color(names_.array_texture);
  allocate_color(names_.color_cube_texture);
  for (GLuint buffer : names_.color_renderbuffers) allocate_renderbuffer(buffer, names_.color_internal_format);

  allocate_depth(depth_texture_target(target_), names_.depth_texture);
  allocate_depth(GL_TEXTURE_CUBE_MAP, names_.depth_cube_texture);
  allocate_renderbuffer(names_.depth_renderbuffer, GL_DEPTH_COMPONENT);
}

/// Returns how many it attached.
size_t TargetAttachments::attach_colors() {
  if (names_.texture_target == GL_TEXTURE_CUBE_MAP) {
    if (!names_.color_cube_texture) return 0;
    gl_.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X,
                               names_.color_cube_texture, 0);
    return 1;
  }
  const size_t count = std::max(names_.num_color_renderbuffers, target_.num_color_targets);
  for (size_t i = 0; i < count; ++i) {
    const GLenum slot = GL_COLOR_ATTACHMENT0 + i;
    if (names_.color_renderbuffers[i]) {
      gl_.glFramebufferRenderbuffer(GL_FRAMEBUFFER, slot, GL_RENDERBUFFER, names_.color_renderbuffers[i]);
    } else if (names_.texture_target == GL_TEXTURE_2D_ARRAY) {
      gl_.glFramebufferTextureLayer(GL_FRAMEBUFFER, slot, names_.array_texture, 0, i);
    } else {
      gl_.glFramebufferTexture2D(GL_FRAMEBUFFER, slot, names_.texture_target, names_.color_textures[i], 0);
    }
  }
  return count;
}

void TargetAttachments::attach_depth() {
  if (names_.depth_cube_texture) {
    gl_.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_CUBE_MAP_POSITIVE_X,
                               names_.depth_cube_texture, 0);
  } else if (names_.depth_renderbuffer) {
    gl_.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, names_.depth_renderbuffer);
  } else if (names_.depth_texture) {
    gl_.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, depth_texture_target(target_), names_.depth_texture,
                               0);
  }
}

void TargetAttachments::attach() {
  attach_depth();
  if (const size_t colors = attach_colors()) {
    std::array<GLenum, kMaxColorTargets> buffers;
    std::iota(buffers.begin(), buffers.end(), GL_COLOR_ATTACHMENT0);
    gl_.glDrawBuffers(colors, buffers.data());
  } else {
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  }
}

void TargetAttachments::release() {
  gl_.glDeleteRenderbuffers(names_.num_color_renderbuffers, names_.color_renderbuffers.data());
  gl_.glDeleteRenderbuffers(1, &names_.depth_renderbuffer);
  if (names_.texture_target == GL_TEXTURE_2D_ARRAY) state_.delete_texture(names_.array_texture);
  for (GLuint& texture : names_.color_textures) state_.delete_texture(texture);
  state_.delete_texture(names_.color_cube_texture);
  state_.delete_texture(names_.depth_cube_texture);
  state_.delete_texture(names_.depth_texture);
}

}  // namespace tvc::gl
