// Reading Radiance (RGBE) files: pixels of a shared exponent, flat or in run-length scanlines. The numbers are those
// that stb_image gives, but the pixels are drawn straight into the image, whatever its size: a panorama of 16384 x
// 8192 floats needs its 2 GB once.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/assets/image_files.h"
#include "core/image/image_codec.h"
#include "core/runtime/text.h"

namespace tvc {
namespace {

/// A run of up to 127 pixels of one channel takes two bytes, and each scanline has a header of four.
constexpr std::size_t kRunLength = 127;

/// The header's lines up to the size line, and the size as "-Y height +X width" gives it; the reason of a refusal.
struct Header {
  long width = 0, height = 0;
  std::string refusal;
};

Header read_header(Cursor& cursor) {
  cursor.line();
  bool is_rgbe = false;
  for (std::string_view line = cursor.line(); !line.empty() && !cursor.at_end(); line = cursor.line()) {
    if (line == "FORMAT=32-bit_rle_rgbe") is_rgbe = true;
  }
  if (!is_rgbe) return {.refusal = "its FORMAT is not 32-bit_rle_rgbe"};
  const std::string size(cursor.line());
  if (!size.starts_with("-Y ")) return {.refusal = "its size line is not \"-Y height +X width\""};
  char* end = nullptr;
  const long height = std::strtol(size.c_str() + 3, &end, 10);
  while (*end == ' ') ++end;
  if (std::strncmp(end, "+X ", 3) != 0) return {.refusal = "its size line is not \"-Y height +X width\""};
  const long width = std::strtol(end + 3, nullptr, 10);
  if (width <= 0 || height <= 0) return {.refusal = "it has no pixels"};
  return {.width = width, .height = height};
}

/// Writes pixels of RGBE as `channels` floats or bytes, as stb_image converts them: grey is the mean of the colours,
/// alpha is opaque, and bytes take the colours through a gamma of 1 / 2.2.
class Converter {
 public:
  Converter(int channels, bool is_float, std::uint8_t* pixels)
      : channels_(channels), is_float_(is_float), out_(pixels) {}

  void put(std::size_t index, const std::uint8_t* rgbe) const {
    if (!is_float_ && channels_ >= 3) {
      // A colour's byte depends on its own sample and the exponent alone.
      static const auto bytes = [] {
        std::array<std::uint8_t, 256 * 256> table;
        for (int exponent = 0; exponent < 256; ++exponent) {
          const float scale = exponent ? std::ldexp(1.0f, exponent - (128 + 8)) : 0;
          for (int sample = 0; sample < 256; ++sample) table[exponent << 8 | sample] = to_byte(sample * scale);
        }
        return table;
      }();
      std::uint8_t* out = out_ + index * channels_;
      for (int c = 0; c < 3; ++c) out[c] = bytes[rgbe[3] << 8 | rgbe[c]];
      if (channels_ == 4) out[3] = 255;
      return;
    }
    float pixel[4] = {0, 0, 0, 1};
    if (rgbe[3] != 0) {
      const float scale = std::ldexp(1.0f, rgbe[3] - (128 + 8));
      if (channels_ <= 2) {
        pixel[0] = (rgbe[0] + rgbe[1] + rgbe[2]) * scale / 3;
      } else {
        for (int c = 0; c < 3; ++c) pixel[c] = rgbe[c] * scale;
      }
    }
    if (channels_ == 2) pixel[1] = 1;
    if (is_float_) {
      std::memcpy(out_ + index * channels_ * sizeof(float), pixel, channels_ * sizeof(float));
      return;
    }
    out_[index * channels_] = to_byte(pixel[0]);
    if (channels_ == 2) out_[index * channels_ + 1] = 255;
  }

 private:
  static std::uint8_t to_byte(float colour) {
    const float value = static_cast<float>(std::pow(double(colour), double(1 / 2.2f)));
    return static_cast<std::uint8_t>(std::clamp(value * 255 + 0.5f, 0.0f, 255.0f));
  }

  int channels_;
  bool is_float_;
  std::uint8_t* out_;
};

/// The rest of the file as flat pixels from `first` on, as the library reads a file whose scanlines are not
/// run-length: a row that is not begins the whole image again, at its first pixel.
std::string read_flat(Cursor& cursor, std::size_t count, const Converter& out) {
  if (cursor.left() < count * 4) return "the file ends before its pixels do";
  for (std::size_t i = 0; i < count; ++i) out.put(i, &cursor.file[cursor.at + i * 4]);
  return "";
}

}  // namespace

bool is_radiance_file(ByteView file) {
  const std::string_view text = as_text(file.first(std::min<std::size_t>(file.size(), 11)));
  return text.starts_with("#?RADIANCE\n") || text.starts_with("#?RGBE\n");
}

std::string draw_radiance_file(ByteView file, int channels, bool is_float, const CanvasFor& canvas_for) {
  Cursor cursor{file};
  const Header header = read_header(cursor);
  if (!header.refusal.empty()) return header.refusal;
  const std::size_t width = header.width, height = header.height;
  if (std::string fault = image_side_fault(width, height); !fault.empty()) return fault;
  const std::size_t pixel_size = channels * (is_float ? sizeof(float) : 1);
  // The fewest bytes that give a scanline: its header and runs of the longest, in each of the four channels.
  const bool is_run_length = width >= 8 && width < 32768;
  const std::size_t least_row = is_run_length ? 4 + 4 * 2 * ((width + kRunLength - 1) / kRunLength) : 4 * width;
  if (width > std::size_t{1} << 24 || cursor.left() / least_row < height) {
    return utils::format("it claims %zu x %zu pixels, more than its %zu bytes can hold", width, height, file.size());
  }
  if (std::string fault = memory_fault(width, height, pixel_size); !fault.empty()) return fault;
  std::uint8_t* pixels = canvas_for(width, height);
  if (!pixels) return memory_shortage(width, height, pixel_size);
  const Converter out(channels, is_float, pixels);
  if (!is_run_length) return read_flat(cursor, width * height, out);

  Bytes scanline(width * 4);
  for (std::size_t row = 0; row < height; ++row) {
    const std::size_t start = cursor.at;
    const int c1 = cursor.next(), c2 = cursor.next(), high = cursor.next(), low = cursor.next();
    if (cursor.at > file.size()) return "the file ends before its pixels do";
    if (c1 != 2 || c2 != 2 || (high & 0x80)) {
      cursor.at = start;
      return read_flat(cursor, width * height, out);
    }
    if (std::size_t(high << 8 | low) != width) return "a run-length scanline is not as wide as the image";
    for (int channel = 0; channel < 4; ++channel) {
      for (std::size_t x = 0; x < width;) {
        if (cursor.at_end()) return "a run-length scanline ends with the file";
        int count = cursor.next();
        const bool is_run = count > 128;
        if (is_run) count -= 128;
        if (count == 0) return "a run of no pixels";
        if (std::size_t(count) > width - x) return "a run runs past the end of its scanline";
        if (is_run ? cursor.at_end() : cursor.left() < std::size_t(count))
          return "a run-length scanline ends with the file";
        for (int i = 0; i < count; ++i, ++x) scanline[x * 4 + channel] = is_run ? file[cursor.at] : file[cursor.at + i];
        cursor.at += is_run ? 1 : count;
      }
    }
    for (std::size_t x = 0; x < width; ++x) out.put(row * width + x, &scanline[x * 4]);
  }
  return "";
}

}  // namespace tvc
