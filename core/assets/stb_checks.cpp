#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/assets/image_files.h"
#include "core/runtime/text.h"

// The walks below read each header field as stb_image reads it (zeros past the end of the file), so that they measure
// the file that the library will decode.

namespace tvc {
namespace {

/// The largest side that stb_image takes; larger ones it refuses itself.
constexpr std::uint64_t kLargestSide = 1 << 24;

/// An unsigned field of `bytes` bytes at `offset`, of either byte order; 0 past the end of the file.
std::uint64_t field(ByteView file, std::size_t offset, int bytes, bool big_endian) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    const std::uint64_t byte = offset + i < file.size() ? file[offset + i] : 0;
    value |= byte << (8 * (big_endian ? bytes - 1 - i : i));
  }
  return value;
}
std::uint64_t be(ByteView file, std::size_t offset, int bytes) { return field(file, offset, bytes, true); }

}  // namespace

std::uint64_t le_field(ByteView file, std::size_t offset, int bytes) { return field(file, offset, bytes, false); }

namespace {

std::uint64_t le(ByteView file, std::size_t offset, int bytes) { return le_field(file, offset, bytes); }

bool starts_with(ByteView file, std::size_t offset, std::string_view text) {
  return file.size() >= offset + text.size() && as_text(file.subspan(offset, text.size())) == text;
}

std::string claims_too_much(std::uint64_t width, std::uint64_t height, std::size_t file_size) {
  return utils::format("it claims %llu x %llu pixels, more than its %zu bytes can hold",
                       static_cast<unsigned long long>(width), static_cast<unsigned long long>(height), file_size);
}

/// The fault of a file whose pixels need at least `least` bytes in all. Raw pixels need exactly their bytes, so a file
/// short of them ends before its pixels do; run-length packets could have given more.
enum class Encoding { kRaw, kRunLength };
std::string held_to(std::uint64_t least, std::uint64_t width, std::uint64_t height, ByteView file, Encoding encoding) {
  if (least <= file.size()) return "";
  return encoding == Encoding::kRaw ? "the file ends before its pixels do"
                                    : claims_too_much(width, height, file.size());
}

/// Windows bitmaps: stb_image reads them uncompressed only, row by row from the pixel offset, each row padded to four
/// bytes. With fewer than 16 bits a pixel, the pixels name colours of a palette that it reads into a table of 256
/// without clearing it, so a colour beyond the palette (or a palette that the pixel offset leaves no room for) would
/// be memory that the file never gave.
std::string bmp_fault(ByteView file) {
  const std::int64_t signed_offset = static_cast<std::int32_t>(le(file, 10, 4));
  const std::int64_t header_size = le(file, 14, 4);
  const bool is_old = header_size == 12;
  const std::uint64_t width = is_old ? le(file, 18, 2) : le(file, 18, 4);
  const std::uint64_t height = is_old ? le(file, 20, 2) : std::abs(std::int64_t(std::int32_t(le(file, 22, 4))));
  const std::uint64_t bits = le(file, is_old ? 24 : 28, 2);
  if (signed_offset < 0 || width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) return "";
  // The library refuses other sizes only once it has made room for the whole image.
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    return utils::format("its pixels are of %llu bits, which are not read", static_cast<unsigned long long>(bits));
  }
  const std::uint64_t row = (width * bits + 7) / 8;
  const std::uint64_t offset = signed_offset, stride = (row + 3) / 4 * 4;
  if (std::string fault = held_to(offset + (height - 1) * stride + row, width, height, file, Encoding::kRaw);
      !fault.empty())
    return fault;
  if (bits >= 16) return "";

  // The palette's size, worked out as the library works it out: what lies between the header and the pixels, in
  // entries of three or four bytes (the older header's count rounds toward zero, the newer ones' down).
  const std::int64_t colours = is_old ? (signed_offset - 14 - 24) / 3 : (signed_offset - 14 - header_size) >> 2;
  if (colours > 256)
    return utils::format("its palette of %lld colours is longer than 256", static_cast<long long>(colours));
  if (colours < 1) return "its pixels begin where its palette should, with no room for one";
  const unsigned mask = (1u << bits) - 1;
  for (std::uint64_t y = 0; y < height; ++y) {
    const std::uint8_t* pixels = file.data() + offset + y * stride;
    for (std::uint64_t x = 0; x < width; ++x) {
      const std::uint64_t bit = x * bits;
      const unsigned colour = pixels[bit / 8] >> (8 - bits - bit % 8) & mask;
      if (colour >= colours) {
        return utils::format("a pixel names colour %u of a palette of %lld", colour, static_cast<long long>(colours));
      }
    }
  }
  return "";
}

/// Whether the library takes a file for Targa, as it does when the file passes none of its other tests: by the header's
/// kinds of colour, image and pixel, and a size of at least one pixel.
bool is_tga_file(ByteView file) {
  const std::uint64_t is_indexed = le(file, 1, 1), kind = le(file, 2, 1), bits = le(file, 16, 1);
  const auto is_colour_size = [](std::uint64_t size) {
    return size == 8 || size == 15 || size == 16 || size == 24 || size == 32;
  };
  if (is_indexed > 1 || le(file, 12, 2) == 0 || le(file, 14, 2) == 0 || !is_colour_size(bits)) return false;
  if (is_indexed) return (kind == 1 || kind == 9) && is_colour_size(le(file, 7, 1)) && (bits == 8 || bits == 16);
  return kind == 2 || kind == 3 || kind == 10 || kind == 11;
}

/// Targa files: raw pixels of one to four bytes, or packets of up to 128 pixels that each take a byte more than a
/// pixel; an indexed file's palette comes first, after as many bytes as the library skips for its first entry.
std::string tga_fault(ByteView file) {
  const std::uint64_t id_size = le(file, 0, 1), is_indexed = le(file, 1, 1), kind = le(file, 2, 1);
  const std::uint64_t palette_skip = le(file, 3, 2), palette_size = le(file, 5, 2), palette_bits = le(file, 7, 1);
  const std::uint64_t width = le(file, 12, 2), height = le(file, 14, 2), pixel_bytes = (le(file, 16, 1) + 7) / 8;
  const std::uint64_t palette = is_indexed ? palette_skip + palette_size * ((palette_bits + 7) / 8) : 0;
  const std::uint64_t count = width * height;
  const std::uint64_t pixels = kind >= 8 ? (count + 127) / 128 * (1 + pixel_bytes) : count * pixel_bytes;
  return held_to(18 + id_size + palette + pixels, width, height, file,
                 kind >= 8 ? Encoding::kRunLength : Encoding::kRaw);
}

/// Photoshop files: after the header and three sections of stated lengths, up to four channels of raw samples of one
/// or two bytes, or of run-length rows (a table of their lengths, then runs of up to 128 samples in two bytes).
std::string psd_fault(ByteView file) {
  const std::uint64_t channels = std::min<std::uint64_t>(be(file, 12, 2), 4), all_channels = be(file, 12, 2);
  const std::uint64_t height = be(file, 14, 4), width = be(file, 18, 4), sample_bytes = be(file, 22, 2) / 8;
  if (width > kLargestSide || height > kLargestSide) return "";
  // Without a channel of its own, the library would make an image of any size from its default values.
  if (channels == 0) return "it has no channels";
  std::uint64_t at = 26;
  for (int section = 0; section < 3; ++section) at += 4 + be(file, at, 4);
  const bool is_run_length = be(file, at, 2) == 1;
  at += 2;
  const std::uint64_t count = width * height;
  const std::uint64_t pixels = is_run_length ? height * all_channels * 2 + channels * ((count + 127) / 128) * 2
                                             : channels * count * sample_bytes;
  return held_to(at + pixels, width, height, file, is_run_length ? Encoding::kRunLength : Encoding::kRaw);
}

/// Softimage PIC files, whose size stands in the header. The library makes and clears a buffer of the whole image
/// before it reads the packets; a run of up to 65535 pixels takes at least four bytes.
std::string pic_fault(ByteView file) {
  constexpr std::size_t kMostPixelsPerByte = 65535 / 4;
  if (file.size() < 96) return "the file ends in its header";
  const std::uint64_t width = be(file, 92, 2), height = be(file, 94, 2);
  return can_hold(file.size(), width * height, kMostPixelsPerByte) ? "" : claims_too_much(width, height, file.size());
}

/// Radiance files: a run-length scanline that the file cuts short makes the library read zeros for ever, so each is
/// walked to its end first.
std::string radiance_fault(ByteView file) {
  Cursor cursor{file};
  cursor.line();
  while (!cursor.at_end() && !cursor.line().empty()) {
  }
  // The size line, "-Y height +X width", read as the library reads it.
  const std::string size(cursor.line());
  if (!size.starts_with("-Y ")) return "its size line is not \"-Y height +X width\"";
  char* end = nullptr;
  const long height = std::strtol(size.c_str() + 3, &end, 10);
  while (*end == ' ') ++end;
  if (std::strncmp(end, "+X ", 3) != 0) return "its size line is not \"-Y height +X width\"";
  const long width = std::strtol(end + 3, nullptr, 10);
  if (width <= 0 || height <= 0) return "it has no pixels";
  // stb_image counts the bytes of its floats in an int.
  if (width > INT_MAX || height > INT_MAX || std::uint64_t(width) * std::uint64_t(height) * 3 * sizeof(float) > INT_MAX)
    return "its size is too large for stb_image, which counts its floats' bytes in 32 bits";
  const std::size_t flat = std::size_t(width) * height * 4;
  if (width < 8 || width >= 32768) return cursor.left() < flat ? "the file ends before its pixels do" : "";
  for (long row = 0; row < height; ++row) {
    if (cursor.left() < 4) return "the file ends before its pixels do";
    const std::size_t start = cursor.at;
    const int c1 = cursor.next(), c2 = cursor.next(), high = cursor.next(), low = cursor.next();
    if (c1 != 2 || c2 != 2 || (high & 0x80)) {  // the rest is read as plain pixels, from the first one on
      return file.size() - start < flat ? "the file ends before its pixels do" : "";
    }
    // The library refuses these too, but only once it has made room for the whole image.
    if ((high << 8 | low) != width) return "a run-length scanline is not as wide as the image";
    for (int channel = 0; channel < 4; ++channel) {
      for (long left = width; left > 0;) {
        if (cursor.at_end()) return "a run-length scanline ends with the file";
        int count = cursor.next();
        const bool is_run = count > 128;
        if (is_run) count -= 128;
        if (count > left) return "a run runs past the end of its scanline";
        cursor.at += is_run ? 1 : count;
        left -= count;
      }
    }
    if (cursor.at > file.size()) return "a run-length scanline ends with the file";
  }
  return "";
}

}  // namespace

bool is_radiance_file(ByteView file) {
  return starts_with(file, 0, "#?RADIANCE\n") || starts_with(file, 0, "#?RGBE\n");
}

bool is_softimage_pic_file(ByteView file) {
  return starts_with(file, 0, "\x53\x80\xF6\x34") && starts_with(file, 88, "PICT");
}

namespace {

enum class StbKind { kBmp, kPsd, kPic, kRadiance, kTga, kOther };

/// Told apart in the order in which the library tells them apart; what passes none of its tests is taken for Targa.
StbKind stb_kind_of(ByteView file) {
  const std::int64_t bmp_header = le(file, 14, 4);
  if (starts_with(file, 0, "BM") &&
      (bmp_header == 12 || bmp_header == 40 || bmp_header == 56 || bmp_header == 108 || bmp_header == 124))
    return StbKind::kBmp;
  if (starts_with(file, 0, "8BPS")) return StbKind::kPsd;
  if (is_softimage_pic_file(file)) return StbKind::kPic;
  if (is_radiance_file(file)) return StbKind::kRadiance;
  return is_tga_file(file) ? StbKind::kTga : StbKind::kOther;
}

}  // namespace

std::string stb_file_fault(ByteView file) {
  switch (stb_kind_of(file)) {
    case StbKind::kBmp:
      return bmp_fault(file);
    case StbKind::kPsd:
      return psd_fault(file);
    case StbKind::kPic:
      return pic_fault(file);
    case StbKind::kRadiance:
      return radiance_fault(file);
    case StbKind::kTga:
      return tga_fault(file);
    case StbKind::kOther:
      break;
  }
  return "";
}

// Bit 4 of the image descriptor puts the origin on the right; bit 5, which the library reads, puts it at the top.
bool is_right_to_left_tga_file(ByteView file) { return stb_kind_of(file) == StbKind::kTga && (le(file, 17, 1) & 0x10); }

}  // namespace tvc
