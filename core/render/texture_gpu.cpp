// A texture's GPU copy, and read-backs into its CPU pixels.

#include "core/render/render_target.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/runtime/text.h"

namespace tvc {
namespace {

constexpr std::size_t kMaxCompressionFormatLength = 31;

/// Whether `mark` was set, clearing it. Another window may bind the texture at the same time: one of them takes
/// each mark, and sees the pixels of the edit that set it. Mostly there is none, and a load is all that costs.
bool take(std::atomic<bool>& mark) {
  return mark.load(std::memory_order_relaxed) && mark.exchange(false, std::memory_order_acquire);
}

bool holds_rgb(const GpuRenderTarget& target) {
  return pixel_layout(target.pixel_format) == pixel_layout(PIXEL_FORMAT_RGB_U8);
}

bool holds_rgba(const GpuRenderTarget& target) {
  return pixel_layout(target.pixel_format) == pixel_layout(PIXEL_FORMAT_RGBA_U8) ||
         target.pixel_format == PIXEL_FORMAT_SWAPCHAIN;
}

/// Pixels of the image's own that a read-back of this size and format fits into; null when there are none to be had.
unsigned char* read_back_buffer(TextureData& data, int width, int height, PIXEL_FORMAT format) {
  if (width < 1 || height < 1) return nullptr;
  Image& image = data.image;
  const bool fits = image.owns_pixels() && image.get_pixel_format() == format &&
                    image.get_width() == static_cast<std::size_t>(width) &&
                    image.get_height() == static_cast<std::size_t>(height);
  if (!fits) {
    if (!image.create(width, height, 1, format)) return nullptr;
    if (data.loaded_in_gpu && !data.borrowed_from_render_target) data.reload_requested = true;
    if (!data.loaded_in_gpu) data.type = TEXTURE_TYPE_2D;
  }
  return image.get_u8_ptr();
}

void stand_for_attachment(TextureData& data, const GpuRenderTarget& target, unsigned gl_texture) {
  data.set_opengl_texture_id(gl_texture);
  data.type = TEXTURE_TYPE_2D;
  data.image.create(target.width, target.height, 1, target.pixel_format, false, false);
  data.loaded_in_gpu = true;
  data.borrowed_from_render_target = true;
}

}  // namespace

int Texture::upload(Renderer* renderer, std::size_t unit, bool d3d12_flag) {
  if (!renderer) return 0;
  last_unit_.store(unit, std::memory_order_relaxed);
  if (renderer->get_api_type() == API3D_DIRECT3D12)
    return renderer->d3d12_texture_load(nullptr, data_.get(), unit, d3d12_flag);
  return renderer->texture_load(nullptr, data_.get(), unit);
}

int Texture::unload(Renderer* renderer) { return renderer ? renderer->texture_unload(data_.get()) : 0; }

int Texture::reload(Renderer* renderer) {
  data_->reload_requested = false;
  unload(renderer);
  return upload(renderer, last_unit_.load(std::memory_order_relaxed), true);
}

int Texture::gpu_memory_update(Renderer* renderer) {
  if (!renderer) return 0;
  TextureData* data = data_.get();
  const int width = static_cast<int>(get_width());
  const int height = static_cast<int>(get_height());
  // No renderer updates rectangle textures in place, and only OpenGL's does arrays.
  const bool is_array = data->type == TEXTURE_TYPE_2D_ARRAY;
  const bool by_reloading = data->reload_requested || data->type == TEXTURE_TYPE_2D_RECTANGLE ||
                            (is_array && renderer->get_api_type() != API3D_OPENGL);

  // Before the pixels are read, so that an edit made meanwhile on another thread waits for the next bind.
  data->update_pending.exchange(false, std::memory_order_acquire);
  int result = 0;
  if (by_reloading) {
    result = data->loaded_in_gpu && !data->borrowed_from_render_target && reload(renderer);
  } else if (data->type == TEXTURE_TYPE_2D || is_array) {
    result = renderer->texture_2d_update(data, 0, 0, width, height, true);
  } else if (data->type == TEXTURE_TYPE_1D) {
    result = renderer->texture_1d_update(data, 0, width);
  } else if (data->type == TEXTURE_TYPE_CUBE) {
    result = renderer->texture_cube_update(data);
  }
  return result;
}

int Texture::bind(Renderer* renderer, std::size_t unit) {
  if (!renderer) return 0;
  last_unit_.store(unit, std::memory_order_relaxed);
  if (take(data_->reload_requested)) reload(renderer);
  renderer->texture_bind(data_.get(), unit);
  if (take(data_->update_pending)) {
    gpu_memory_update(renderer);
    // The update may have made a new GPU texture.
    renderer->texture_bind(data_.get(), unit);
  }
  return 1;
}

int Texture::unbind(Renderer* renderer, std::size_t unit) {
  return renderer ? renderer->texture_bind(nullptr, unit) : 0;
}

int Texture::image_bind(Renderer* renderer, std::size_t unit, DATA_ACCESS_TYPE access) {
  return renderer ? renderer->image_texture_bind(data_.get(), unit, access) : 0;
}

int Texture::image_unbind(Renderer* renderer, std::size_t unit) {
  return renderer ? renderer->image_texture_bind(nullptr, unit, DATA_ACCESS_WRITE_ONLY) : 0;
}

void Texture::set_filtering_mode(Renderer* renderer, SAMPLER_FILTERING_MODE mode) {
  data_->filtering_mode = mode;
  if (renderer) renderer->set_texture_filtering_mode(data_.get(), mode);
}

void Texture::set_addressing_mode(Renderer* renderer, SAMPLER_ADDRESSING_MODE mode) {
  data_->addressing_mode = mode;
  if (renderer) renderer->set_texture_addressing_mode(data_.get(), mode);
}

void Texture::set_anisotropy(Renderer* renderer, float anisotropy) {
  data_->anisotropy = anisotropy;
  if (renderer) renderer->set_texture_anisotropy(data_.get(), anisotropy);
}

void Texture::set_mipmap_levels(int base, int max) {
  data_->mipmap_base_level = base;
  data_->mipmap_max_level = max;
}

int Texture::set_compression_format(const char* name) {
  if (!name) return 0;
  data_->compression_format = utils::view(name).substr(0, kMaxCompressionFormatLength);
  if (*name) data_->gpu_compression = true;
  return 1;
}

int Texture::init_color_texture_from_render_target(GpuRenderTarget* target, std::size_t index) {
  if (target) stand_for_attachment(*data_, *target, target->gl_get_color_texture(index));
  return target != nullptr;
}

int Texture::init_depth_texture_from_render_target(GpuRenderTarget* target) {
  if (target) stand_for_attachment(*data_, *target, target->gl_get_depth_texture());
  return target != nullptr;
}

int Texture::init_color_texture_from_render_target_v2(Renderer* renderer, GpuRenderTarget* target, std::size_t index) {
  return renderer && target &&
         renderer->texture_2d_init_from_color_render_target(renderer->renderer_gpu_get_current(), data_.get(), target,
                                                            index);
}

int Texture::init_depth_texture_from_render_target_v2(Renderer* renderer, GpuRenderTarget* target) {
  return renderer && target &&
         renderer->texture_2d_init_from_depth_render_target(renderer->renderer_gpu_get_current(), data_.get(), target);
}

int Texture::update_pixmap_rgb_u8_from_render_target(Renderer* renderer, GpuRenderTarget* target, std::size_t) {
  if (!renderer || !target || !holds_rgb(*target)) return 0;
  unsigned char* pixels = read_back_buffer(*data_, target->width, target->height, PIXEL_FORMAT_RGB_U8);
  return pixels && renderer->gpu_render_target_read_color_pixmap_rgb_u8(target, pixels);
}

int Texture::update_pixmap_rgba_u8_from_render_target(Renderer* renderer, GpuRenderTarget* target, std::size_t) {
  if (!renderer || !target || !holds_rgba(*target)) return 0;
  unsigned char* pixels = read_back_buffer(*data_, target->width, target->height, PIXEL_FORMAT_RGBA_U8);
  return pixels && renderer->gpu_render_target_read_color_pixmap_rgba_u8(target, pixels);
}

int Texture::update_pixmap_rgba_u8_from_render_target_v2(Renderer* renderer, GpuRenderTarget* target, std::size_t) {
  if (!renderer || !target || !holds_rgba(*target)) return 0;
  unsigned char* pixels = renderer->gpu_render_target_get_color_pixmap_rgba_u8(target);
  if (!pixels) return 0;
  data_->image.create(target->width, target->height, 1, PIXEL_FORMAT_RGBA_U8, false, false);
  data_->image.set_u8_ptr(pixels);
  return 1;
}

int Texture::update_pixmap_rgba_u8_from_framebuffer(Renderer* renderer) {
  if (!renderer) return 0;
  int bytes = 0, width = 0, height = 0;
  renderer->get_color_buffer_size(&bytes, &width, &height);
  unsigned char* pixels = read_back_buffer(*data_, width, height, PIXEL_FORMAT_RGBA_U8);
  if (pixels) renderer->get_color_buffer(pixels);
  return pixels != nullptr;
}

}  // namespace tvc
