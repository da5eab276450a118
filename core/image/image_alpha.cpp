#include "core/image/image.h"
#include "core/math/vec.h"

namespace tvc {
namespace {

constexpr std::size_t kChannels = 4;
constexpr std::size_t kAlpha = 3;
constexpr std::uint8_t kOpaque = 255;

/// Sets the alpha of `count` pixels to what `alpha_of` makes of each. Returns 0 for no pixels.
template <typename Component, typename Rule>
int update_alpha(Component* pixels, std::size_t count, Rule alpha_of) {
  if (!pixels) return 0;
  for (; count > 0; --count, pixels += kChannels) pixels[kAlpha] = static_cast<Component>(alpha_of(pixels));
  return 1;
}

template <typename Component>
bool is_near(const Component* pixel, const vec4& key, float tolerance) {
  const auto near = [&](float value, float wanted) {
    return value >= wanted - tolerance && value <= wanted + tolerance;
  };
  return near(pixel[0], key.x) && near(pixel[1], key.y) && near(pixel[2], key.z);
}

}  // namespace

int Image::convert_rgba_to_grey_alpha() {
  const std::uint8_t* source = get_u8_ptr();
  if (!source || get_pixel_format_num_channels() != kChannels) return 0;
  Image converted;
  if (!converted.create(width_, height_, depth_, PIXEL_FORMAT_RG_U8)) return 0;
  std::uint8_t* target = converted.get_u8_ptr();
  for (std::size_t count = width_ * height_ * depth_; count > 0; --count, source += kChannels) {
    *target++ = source[0];
    *target++ = source[kAlpha];
  }
  adopt_pixels(std::move(converted));
  return 1;
}

int Image::update_alpha_channel_smooth(float threshold) {
  if (get_pixel_format_num_channels() != kChannels) return 0;
  if (format_ == PIXEL_FORMAT_RGBA_F32) {
    return update_alpha(get_f32_ptr(), layer_pixels(), [&](const float* pixel) {
      const float brightness = (pixel[0] + pixel[1] + pixel[2]) / 3;
      return brightness < threshold ? brightness : 1;
    });
  }
  return update_alpha(get_u8_ptr(), layer_pixels(), [limit = low_byte_of(threshold)](const std::uint8_t* pixel) {
    const int brightness = (pixel[0] + pixel[1] + pixel[2]) / 3;
    return brightness < limit ? brightness : kOpaque;
  });
}

int Image::update_alpha_channel_binary(const vec4& key_colour, float tolerance) {
  if (get_pixel_format_num_channels() != kChannels) return 0;
  if (format_ == PIXEL_FORMAT_RGBA_F32) {
    return update_alpha(get_f32_ptr(), layer_pixels(),
                        [&](const float* pixel) { return is_near(pixel, key_colour, tolerance) ? 0 : 1; });
  }
  const vec4 key(low_byte_of(key_colour.x), low_byte_of(key_colour.y), low_byte_of(key_colour.z), 0);
  return update_alpha(get_u8_ptr(), layer_pixels(),
                      [&](const std::uint8_t* pixel) { return is_near(pixel, key, tolerance) ? 0 : kOpaque; });
}

int Image::inject_opacity_map_to_alpha_channel(const Image* map) {
  if (!map || !map->has_pixels() || map->width_ != width_ || map->height_ != height_) return 0;
  const std::size_t channels = get_pixel_format_num_channels();
  if (channels != kChannels && format_ != PIXEL_FORMAT_RG_U8) return 0;
  float* floats = get_f32_ptr();
  std::uint8_t* bytes = get_u8_ptr();
  if (!floats && !bytes) return 0;

  for (std::size_t i = 0; i < layer_pixels(); ++i) {
    const std::size_t alpha = (i + 1) * channels - 1;
    if (floats) {
      floats[alpha] = map->get_r(i);
    } else {
      bytes[alpha] = float_to_byte(map->get_r(i));
    }
  }
  return 1;
}

}  // namespace tvc
