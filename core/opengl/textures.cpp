// Creating and deleting GL textures.

#include <bit>
#include <utility>

#include "core/opengl/pixel_formats.h"
#include "core/opengl/renderer_opengl.h"
#include "core/render/texture_data.h"

namespace tvc {
namespace {

constexpr int kAllLevels = 1000;  // GL's default maximum level.

/// Textures with a format that they cannot have become empty RGBA textures.
gl::Format texture_format(PIXEL_FORMAT format) {
  return gl::format_of(gl::transfer_size(format) > 0 ? format : PIXEL_FORMAT_UNKNOWN);
}

const void* pixels_of(const Image& image) {
  return gl::transfer_size(image.get_pixel_format()) > 0 ? image.get_pixels() : nullptr;
}

gl::Format stored_format(const TextureData& texture, const gl::ContextInfo& context) {
  gl::Format format = texture_format(texture.get_pixel_format());
  if (texture.gpu_compression && gl::transfer_size(texture.get_pixel_format()) > 0) {
    const char* name = texture.get_s3tc_compression_state() ? texture.compression_format.c_str() : nullptr;
    format.internal_format = gl::compressed_format(texture.get_pixel_format(), name, context);
  }
  return format;
}

/// Whether `image` can be sent as a face or layer beside `first`.
bool matches(const Image& image, const Image& first) {
  return image.get_width() == first.get_width() && image.get_height() == first.get_height() &&
         (!image.has_pixels() || gl::transfer_size(image.get_pixel_format()) > 0);
}

void mark_loaded(TextureData& texture) {
  texture.loaded_in_gpu = true;
  texture.update_pending = texture.reload_requested = false;
}

int level_parameter(int level, GLenum name) {
  GLint value = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
  return value;
}

int adopt_attachment(TextureData& texture, const GpuRenderTarget& target, GLuint attachment) {
  texture.set_opengl_texture_id(attachment);
  texture.type = TEXTURE_TYPE_2D;
  texture.image.create(target.width, target.height, 1, target.pixel_format, false, false);
  texture.loaded_in_gpu = texture.borrowed_from_render_target = true;
  return 1;
}

}  // namespace

void RendererOpenGL::begin_upload(int row_length) {
  gl_.glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  gl::unpack_tightly(row_length);
}

void RendererOpenGL::create_texture(TextureData& texture, GLenum target, size_t unit) {
  glGenTextures(1, &texture.gl_texture);
  state_.bind_texture(std::min(unit, state_.num_texture_units() - 1), target, texture.gl_texture);
  texture.renderer_id = get_id();
  set_texture_anisotropy(&texture, texture.anisotropy);
  begin_upload(0);
}

void RendererOpenGL::apply_mipmap_settings(TextureData& texture, GLenum target) {
  if (!texture.generate_mipmaps || !gl_.glGenerateMipmap) {
    texture.mipmap_base_level = texture.mipmap_max_level = 0;
  } else {
    if (texture.mipmap_max_level < 0) texture.mipmap_max_level = texture.get_max_number_of_mipmaps();
    texture.filtering_mode = SAMPLER_FILTERING_TRILINEAR;
  }
  // Mipmaps are made from the base level, and only level 0 has pixels.
  gl::set_levels(target, 0, texture.mipmap_max_level);
  if (texture.mipmap_max_level > 0) gl_.glGenerateMipmap(target);
  if (texture.mipmap_base_level > 0) gl::set_levels(target, texture.mipmap_base_level, texture.mipmap_max_level);
  set_texture_filtering_mode(&texture, texture.filtering_mode);
}

int RendererOpenGL::texture_load(RendererGpu* gpu, TextureData* texture, size_t unit) {
  switch (texture ? texture->type : TEXTURE_TYPE{}) {
    case TEXTURE_TYPE_1D:
      return texture_1d_load(texture, unit);
    case TEXTURE_TYPE_2D:
      return texture_2d_load(gpu, texture, unit);
    case TEXTURE_TYPE_2D_ARRAY:
      return texture_2d_array_load(gpu, texture, unit);
    case TEXTURE_TYPE_CUBE:
      return texture_cube_load(texture, unit);
    default:
      return 0;
  }
}

bool RendererOpenGL::check_texture_size(size_t width, size_t height, const char* prefix, const char* kind,
                                        size_t largest) {
  const size_t max = largest ? largest : state_.max_texture_size();
  if (width > max || height > max) {
    k_log_error("%s%s loading failed (texture size must be <= %zux%zu)", prefix, kind, max, max);
    return false;
  }
  if (width == 0 || height == 0)
    k_log_error("%sunable to load a %s with no size (%zux%zu)", prefix, kind, width, height);
  return width > 0 && height > 0;
}

int RendererOpenGL::texture_1d_load(TextureData* texture, size_t unit) {
  if (!texture || texture->type != TEXTURE_TYPE_1D) return 0;
  if (texture->loaded_in_gpu) return 1;
  const size_t width = texture->get_width(), max = state_.max_texture_size();
  if (width > max) k_log_error("1D texture loading failed (texture size must be <= %zu)", max);
  if (width == 0) k_log_error("unable to load a 1D texture with no size (%zu)", width);
  if (width > max || width == 0) return 0;

  create_texture(*texture, GL_TEXTURE_1D, unit);
  const gl::Format format = texture_format(texture->get_pixel_format());
  glTexImage1D(GL_TEXTURE_1D, 0, format.internal_format, width, 0, format.format, format.type,
               pixels_of(texture->image));
  const GLenum filter = texture->filtering_mode == SAMPLER_FILTERING_LINEAR ? GL_LINEAR : GL_NEAREST;
  gl::set_levels(GL_TEXTURE_1D, 0, 0);
  gl::set_wrap(GL_TEXTURE_1D, GL_CLAMP_TO_EDGE);
  gl::set_filters(GL_TEXTURE_1D, filter, filter);
  mark_loaded(*texture);
  k_log_debug("texture 1D loaded ok (GL id=%u, size=%zu)", texture->gl_texture, width);
  return 1;
}

int RendererOpenGL::texture_2d_load(RendererGpu*, TextureData* texture, size_t unit) {
  if (!texture || texture->type != TEXTURE_TYPE_2D) return 0;
  if (texture->loaded_in_gpu) return 1;
  const size_t width = texture->image.get_width(), height = texture->image.get_height();
  if (!check_texture_size(width, height, "", "2D texture")) return 0;

  create_texture(*texture, GL_TEXTURE_2D, unit);
  const gl::Format format = stored_format(*texture, context_);
  const void* pixels = stage_pixels(*texture, pixels_of(texture->image), width * height, true);
  collect_errors();  // Kept for get_opengl_error: only what the upload raises is read here.
  glTexImage2D(GL_TEXTURE_2D, 0, format.internal_format, width, height, 0, format.format, format.type, pixels);
  const GLenum error = glGetError();
  gl_.glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  if (error == GL_OUT_OF_MEMORY) {
    texture_unload(texture);
    const size_t texel_size = texture->get_bytes_per_pixel();
    k_log_error("2D texture loading failed: the driver has no memory for its %zux%zu texels of %zu bytes (%zu MB)",
                width, height, texel_size, (width * height * texel_size + (1 << 20) - 1) >> 20);
    return 0;
  }
  if (error != GL_NO_ERROR && std::ranges::count(errors_, error) == 0) errors_.push_back(error);
  apply_mipmap_settings(*texture, GL_TEXTURE_2D);
  set_texture_addressing_mode(texture, texture->addressing_mode);
  mark_loaded(*texture);
  k_log_debug("texture loaded ok (GL id=%u, size=%zux%zu, gpu mem size: %zuKB)", texture->gl_texture, width, height,
              texture_2d_update_gpu_mem_size(texture) / 1024);
  return 1;
}

int RendererOpenGL::texture_2d_array_load(RendererGpu*, TextureData* texture, size_t unit) {
  if (!texture || texture->type != TEXTURE_TYPE_2D_ARRAY) return 0;
  if (texture->loaded_in_gpu) return 1;
  const size_t width = texture->get_width(), height = texture->get_height(), layers = texture->get_num_layers();
  if (!check_texture_size(width, height, "", "texture 2D array")) return 0;
  if (const size_t max = limit("GL_MAX_ARRAY_TEXTURE_LAYERS"); layers > max) {
    k_log_error("unable to load a texture 2D array, number of layers does not exceed %zu", max);
    return 0;
  }
  if (!std::ranges::all_of(texture->layers, [&](const Image& layer) { return matches(layer, texture->layers[0]); })) {
    k_log_error("unable to load a texture 2D array whose layers differ in size");
    return 0;
  }

  create_texture(*texture, GL_TEXTURE_2D_ARRAY, unit);
  const gl::Format stored = stored_format(*texture, context_);
  gl_.glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, stored.internal_format, width, height, layers, 0, stored.format, stored.type,
                   nullptr);
  send_layers(*texture);
  apply_mipmap_settings(*texture, GL_TEXTURE_2D_ARRAY);
  set_texture_addressing_mode(texture, texture->addressing_mode);
  mark_loaded(*texture);
  return 1;
}

int RendererOpenGL::texture_cube_load(TextureData* texture, size_t unit) {
  if (!texture || texture->type != TEXTURE_TYPE_CUBE) return 0;
  if (texture->loaded_in_gpu) return 1;
  const size_t size = texture->get_cubemap_size();
  if (size == 0) k_log_error("unable to load a CUBE texture with no size (%zu)", size);
  if (size == 0 || !check_texture_size(size, size, "", "CUBE texture", max_cube_size_)) return 0;
  if (texture->faces[0].get_height() != size ||
      !std::ranges::all_of(texture->faces, [&](const Image& face) { return matches(face, texture->faces[0]); })) {
    k_log_error("unable to load a CUBE texture whose faces are not squares of one size");
    return 0;
  }

  create_texture(*texture, GL_TEXTURE_CUBE_MAP, unit);
  gl::set_wrap(GL_TEXTURE_CUBE_MAP, GL_CLAMP_TO_EDGE);
  gl::set_filters(GL_TEXTURE_CUBE_MAP, GL_LINEAR, GL_LINEAR);
  gl::set_levels(GL_TEXTURE_CUBE_MAP, 0, 0);
  for (int face = 0; face < gl::kCubeFaces; ++face) {
    if (texture_cube_load_face(texture, face, unit)) continue;
    texture_unload(texture);
    return 0;
  }
  mark_loaded(*texture);
  k_log_debug("cube texture loaded ok (GL id=%u, size=%zux%zu)", texture->gl_texture, size, size);
  return 1;
}

int RendererOpenGL::texture_cube_load_face(TextureData* texture, int face, size_t) {
  if (face < 0 || face >= gl::kCubeFaces) return 0;
  const ScopedTexture bound = bind_loaded(texture, GL_TEXTURE_CUBE_MAP);
  if (!bound) return 0;
  const Image& image = texture->faces[face];
  const size_t size = texture->get_cubemap_size();
  const gl::Format format = texture_format(image.get_pixel_format());
  begin_upload(0);
  glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, texture_format(texture->get_pixel_format()).internal_format,
               size, size, 0, format.format, format.type, pixels_of(image));
  return 1;
}

int RendererOpenGL::texture_unload(TextureData* texture) {
  if (!texture || !texture->gl_texture) return 0;
  tracef_debug("Texture (%s / %d / %u) unloaded from GPU memory", texture->get_texture_name(),
               texture->get_texture_id(), texture->gl_texture);
  gl_.glDeleteBuffers(1, &texture->gl_pixel_buffer);
  if (!std::exchange(texture->borrowed_from_render_target, false)) state_.delete_texture(texture->gl_texture);
  texture->gl_texture = texture->gl_pixel_buffer = 0;
  texture->bindless_handle = 0;
  texture->loaded_in_gpu = false;
  return 1;
}

int RendererOpenGL::texture_2d_init_from_color_render_target(RendererGpu*, TextureData* texture,
                                                             GpuRenderTarget* target, size_t index) {
  if (!texture || !target || !target->gl_get_color_texture(index)) return 0;
  texture_unload(texture);
  return adopt_attachment(*texture, *target, target->gl_get_color_texture(index));
}

int RendererOpenGL::texture_2d_init_from_depth_render_target(RendererGpu*, TextureData* texture,
                                                             GpuRenderTarget* target) {
  if (!texture || !target || !target->gl_get_depth_texture()) return 0;
  texture_unload(texture);
  return adopt_attachment(*texture, *target, target->gl_get_depth_texture());
}

size_t RendererOpenGL::texture_2d_update_gpu_mem_size(TextureData* texture) {
  const ScopedTexture bound = bind_loaded(texture, GL_TEXTURE_2D);
  if (!bound) return 0;
  texture->gpu_memory_size = texture->gpu_memory_size_compressed = 0;
  const int existing_levels = std::bit_width(std::max(texture->get_width(), texture->get_height()));
  for (int level = 0; level < existing_levels && level <= std::max(texture->mipmap_max_level, 0); ++level) {
    const size_t width = level_parameter(level, GL_TEXTURE_WIDTH), height = level_parameter(level, GL_TEXTURE_HEIGHT);
    texture->gpu_memory_size += width * height * texture->get_bytes_per_pixel();
    if (level_parameter(level, GL_TEXTURE_COMPRESSED)) {
      texture->gpu_memory_size_compressed += level_parameter(level, GL_TEXTURE_COMPRESSED_IMAGE_SIZE);
    }
  }
  return texture->gpu_memory_size_compressed ? texture->gpu_memory_size_compressed : texture->gpu_memory_size;
}

GLuint RendererOpenGL::_gl_texture_create(GLenum target, size_t width, size_t height, PIXEL_FORMAT pixel_format,
                                          bool compressed, bool mipmaps, const void* pixels) {
  if (!check_texture_size(width, height, "gl_texture_2d_create - ", "2D texture")) return 0;
  gl::Format format = texture_format(pixel_format);
  if (gl::transfer_size(pixel_format) == 0) {
    pixels = nullptr;
  } else if (compressed) {
    const int channels = pixel_layout(pixel_format).channels;
    const char* name = channels == 4 ? "RGBA_S3TC_DXT5" : channels == 3 ? "RGB_S3TC_DXT1" : nullptr;
    format.internal_format = gl::compressed_format(pixel_format, name, context_);
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  state_.bind_texture(0, target, texture);
  begin_upload(0);
  glTexImage2D(target, 0, format.internal_format, width, height, 0, format.format, format.type, pixels);
  gl::set_levels(target, 0, mipmaps ? kAllLevels : 0);
  if (mipmaps) gl_.glGenerateMipmap(target);
  return texture;
}

int RendererOpenGL::gl_texture_2d_create(size_t width, size_t height, PIXEL_FORMAT format, bool compressed,
                                         bool mipmaps, const void* pixels) {
  return _gl_texture_create(GL_TEXTURE_2D, width, height, format, compressed, mipmaps, pixels);
}

int RendererOpenGL::gl_texture_2d_rectangle_create(size_t width, size_t height, PIXEL_FORMAT format, bool, bool,
                                                   const void* pixels) {
  // GL neither compresses nor mipmaps rectangle textures.
  return _gl_texture_create(GL_TEXTURE_RECTANGLE, width, height, format, false, false, pixels);
}

void RendererOpenGL::gl_texture_kill(unsigned gl_id) { state_.delete_texture(gl_id); }

}  // namespace tvc
