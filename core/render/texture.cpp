// A texture's record and its CPU pixels.

#include "core/render/texture.h"

#include <algorithm>

#include "core/render/renderer.h"
#include "core/runtime/log.h"

namespace tvc {
namespace {

// Well above what any GPU offers; they keep wild numbers from exhausting the memory.
constexpr std::size_t kMaxLayers = 65536;
constexpr std::size_t kMaxSide = 65536;
constexpr std::size_t kMaxBytes = std::size_t{1} << 32;

bool can_allocate(std::size_t width, std::size_t height, std::size_t layers, PIXEL_FORMAT format) {
  return width <= kMaxSide && height <= kMaxSide && layers <= kMaxLayers &&
         width * height * layers * pixel_layout(format).size() <= kMaxBytes;
}

}  // namespace

Texture::Texture() {
  set_type(kType);
  init_texture_data(nullptr);
  Texture::set_name(utils::format("texture_%d", getid()).c_str());
}

void Texture::set_name(const char* name) {
  Resource::set_name(name);
  data_->set_texture_name_and_id(name, getid());
}

int Texture::_init(Renderer* renderer) {
  Resource::_init(renderer);
  return init_texture_data(renderer);
}

int Texture::_cleanup(Renderer* renderer) {
  cleanup_texture_data(renderer);
  return Resource::_cleanup(renderer);
}

int Texture::init_texture_data(Renderer* renderer) {
  auto fresh = std::make_shared<TextureData>();
  fresh->set_texture_name_and_id(get_name(), getid());
  return _set_texture_data(renderer, std::move(fresh));
}

int Texture::share_texture_data(Renderer* renderer, Texture* other) {
  return other && _set_texture_data(renderer, other->data_);
}

int Texture::_set_texture_data(Renderer* renderer, std::shared_ptr<TextureData> data) {
  // Attaching the record that is held already counts it twice here, so it stays loaded.
  if (data_.use_count() == 1) unload(renderer);
  data_ = std::move(data);
  return 1;
}

int Texture::edited(int result) {
  if (result) data_->update_pending = true;
  return result;
}

int Texture::replaced(int result) {
  if (result && data_->loaded_in_gpu && !data_->borrowed_from_render_target) data_->reload_requested = true;
  return edited(result);
}

int Texture::create_image(TEXTURE_TYPE type, std::size_t width, std::size_t height, PIXEL_FORMAT format,
                          bool allocate) {
  if (allocate && !can_allocate(width, height, 1, format)) return 0;
  if (!data_->image.create(width, height, 1, format, true, allocate)) return 0;
  data_->layers.clear();
  data_->type = type;
  return replaced(1);
}

int Texture::create_1d(std::size_t width, PIXEL_FORMAT format, bool allocate) {
  return create_image(TEXTURE_TYPE_1D, width, 1, format, allocate);
}

int Texture::create_2d(std::size_t width, std::size_t height, PIXEL_FORMAT format, bool allocate) {
  return create_image(TEXTURE_TYPE_2D, width, height, format, allocate);
}

int Texture::create_2d_rectangle(std::size_t width, std::size_t height, PIXEL_FORMAT format, bool allocate) {
  return create_image(TEXTURE_TYPE_2D_RECTANGLE, width, height, format, allocate);
}

int Texture::create_2d_array(std::size_t width, std::size_t height, std::size_t layers, PIXEL_FORMAT format,
                             bool allocate) {
  std::vector<Image> images(std::min(layers, kMaxLayers));
  const bool too_large = allocate ? !can_allocate(width, height, layers, format) : layers > kMaxLayers;
  for (std::size_t i = 0; i < layers; ++i) {
    if (too_large || !images[i].create(width, height, 1, format, true, allocate)) {
      tracef_error("texture 2D array: failed to allocate memory for layer %d", static_cast<int>(i));
      return 0;
    }
  }
  data_->layers = std::move(images);
  data_->type = TEXTURE_TYPE_2D_ARRAY;
  return replaced(1);
}

int Texture::create_cubemap(std::size_t size, PIXEL_FORMAT format, bool allocate) {
  std::array<Image, kNumCubemapFaces> faces;
  for (Image& face : faces) {
    if (!face.create(size, size, 1, format, true, allocate)) return 0;
  }
  data_->faces = std::move(faces);
  data_->layers.clear();
  data_->type = TEXTURE_TYPE_CUBE;
  return replaced(1);
}

int Texture::load_from_image(Image* image) { return image && take_image(Image(*image)); }

int Texture::take_image(Image&& image) {
  const Image& old = data_->image;
  const bool same_shape = old.get_width() == image.get_width() && old.get_height() == image.get_height() &&
                          old.get_pixel_format() == image.get_pixel_format();
  data_->image = std::move(image);
  return same_shape ? edited(1) : replaced(1);
}

int Texture::load_cubemap_face_image(CUBEMAP_FACE face, Image* image) {
  Image* target = data_->get_face(face);
  if (!target || !image || image->get_width() != image->get_height()) return 0;
  const auto disagrees = [&](const Image& other) {
    return &other != target && other.get_width() != 0 &&
           (other.get_width() != image->get_width() ||
            pixel_layout(other.get_pixel_format()) != pixel_layout(image->get_pixel_format()));
  };
  if (std::ranges::any_of(data_->faces, disagrees)) return 0;
  const bool same_size = target->get_width() == image->get_width();
  *target = *image;
  return same_size ? edited(1) : replaced(1);
}

int Texture::update_pixel_format(PIXEL_FORMAT format) { return edited(data_->update_pixel_format(format)); }

int Texture::flip_horizontal(bool update_gpu) {
  if (!data_->image.flip_horizontal()) return 0;
  data_->update_pending = update_gpu;
  return 1;
}

int Texture::flip_vertical(bool update_gpu) {
  if (!data_->image.flip_vertical()) return 0;
  data_->update_pending = update_gpu;
  return 1;
}

int Texture::fill_with_noise(std::size_t count, const vec4& base_color, const vec4& noise_color, unsigned seed) {
  return edited(data_->image.fill_with_noise(count, base_color, noise_color, seed));
}

int Texture::inject_opacity_map_to_alpha_channel(Texture* opacity_map) {
  return opacity_map && edited(data_->image.inject_opacity_map_to_alpha_channel(opacity_map->get_image_ptr()));
}

int Texture::update_alpha_channel_smooth(float threshold) {
  return edited(data_->image.update_alpha_channel_smooth(threshold));
}

int Texture::update_alpha_channel_binary(const vec4& key, float threshold) {
  return edited(data_->image.update_alpha_channel_binary(key, threshold));
}

int Texture::set_texel_1d(std::size_t x, const vec4& color) { return edited(data_->image.set_pixel_1d(x, color)); }

int Texture::set_texel_1d_v2(std::size_t x, const float* color) {
  return edited(data_->image.set_pixel_1d_v2(x, color));
}

int Texture::get_texel_1d(std::size_t x, float* color) { return data_->image.get_pixel(x, color); }

int Texture::set_texel_2d(std::size_t x, std::size_t y, const vec4& color) {
  return edited(data_->image.set_pixel_2d(x, y, color));
}

int Texture::set_texel_2d_v2(std::size_t x, std::size_t y, const float* color) {
  return edited(data_->image.set_pixel_2d_v2(x, y, color));
}

int Texture::set_texel_2d_v3(std::size_t index, const float* color) {
  return edited(data_->image.set_pixel_v2(index, color));
}

int Texture::get_texel_2d_v1(std::size_t index, float* color) { return data_->image.get_pixel(index, color); }

int Texture::get_texel_2d_v2(std::size_t x, std::size_t y, float* color) {
  return data_->image.get_pixel_2d(x, y, color);
}

int Texture::set_texel_2d_array_v1(std::size_t layer, std::size_t x, std::size_t y, const vec4& color) {
  return layer < data_->layers.size() && edited(data_->layers[layer].set_pixel_2d(x, y, color));
}

int Texture::set_texel_2d_array_v2(std::size_t layer, std::size_t x, std::size_t y, const float* color) {
  return layer < data_->layers.size() && edited(data_->layers[layer].set_pixel_2d_v2(x, y, color));
}

int Texture::set_texel_2d_array_v3(std::size_t layer, std::size_t index, const float* color) {
  return layer < data_->layers.size() && edited(data_->layers[layer].set_pixel_v2(index, color));
}

int Texture::get_texel_2d_array_v1(std::size_t layer, std::size_t index, float* color) {
  return layer < data_->layers.size() && data_->layers[layer].get_pixel(index, color);
}

int Texture::get_texel_2d_array_v2(std::size_t layer, std::size_t x, std::size_t y, float* color) {
  return layer < data_->layers.size() && data_->layers[layer].get_pixel_2d(x, y, color);
}

int Texture::update_pixmap_rgb_u8(const void* pixels) { return edited(data_->image.update_pixmap_rgb_u8(pixels)); }

int Texture::update_pixmap_rgba_u8(const void* pixels) { return edited(data_->image.update_pixmap_rgba_u8(pixels)); }

int Texture::update_pixmap_r_u8(const void* pixels) { return edited(data_->image.update_pixmap_r_u8(pixels)); }

int Texture::update_pixmap_rgb_f32(const void* pixels) { return edited(data_->image.update_pixmap_rgb_f32(pixels)); }

int Texture::update_pixmap_rgba_f32(const void* pixels) { return edited(data_->image.update_pixmap_rgba_f32(pixels)); }

int Texture::update_pixmap_r_f32(const void* pixels) { return edited(data_->image.update_pixmap_r_f32(pixels)); }

int Texture::update_pixmap_rgb_u8_2d_array(std::size_t layer, const void* pixels) {
  return layer < data_->layers.size() && edited(data_->layers[layer].update_pixmap_rgb_u8(pixels));
}

int Texture::update_pixmap_rgba_u8_2d_array(std::size_t layer, const void* pixels) {
  return layer < data_->layers.size() && edited(data_->layers[layer].update_pixmap_rgba_u8(pixels));
}

int Texture::update_pixmap_r_u8_2d_array(std::size_t layer, const void* pixels) {
  return layer < data_->layers.size() && edited(data_->layers[layer].update_pixmap_r_u8(pixels));
}

int Texture::update_pixmap_rgb_f32_2d_array(std::size_t layer, const void* pixels) {
  return layer < data_->layers.size() && edited(data_->layers[layer].update_pixmap_rgb_f32(pixels));
}

int Texture::update_pixmap_rgba_f32_2d_array(std::size_t layer, const void* pixels) {
  return layer < data_->layers.size() && edited(data_->layers[layer].update_pixmap_rgba_f32(pixels));
}

int Texture::update_pixmap_r_f32_2d_array(std::size_t layer, const void* pixels) {
  return layer < data_->layers.size() && edited(data_->layers[layer].update_pixmap_r_f32(pixels));
}

}  // namespace tvc
