// Sending changed pixels to loaded textures, and reading textures back.

#include <cstring>

#include "core/opengl/enum_tables.h"
#include "core/opengl/pixel_formats.h"
#include "core/opengl/renderer_opengl.h"
#include "core/render/texture_data.h"

namespace tvc {
namespace {

bool spans(size_t length, int first, int count) {
  return first >= 0 && count >= 0 && static_cast<size_t>(first) + count <= length;
}

bool contains(const Image& image, int x, int y, int width, int height) {
  return spans(image.get_width(), x, width) && spans(image.get_height(), y, height);
}

bool can_send(const Image& image) { return image.has_pixels() && gl::transfer_size(image.get_pixel_format()) > 0; }

void send_rectangle(GLenum target, PIXEL_FORMAT pixel_format, int x, int y, int width, int height, const void* pixels) {
  const gl::Format format = gl::format_of(pixel_format);
  glTexSubImage2D(target, 0, x, y, width, height, format.format, format.type, pixels);
}

/// What reading a texture of `format` yields: RGB or RGBA bytes, or PIXEL_FORMAT_UNKNOWN when it cannot be read.
PIXEL_FORMAT read_format(PIXEL_FORMAT format) {
  if (format == PIXEL_FORMAT_RGB_U8 || format == PIXEL_FORMAT_BGR_U8) return PIXEL_FORMAT_RGB_U8;
  if (format == PIXEL_FORMAT_RGBA_U8 || format == PIXEL_FORMAT_BGRA_U8) return PIXEL_FORMAT_RGBA_U8;
  return PIXEL_FORMAT_UNKNOWN;
}

/// Gives `image` pixels of that size and format, keeping its buffer when that fits.
bool reshape(Image& image, size_t width, size_t height, PIXEL_FORMAT format) {
  const bool fits = image.has_pixels() && image.get_width() == width && image.get_height() == height &&
                    image.get_pixel_format() == format;
  return fits || image.create(width, height, 1, format);
}

/// Reads level 0 of the bound 2D texture. The size comes from GL, since a render target may have been resized.
bool read_bound_texture(Image& image, PIXEL_FORMAT format) {
  GLint width = 0, height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  if (width == 0 || height == 0 || !reshape(image, width, height, format)) return false;
  gl::pack_tightly();
  glGetTexImage(GL_TEXTURE_2D, 0, gl::format_of(format).format, GL_UNSIGNED_BYTE, image.get_pixels());
  return true;
}

}  // namespace

ScopedTexture RendererOpenGL::bind_loaded(const TextureData* texture, GLenum target) {
  const bool belongs = texture && gl::translate(kTextureTargets, texture->type - TEXTURE_TYPE_1D, GL_NONE) == target;
  return {state_, target, belongs ? texture->gl_texture : 0};
}

int RendererOpenGL::send_layers(TextureData& texture) {
  const ScopedTexture bound = bind_loaded(&texture, GL_TEXTURE_2D_ARRAY);
  if (!bound) return 0;
  texture.update_pending.exchange(false, std::memory_order_acquire);
  begin_upload(0);
  for (size_t i = 0; i < texture.layers.size(); ++i) {
    const Image& layer = texture.layers[i];
    if (!can_send(layer)) continue;
    const gl::Format format = gl::format_of(layer.get_pixel_format());
    gl_.glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, i, layer.get_width(), layer.get_height(), 1, format.format,
                        format.type, layer.get_pixels());
  }
  if (texture.mipmap_max_level > 0 && texture.mipmap_base_level == 0) gl_.glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
  return 1;
}

const void* RendererOpenGL::stage_pixels(TextureData& texture, const void* pixels, size_t count, bool refill) {
  if (!texture.use_pixel_buffer || !pixels) return pixels;
  const bool fresh = !texture.gl_pixel_buffer;
  if (fresh) gl_.glGenBuffers(1, &texture.gl_pixel_buffer);
  gl_.glBindBuffer(GL_PIXEL_UNPACK_BUFFER, texture.gl_pixel_buffer);
  if (fresh || refill) {
    gl_.glBufferData(GL_PIXEL_UNPACK_BUFFER, count * gl::transfer_size(texture.get_pixel_format()), pixels,
                     GL_STREAM_DRAW);
  }
  return gl::buffer_offset(0);
}

int RendererOpenGL::texture_1d_update(TextureData* texture, int x, int width) {
  const ScopedTexture bound = bind_loaded(texture, GL_TEXTURE_1D);
  if (!bound) return 0;
  const Image& image = texture->image;
  if (!can_send(image) || !contains(image, x, 0, width, 1)) return 0;
  const gl::Format format = gl::format_of(image.get_pixel_format());
  texture->update_pending.exchange(false, std::memory_order_acquire);
  begin_upload(0);
  glTexSubImage1D(GL_TEXTURE_1D, 0, x, width, format.format, format.type,
                  static_cast<const std::byte*>(image.get_pixels()) + x * gl::transfer_size(image.get_pixel_format()));
  return 1;
}

int RendererOpenGL::texture_2d_update(TextureData* texture, int x, int y, int width, int height, bool refill_buffer) {
  if (texture && texture->type == TEXTURE_TYPE_2D_ARRAY) {
    return contains(texture->layers.empty() ? texture->image : texture->layers[0], x, y, width, height) &&
           send_layers(*texture);
  }
  const ScopedTexture bound = bind_loaded(texture, GL_TEXTURE_2D);
  if (!bound) return 0;
  const Image& image = texture->image;
  if (!can_send(image) || !contains(image, x, y, width, height)) return 0;
  // Before the pixels are read: an edit that another thread makes meanwhile is sent by the next bind.
  texture->update_pending.exchange(false, std::memory_order_acquire);
  begin_upload(image.get_width());
  const void* start = stage_pixels(*texture, image.get_pixels(), image.get_width() * image.get_height(), refill_buffer);
  const size_t corner = (y * image.get_width() + x) * gl::transfer_size(image.get_pixel_format());
  send_rectangle(GL_TEXTURE_2D, image.get_pixel_format(), x, y, width, height,
                 gl::buffer_offset(reinterpret_cast<uintptr_t>(start) + corner));
  begin_upload(0);
  // Otherwise the old picture would still show from afar.
  if (texture->mipmap_max_level > 0 && texture->mipmap_base_level == 0) gl_.glGenerateMipmap(GL_TEXTURE_2D);
  return 1;
}

int RendererOpenGL::texture_2d_update_pixmap(TextureData* texture, int x, int y, int width, int height, PIXEL_FORMAT,
                                             const void* pixels) {
  const ScopedTexture bound = bind_loaded(texture, GL_TEXTURE_2D);
  if (!pixels || !bound) return 0;
  const PIXEL_FORMAT format = texture->image.get_pixel_format();
  if (gl::transfer_size(format) == 0 || !contains(texture->image, x, y, width, height)) return 0;
  texture->update_pending.exchange(false, std::memory_order_acquire);
  begin_upload(0);
  send_rectangle(GL_TEXTURE_2D, format, x, y, width, height,
                 stage_pixels(*texture, pixels, static_cast<size_t>(width) * height, true));
  gl_.glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  set_texture_anisotropy(texture, texture->anisotropy);
  apply_mipmap_settings(*texture, GL_TEXTURE_2D);
  return 1;
}

int RendererOpenGL::texture_cube_update(TextureData* texture) {
  const ScopedTexture bound = bind_loaded(texture, GL_TEXTURE_CUBE_MAP);
  if (!bound) return 0;
  texture->update_pending.exchange(false, std::memory_order_acquire);
  for (int face = 0; face < gl::kCubeFaces; ++face) {
    if (!texture_cube_update_face(texture, face)) return 0;
  }
  return 1;
}

int RendererOpenGL::texture_cube_update_face(TextureData* texture, int face) {
  if (face < 0 || face >= gl::kCubeFaces) return 0;
  const ScopedTexture bound = bind_loaded(texture, GL_TEXTURE_CUBE_MAP);
  if (!bound) return 0;
  const Image& image = texture->faces[face];
  const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + face;
  GLint size = 0;
  glGetTexLevelParameteriv(target, 0, GL_TEXTURE_WIDTH, &size);  // The faces may have been re-created since.
  if (!can_send(image) || image.get_width() != static_cast<size_t>(size) || image.get_height() != image.get_width()) {
    return 0;
  }
  begin_upload(0);
  send_rectangle(target, image.get_pixel_format(), 0, 0, size, size, image.get_pixels());
  return 1;
}

int RendererOpenGL::texture_2d_read_pixmap_rgb_u8(TextureData* texture) {
  const ScopedTexture bound = bind_loaded(texture, GL_TEXTURE_2D);
  return bound && read_format(texture->get_pixel_format()) == PIXEL_FORMAT_RGB_U8 &&
         read_bound_texture(texture->image, PIXEL_FORMAT_RGB_U8);
}

int RendererOpenGL::texture_2d_read_pixmap_rgba_u8(TextureData* texture) {
  const ScopedTexture bound = bind_loaded(texture, GL_TEXTURE_2D);
  return bound && read_format(texture->get_pixel_format()) == PIXEL_FORMAT_RGBA_U8 &&
         read_bound_texture(texture->image, PIXEL_FORMAT_RGBA_U8);
}

int RendererOpenGL::texture_2d_read_sub_pixmap(TextureData* source, TextureData* destination, int x, int y, int width,
                                               int height) {
  const ScopedTexture bound = bind_loaded(source, GL_TEXTURE_2D);
  if (!destination || width <= 0 || height <= 0 || !bound) return 0;
  const PIXEL_FORMAT format = read_format(source->get_pixel_format());
  Image whole;
  if (!format || !read_bound_texture(whole, format) || !contains(whole, x, y, width, height)) return 0;

  Image& part = destination->image;
  const bool resized =
      part.get_width() != static_cast<size_t>(width) || part.get_height() != static_cast<size_t>(height);
  if (!reshape(part, width, height, format)) return 0;
  const size_t pixel_size = gl::transfer_size(format), row_size = width * pixel_size;
  for (size_t row = 0; row < part.get_height(); ++row) {
    std::memcpy(part.get_u8_ptr() + row * row_size,
                whole.get_u8_ptr() + ((y + row) * whole.get_width() + x) * pixel_size, row_size);
  }
  destination->update_pending = true;
  if (resized && destination->loaded_in_gpu) destination->reload_requested = true;
  return 1;
}

}  // namespace tvc
