#include "core/image/image.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "core/math/vec.h"

namespace tvc {
namespace {

/// Nothing larger can be mapped on any machine, and no later arithmetic on a size below it overflows.
constexpr std::size_t kMaxBytes = std::size_t{1} << 39;

template <typename To, typename From>
constexpr To convert_component(From value) {
  if constexpr (std::is_same_v<To, From>) {
    return value;
  } else if constexpr (std::is_same_v<To, float>) {
    return byte_to_float(value);
  } else {
    return float_to_byte(value);
  }
}

template <typename To, typename From>
void convert_pixels(const From* source, int source_channels, To* target, int target_channels, std::size_t count) {
  constexpr int kColourChannels = 3;
  constexpr To kFallback[] = {0, 0, 0, convert_component<To>(1.0f)};
  const int copied = std::min({source_channels, target_channels, kColourChannels});
  for (; count > 0; --count, source += source_channels) {
    for (int i = 0; i < target_channels; ++i) *target++ = i < copied ? convert_component<To>(source[i]) : kFallback[i];
  }
}

template <typename From>
void convert_into(Image& target, const From* source, int source_channels) {
  const std::size_t count = target.get_width() * target.get_height() * target.get_depth();
  const int channels = static_cast<int>(target.get_pixel_format_num_channels());
  if (float* floats = target.get_f32_ptr()) {
    convert_pixels(source, source_channels, floats, channels, count);
  } else {
    convert_pixels(source, source_channels, target.get_u8_ptr(), channels, count);
  }
}

}  // namespace

Image& Image::operator=(const Image& other) {
  if (this == &other) return *this;
  if (other.pixels_ && create(other.width_, other.height_, other.depth_, other.format_)) {
    std::memcpy(pixels_, other.pixels_, get_size_in_bytes());
  } else {
    create(other.width_, other.height_, other.depth_, other.format_, false, false);
    if (other.codec_pixels_current_) set_codec_ptr(other.codec_pixels_);
  }
  codec_id_ = other.codec_id_;
  return *this;
}

Image& Image::operator=(Image&& other) noexcept {
  if (this == &other) return *this;
  width_ = other.width_;
  height_ = other.height_;
  depth_ = other.depth_;
  codec_id_ = other.codec_id_;
  codec_pixels_ = std::exchange(other.codec_pixels_, nullptr);
  codec_pixels_current_ = other.codec_pixels_current_;
  format_ = other.format_;
  owned_ = std::move(other.owned_);
  pixels_ = std::exchange(other.pixels_, nullptr);
  return *this;
}

int Image::create(std::size_t width, std::size_t height, std::size_t depth, PIXEL_FORMAT format, bool zero_fill,
                  bool allocate) {
  std::unique_ptr<std::uint8_t[]> buffer;
  if (allocate) {
    std::size_t size = pixel_layout(format).size();
    if (size == 0) return 0;
    for (const std::size_t extent : {width, height, depth}) {
      if (__builtin_mul_overflow(size, extent, &size) || size > kMaxBytes) return 0;
    }
    buffer.reset(new (std::nothrow) std::uint8_t[size]);
    if (!buffer) return 0;
    if (zero_fill) std::memset(buffer.get(), 0, size);
  }
  width_ = width;
  height_ = height;
  depth_ = depth;
  format_ = format;
  owned_ = std::move(buffer);
  pixels_ = owned_.get();
  codec_pixels_current_ = false;
  return 1;
}

int Image::cleanup() {
  owned_.reset();
  pixels_ = nullptr;
  return 1;
}

const std::uint8_t* Image::get_u8_ptr() const {
  const PixelLayout layout = pixel_layout(format_);
  return layout.channels > 0 && !layout.is_float ? static_cast<const std::uint8_t*>(get_pixels()) : nullptr;
}

const float* Image::get_f32_ptr() const {
  return pixel_layout(format_).is_float ? reinterpret_cast<const float*>(pixels_) : nullptr;
}

std::uint8_t* Image::get_u8_ptr() { return const_cast<std::uint8_t*>(std::as_const(*this).get_u8_ptr()); }
float* Image::get_f32_ptr() { return const_cast<float*>(std::as_const(*this).get_f32_ptr()); }

void Image::borrow(void* pixels) {
  if (pixels == pixels_) return;
  owned_.reset();
  pixels_ = static_cast<std::uint8_t*>(pixels);
}

void Image::adopt_pixels(Image&& drawn) {
  drawn.codec_id_ = codec_id_;
  drawn.codec_pixels_ = codec_pixels_;
  *this = std::move(drawn);
}

int Image::update_pixmap(PIXEL_FORMAT format, const void* source) {
  if (!source || !holds(format)) return 0;
  std::memmove(pixels_, source, layer_pixels() * get_pixel_format_size());
  return 1;
}

int Image::update_pixel_format(PIXEL_FORMAT target) {
  if (target == format_) return 1;
  const PixelLayout from = pixel_layout(format_);
  const PixelLayout to = pixel_layout(target);
  if (to.channels == 0) return 0;
  if (from == to || (!get_u8_ptr() && !get_f32_ptr())) {
    format_ = target;
    return 1;
  }

  Image converted;
  if (!converted.create(width_, height_, depth_, target)) return 0;
  if (from.is_float) {
    convert_into(converted, get_f32_ptr(), from.channels);
  } else {
    convert_into(converted, get_u8_ptr(), from.channels);
  }
  adopt_pixels(std::move(converted));
  return 1;
}

bool Image::prepare_flip() {
  if (format_ == PIXEL_FORMAT_R_F32 || (!get_u8_ptr() && !get_f32_ptr())) return false;
  if (pixels_) return true;

  // A codec's pixels may be shared with copies of this image.
  Image copy;
  if (!copy.create(width_, height_, 1, format_)) return false;
  copy.update_pixmap(format_, codec_pixels_);
  adopt_pixels(std::move(copy));
  return true;
}

int Image::flip_vertical() {
  if (!prepare_flip()) return 0;
  const std::size_t row_size = width_ * get_pixel_format_size();
  for (std::size_t y = 0; y < layer_height() / 2; ++y) {
    std::uint8_t* row = pixels_ + y * row_size;
    std::swap_ranges(row, row + row_size, pixels_ + (height_ - 1 - y) * row_size);
  }
  return 1;
}

int Image::flip_horizontal() {
  if (!prepare_flip()) return 0;
  const std::size_t size = get_pixel_format_size();
  for (std::size_t y = 0; y < layer_height(); ++y) {
    std::uint8_t* row = pixels_ + y * width_ * size;
    for (std::size_t x = 0; x < width_ / 2; ++x) {
      std::swap_ranges(row + x * size, row + (x + 1) * size, row + (width_ - 1 - x) * size);
    }
  }
  return 1;
}

bool Image::is_addressable(std::size_t index) const {
  return holds(format_) && format_ != PIXEL_FORMAT_R_F32 && index < width_ * height_ * depth_;
}

int Image::set_pixel_v2(std::size_t index, const float* values) {
  if (!values || !is_addressable(index)) return 0;
  const unsigned channels = get_pixel_format_num_channels();
  if (float* floats = get_f32_ptr()) {
    std::copy_n(values, channels, floats + index * channels);
  } else {
    std::transform(values, values + channels, pixels_ + index * channels, low_byte_of);
  }
  return 1;
}

int Image::set_pixel(std::size_t index, const vec4& value) {
  const float values[] = {value.x, value.y, value.z, value.w};
  return set_pixel_v2(index, values);
}

int Image::get_pixel(std::size_t index, float* out) const {
  if (!out || !is_addressable(index)) return 0;
  std::ranges::copy(std::initializer_list<float>{0, 0, 0, 1}, out);
  const unsigned channels = get_pixel_format_num_channels();
  if (const float* floats = get_f32_ptr()) {
    std::copy_n(floats + index * channels, channels, out);
  } else {
    std::transform(pixels_ + index * channels, pixels_ + (index + 1) * channels, out, byte_to_float);
  }
  return 1;
}

float Image::get_r(std::size_t index) const {
  if (index >= layer_pixels()) return -1;
  const std::size_t first = index * get_pixel_format_num_channels();
  if (const std::uint8_t* bytes = get_u8_ptr()) return byte_to_float(bytes[first]);
  if (const float* floats = get_f32_ptr()) return floats[first];
  return -1;
}

}  // namespace tvc
