#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/image/pixel_format.h"
#include "core/math/vec.h"

namespace tvc {

struct vec2u8 {
  std::uint8_t x = 0, y = 0;
};
struct vec3u8 {
  std::uint8_t x = 0, y = 0, z = 0;
};

/// Pixels in main memory. Pixel (x, y) is element x + y * width, the first row of a file comes first, and
/// layers follow each other. The one buffer, if there is one, always matches the size and format; it is the
/// image's own, or borrowed from a caller or a codec.
///
/// Operations return 1, or 0 with the image unchanged; none logs. Except for format conversion and access by
/// index they work on the first layer. An image is used by one thread at a time.
class Image {
 public:
  Image() = default;
  /// A copy has pixels of its own, unless they are a codec's: those are shared, and released once.
  Image(const Image& other) { *this = other; }
  Image& operator=(const Image& other);
  Image(Image&& other) noexcept { *this = std::move(other); }
  Image& operator=(Image&& other) noexcept;
  virtual ~Image() = default;

  /// Replaces the image. Without `allocate` it only records size and format, whatever they are, and has no
  /// pixels. Fails for a format that images cannot hold and for a size that memory cannot.
  int create(std::size_t width, std::size_t height, std::size_t depth, PIXEL_FORMAT format, bool zero_fill = false,
             bool allocate = true);
  /// Frees the image's own pixels and forgets a caller's. Size and format stay.
  int cleanup();

  std::size_t get_width() const { return width_; }
  std::size_t get_height() const { return height_; }
  std::size_t get_depth() const { return depth_; }
  PIXEL_FORMAT get_pixel_format() const { return format_; }
  unsigned get_pixel_format_num_channels() const { return pixel_layout(format_).channels; }
  /// Bytes in a pixel.
  int get_pixel_format_size() const { return pixel_layout(format_).size(); }
  /// Bytes in all layers.
  std::size_t get_size_in_bytes() const { return width_ * height_ * depth_ * get_pixel_format_size(); }

  /// The pixels, whatever their format and whoever owns them; null when there are none.
  void* get_pixels() { return current_pixels(); }
  const void* get_pixels() const { return current_pixels(); }
  bool has_pixels() const { return get_pixels() != nullptr; }
  bool owns_pixels() const { return owned_ != nullptr; }
  // The same, but null unless the format's components are of that type.
  std::uint8_t* get_u8_ptr();
  const std::uint8_t* get_u8_ptr() const;
  float* get_f32_ptr();
  const float* get_f32_ptr() const;

  /// Takes the size, format and pixels of `drawn` in place of its own, as create() would make them; the codec's
  /// pixels stay this image's.
  void adopt_pixels(Image&& drawn);
  /// Borrows a buffer that matches the recorded size and format, in place of the present one.
  void set_u8_ptr(std::uint8_t* pixels) { borrow(pixels); }
  void set_f32_ptr(float* pixels) { borrow(pixels); }

  /// Byte pixels that a codec keeps until its `free_image_resources`. They are read while there are no
  /// others, until size or layout change.
  void set_codec_ptr(std::uint8_t* pixels) {
    codec_pixels_ = pixels;
    codec_pixels_current_ = pixels != nullptr;
  }
  std::uint8_t* get_codec_ptr() const { return codec_pixels_; }
  /// The plug-in id of the codec that decoded the image, or 0.
  void set_codec_id(int id) { codec_id_ = id; }
  int get_codec_id() const { return codec_id_; }

  /// Overwrites the pixels with width * height pixels in the layout of `format`, which must be the image's.
  int update_pixmap(PIXEL_FORMAT format, const void* source);
  int update_pixmap_rgb_u8(const void* source) { return update_pixmap(PIXEL_FORMAT_RGB_U8, source); }
  int update_pixmap_rgba_u8(const void* source) { return update_pixmap(PIXEL_FORMAT_RGBA_U8, source); }
  int update_pixmap_rg_u8(const void* source) { return update_pixmap(PIXEL_FORMAT_RG_U8, source); }
  int update_pixmap_r_u8(const void* source) { return update_pixmap(PIXEL_FORMAT_R_U8, source); }
  int update_pixmap_rgb_f32(const void* source) { return update_pixmap(PIXEL_FORMAT_RGB_F32, source); }
  int update_pixmap_rgba_f32(const void* source) { return update_pixmap(PIXEL_FORMAT_RGBA_F32, source); }
  int update_pixmap_r_f32(const void* source) { return update_pixmap(PIXEL_FORMAT_R_F32, source); }

  /// Converts the pixels. Added colour channels are 0, and the result is opaque. Between RGB and BGR, and in
  /// an image without pixels, only the label changes.
  int update_pixel_format(PIXEL_FORMAT target);

  /// Not for PIXEL_FORMAT_R_F32.
  int flip_vertical();
  int flip_horizontal();

  // Solid fills, each for images of its own layout.
  int fill_color_rgb_u8(std::uint8_t r, std::uint8_t g, std::uint8_t b);
  int fill_color_rgba_u8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
  int fill_color_rg_u8(std::uint8_t r, std::uint8_t g);
  int fill_color_r_u8(std::uint8_t r);
  int fill_color_rgb_f32(float r, float g, float b);
  int fill_color_rgba_f32(float r, float g, float b, float a);

  /// Fills an image of three or four channels with `background` and sets `count` random pixels to `dot`.
  /// Colours run from 0 to 1. Seeds the shared random generator, so a seed always gives the same picture.
  int fill_with_noise(std::size_t count, const vec4& background, const vec4& dot, unsigned seed);
  // The same, each for images of its own layout.
  int fill_with_noise_rgb_u8(std::size_t count, const vec3u8& background, const vec3u8& dot, unsigned seed);
  int fill_with_noise_rgba_u8(std::size_t count, const vec4u8& background, const vec4u8& dot, unsigned seed);
  int fill_with_noise_rg_u8(std::size_t count, const vec2u8& background, const vec2u8& dot, unsigned seed);
  int fill_with_noise_r_u8(std::size_t count, std::uint8_t background, std::uint8_t dot, unsigned seed);
  int fill_with_noise_rgb_f32(std::size_t count, const vec3& background, const vec3& dot, unsigned seed);
  int fill_with_noise_rgba_f32(std::size_t count, const vec4& background, const vec4& dot, unsigned seed);

  /// Keeps the first and the last byte of four-byte pixels, as PIXEL_FORMAT_RG_U8.
  int convert_rgba_to_grey_alpha();
  // The next two are for images of four channels. Their values run to 255 for bytes and to 1 for floats.
  /// Pixels darker than `threshold` take their brightness as alpha; the others become opaque.
  int update_alpha_channel_smooth(float threshold);
  /// Pixels within `tolerance` of the key colour become transparent; the others opaque.
  int update_alpha_channel_binary(const vec4& key_colour, float tolerance);
  /// Takes alpha (the second channel of PIXEL_FORMAT_RG_U8) from the first channel of a map of the same size.
  int inject_opacity_map_to_alpha_channel(const Image* map);
  /// The first channel of a pixel, bytes scaled to 0..1; -1 when there is no such pixel.
  float get_r(std::size_t index) const;

  /// Writes one value for each channel. Bytes are given in 0..255. Not for PIXEL_FORMAT_R_F32.
  int set_pixel_v2(std::size_t index, const float* values);
  int set_pixel(std::size_t index, const vec4& value);
  int set_pixel_1d(std::size_t index, const vec4& value) { return set_pixel(index, value); }
  int set_pixel_1d_v2(std::size_t index, const float* values) { return set_pixel_v2(index, values); }
  int set_pixel_2d(std::size_t x, std::size_t y, const vec4& value) { return set_pixel(x + y * width_, value); }
  int set_pixel_2d_v2(std::size_t x, std::size_t y, const float* values) {
    return set_pixel_v2(x + y * width_, values);
  }
  /// Reads four floats. Bytes come back in 0..1, missing channels as 0 and a missing alpha as 1.
  /// Not for PIXEL_FORMAT_R_F32.
  int get_pixel(std::size_t index, float* out) const;
  int get_pixel_2d(std::size_t x, std::size_t y, float* out) const { return get_pixel(x + y * width_, out); }

 private:
  std::size_t layer_height() const { return depth_ > 0 ? height_ : 0; }
  std::size_t layer_pixels() const { return width_ * layer_height(); }
  std::uint8_t* current_pixels() const { return pixels_ || !codec_pixels_current_ ? pixels_ : codec_pixels_; }
  /// Whether there are pixels, other than a codec's, in the layout of `format`.
  bool holds(PIXEL_FORMAT format) const {
    return pixels_ && get_pixel_format_size() > 0 && pixel_layout(format_) == pixel_layout(format);
  }
  bool is_addressable(std::size_t index) const;
  void borrow(void* pixels);
  bool prepare_flip();
  int fill(PIXEL_FORMAT format, const void* pixel);
  int scatter(PIXEL_FORMAT format, std::size_t count, const void* background, const void* dot, unsigned seed);

  std::size_t width_ = 0, height_ = 0, depth_ = 0;
  PIXEL_FORMAT format_ = PIXEL_FORMAT_UNKNOWN;
  std::unique_ptr<std::uint8_t[]> owned_;
  std::uint8_t* pixels_ = nullptr;  ///< `owned_`, or a caller's buffer.
  std::uint8_t* codec_pixels_ = nullptr;
  bool codec_pixels_current_ = false;
  int codec_id_ = 0;
};

/// 0..1 to 0..255, limited to that range and truncated: 0.5 gives 127.
constexpr std::uint8_t float_to_byte(float value) {
  return value >= 1 ? 255 : value > 0 ? static_cast<std::uint8_t>(value * 255) : 0;
}

/// The low 8 bits of the value's whole part; 0 when no int can hold it.
constexpr std::uint8_t low_byte_of(float value) {
  return value >= -0x1p31f && value < 0x1p31f ? static_cast<std::uint8_t>(static_cast<int>(value)) : 0;
}

constexpr float byte_to_float(std::uint8_t value) { return value / 255.0f; }

}  // namespace tvc
