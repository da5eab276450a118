// Windows bitmaps in run-length packets, read here: stb_image reads only those without.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "core/assets/image_files.h"
#include "core/image/image_codec.h"
#include "core/runtime/text.h"

namespace tvc {
namespace {

constexpr std::uint32_t kRunLength8 = 1, kRunLength4 = 2;

/// A little-endian field of at most 4 bytes.
std::uint32_t le(ByteView file, std::size_t offset, int bytes) {
  return static_cast<std::uint32_t>(le_field(file, offset, bytes));
}

}  // namespace

bool is_run_length_bmp_file(ByteView file) {
  const std::uint32_t header_size = le(file, 14, 4), compression = le(file, 30, 4);
  return file.size() >= 54 && file[0] == 'B' && file[1] == 'M' && header_size >= 40 && header_size <= 124 &&
         (compression == kRunLength8 || compression == kRunLength4);
}

FilePixels read_run_length_bmp_file(ByteView file, std::size_t target_size) {
  const std::uint32_t offset = le(file, 10, 4), header_size = le(file, 14, 4), compression = le(file, 30, 4);
  const auto signed_width = static_cast<std::int32_t>(le(file, 18, 4));
  const auto signed_height = static_cast<std::int32_t>(le(file, 22, 4));
  const std::uint32_t bits = le(file, 28, 2), used = le(file, 46, 4);
  if ((compression == kRunLength8) != (bits == 8) || (compression == kRunLength4) != (bits == 4))
    return refused_pixels(utils::format("its run-length packets are of pixels of %u bits", bits));
  if (signed_width <= 0 || signed_height == 0) return refused_pixels("it has no pixels");
  const std::size_t width = signed_width, height = std::abs(std::int64_t{signed_height});
  const bool is_top_down = signed_height < 0;
  if (std::string fault = image_side_fault(width, height); !fault.empty()) return refused_pixels(std::move(fault));
  if (std::string fault = memory_fault(width, height, 3 + 2 * target_size); !fault.empty())
    return refused_pixels(std::move(fault));

  // The palette's entries of four bytes (blue, green, red and one unused) lie between the header and the pixels.
  const std::size_t palette_at = 14 + std::size_t{header_size};
  if (offset > file.size() || offset < palette_at + 4)
    return refused_pixels("its pixels begin where its palette should, with no room for one");
  const std::size_t colours = std::min<std::size_t>({used ? used : 1u << bits, 1u << bits, (offset - palette_at) / 4});
  std::uint8_t palette[256][3];
  for (std::size_t i = 0; i < colours; ++i) {
    for (int c = 0; c < 3; ++c) palette[i][c] = file[palette_at + i * 4 + 2 - c];
  }

  FilePixels read{.width = width, .height = height, .channels = 3};
  try {
    read.bytes.resize(width * height * 3);
  } catch (const std::bad_alloc&) {
    return refused_pixels(memory_shortage(width, height, 3));
  }
  for (std::size_t i = 0; i < width * height; ++i) std::copy_n(palette[0], 3, &read.bytes[i * 3]);

  std::size_t x = 0, y = 0, at = offset;
  std::string fault;
  // Pixels past the end of their row are dropped; a colour past the palette is a fault.
  const auto put = [&](unsigned colour) {
    if (colour >= colours) {
      fault = utils::format("a pixel names colour %u of a palette of %zu", colour, colours);
      return false;
    }
    if (x < width && y < height) {
      const std::size_t row = is_top_down ? y : height - 1 - y;
      std::copy_n(palette[colour], 3, &read.bytes[(row * width + x) * 3]);
    }
    ++x;
    return true;
  };
  // The pixels of one byte: one of 8 bits, or two of 4 (the high one first), of which `count` are taken.
  const auto put_byte = [&](unsigned byte, std::size_t count) {
    if (bits == 8) return put(byte);
    return put(byte >> 4) && (count < 2 || put(byte & 15));
  };
  while (y < height) {
    // Some writers end the last row with the file, without a code to say so.
    if (file.size() - at < 2 && y + 1 == height && x >= width) break;
    if (file.size() - at < 2) return refused_pixels("the file ends before its pixels do");
    const unsigned count = file[at], value = file[at + 1];
    at += 2;
    if (count > 0) {
      // A run of `count` pixels; of 4 bits, two colours by turns.
      for (unsigned i = 0; i < count && x < width; ++i) {
        const unsigned colour = bits == 8 ? value : i % 2 == 0 ? value >> 4 : value & 15;
        if (!put(colour)) return refused_pixels(std::move(fault));
      }
      continue;
    }
    if (value == 0) {  // the end of a row
      x = 0;
      ++y;
    } else if (value == 1) {  // the end of the bitmap
      break;
    } else if (value == 2) {  // a move right and up
      if (file.size() - at < 2) return refused_pixels("the file ends before its pixels do");
      x += file[at];
      y += file[at + 1];
      at += 2;
    } else {  // `value` pixels as they stand, in bytes padded to an even count
      const std::size_t bytes = bits == 8 ? value : (value + 1) / 2;
      if (file.size() - at < bytes) return refused_pixels("the file ends before its pixels do");
      for (std::size_t i = 0; i < bytes; ++i) {
        if (!put_byte(file[at + i], std::min<std::size_t>(2, value - i * 2))) return refused_pixels(std::move(fault));
      }
      at += bytes + bytes % 2;
    }
  }
  return read;
}

}  // namespace tvc
