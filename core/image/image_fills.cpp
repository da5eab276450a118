#include <algorithm>
#include <array>
#include <cstring>

#include "core/image/image.h"
#include "core/math/math.h"
#include "core/math/random.h"
#include "core/math/vec.h"

namespace tvc {
namespace {

std::size_t random_below(std::size_t limit) {
  return std::min(static_cast<std::size_t>(Math::rnd(0, static_cast<float>(limit))), limit - 1);
}

vec4u8 to_byte_colour(const vec4& c) {
  return {float_to_byte(c.x), float_to_byte(c.y), float_to_byte(c.z), float_to_byte(c.w)};
}

}  // namespace

int Image::fill(PIXEL_FORMAT format, const void* pixel) {
  if (!holds(format)) return 0;
  const std::size_t size = get_pixel_format_size();
  for (std::size_t i = 0; i < layer_pixels(); ++i) std::memcpy(pixels_ + i * size, pixel, size);
  return 1;
}

int Image::fill_color_rgb_u8(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return fill(PIXEL_FORMAT_RGB_U8, std::array{r, g, b}.data());
}

int Image::fill_color_rgba_u8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return fill(PIXEL_FORMAT_RGBA_U8, std::array{r, g, b, a}.data());
}

int Image::fill_color_rg_u8(std::uint8_t r, std::uint8_t g) {
  return fill(PIXEL_FORMAT_RG_U8, std::array{r, g}.data());
}

int Image::fill_color_r_u8(std::uint8_t r) { return fill(PIXEL_FORMAT_R_U8, &r); }

int Image::fill_color_rgb_f32(float r, float g, float b) {
  return fill(PIXEL_FORMAT_RGB_F32, std::array{r, g, b}.data());
}

int Image::fill_color_rgba_f32(float r, float g, float b, float a) {
  return fill(PIXEL_FORMAT_RGBA_F32, std::array{r, g, b, a}.data());
}

int Image::scatter(PIXEL_FORMAT format, std::size_t count, const void* background, const void* dot, unsigned seed) {
  if (!fill(format, background)) return 0;
  Math::srnd(seed);
  const std::size_t size = get_pixel_format_size();
  for (count = std::min(count, layer_pixels()); count > 0; --count) {
    const std::size_t x = random_below(width_);
    const std::size_t y = random_below(height_);
    std::memcpy(pixels_ + (x + y * width_) * size, dot, size);
  }
  return 1;
}

int Image::fill_with_noise(std::size_t count, const vec4& background, const vec4& dot, unsigned seed) {
  const PixelLayout layout = pixel_layout(format_);
  if (layout.channels < 3) return 0;
  if (layout.is_float) return scatter(format_, count, &background, &dot, seed);
  const vec4u8 background_bytes = to_byte_colour(background);
  const vec4u8 dot_bytes = to_byte_colour(dot);
  return scatter(format_, count, &background_bytes, &dot_bytes, seed);
}

int Image::fill_with_noise_rgb_u8(std::size_t count, const vec3u8& background, const vec3u8& dot, unsigned seed) {
  return scatter(PIXEL_FORMAT_RGB_U8, count, &background, &dot, seed);
}

int Image::fill_with_noise_rgba_u8(std::size_t count, const vec4u8& background, const vec4u8& dot, unsigned seed) {
  return scatter(PIXEL_FORMAT_RGBA_U8, count, &background, &dot, seed);
}

int Image::fill_with_noise_rg_u8(std::size_t count, const vec2u8& background, const vec2u8& dot, unsigned seed) {
  return scatter(PIXEL_FORMAT_RG_U8, count, &background, &dot, seed);
}

int Image::fill_with_noise_r_u8(std::size_t count, std::uint8_t background, std::uint8_t dot, unsigned seed) {
  return scatter(PIXEL_FORMAT_R_U8, count, &background, &dot, seed);
}

int Image::fill_with_noise_rgb_f32(std::size_t count, const vec3& background, const vec3& dot, unsigned seed) {
  return scatter(PIXEL_FORMAT_RGB_F32, count, &background, &dot, seed);
}

int Image::fill_with_noise_rgba_f32(std::size_t count, const vec4& background, const vec4& dot, unsigned seed) {
  return scatter(PIXEL_FORMAT_RGBA_F32, count, &background, &dot, seed);
}

}  // namespace tvc
