// Reading PNG files through libpng, which is made for files from anywhere.

#include <png.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "core/assets/image_files.h"
#include "core/image/image_codec.h"

namespace tvc {
namespace {

/// What libpng's callbacks reach. It lives in memory, so it survives the long jump of an error.
struct Reading {
  std::size_t file_size;
  FilePixels pixels;
  /// The channels asked for, and the bytes of a pixel of the image that the rows become.
  int wanted_channels = 0;
  std::size_t target_size = 0;
  std::size_t row_size = 0;
  /// Reading stops once the last pass has given the last row, whatever data follows.
  int last_pass = 0;
  bool done = false;
  std::string error;
};

[[noreturn]] void fail(png_structp png, png_const_charp message) {
  static_cast<Reading*>(png_get_error_ptr(png))->error = message;
  png_longjmp(png, 1);
}

void ignore_warning(png_structp, png_const_charp) {}

/// Deflate makes at most 1032 bytes of a byte, and a sample of 1 bit may become 4 bytes of RGBA.
constexpr std::size_t kMostBytesPerByte = 1032 * 32;
/// The file is given to libpng in pieces of this size, so that what it inflates past the image's rows is at most
/// what one piece makes.
constexpr std::size_t kPiece = 4096;

void have_info(png_structp png, png_infop info) {
  auto& reading = *static_cast<Reading*>(png_get_progressive_ptr(png));
  if (reading.error = image_side_fault(png_get_image_width(png, info), png_get_image_height(png, info));
      !reading.error.empty())
    png_longjmp(png, 1);
  png_set_expand(png);
  // Only grey mixed of colours differs when it is mixed of the whole samples.
  const bool is_colour = png_get_color_type(png, info) & PNG_COLOR_MASK_COLOR;
  if (png_get_bit_depth(png, info) == 16 && !(is_colour && reading.wanted_channels < 3)) png_set_strip_16(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);

  FilePixels& pixels = reading.pixels;
  pixels.width = png_get_image_width(png, info);
  pixels.height = png_get_image_height(png, info);
  pixels.channels = png_get_channels(png, info);
  pixels.sample_size = png_get_bit_depth(png, info) / 8;
  reading.row_size = pixels.width * pixels.channels * pixels.sample_size;
  // The rows, their pixels in the channels asked for, and the image that these are copied into.
  if (reading.error =
          memory_fault(pixels.width, pixels.height, pixels.channels * pixels.sample_size + 2 * reading.target_size);
      !reading.error.empty())
    png_longjmp(png, 1);
  if (png_get_rowbytes(png, info) != reading.row_size) png_error(png, "unexpected row layout");
  if (!can_hold(reading.file_size, reading.row_size * pixels.height, kMostBytesPerByte))
    png_error(png, "the image is larger than the file can hold");
  // Called from libpng, through which no exception may pass.
  bool allocated = false;
  try {
    pixels.bytes.resize(reading.row_size * pixels.height);
    allocated = true;
  } catch (const std::bad_alloc&) {
  }
  if (!allocated) {
    reading.error = memory_shortage(pixels.width, pixels.height, pixels.channels * pixels.sample_size);
    png_longjmp(png, 1);
  }
  reading.last_pass = passes - 1;
}

/// Each of the seven passes of an interlaced image names every row of the image, those that it has no pixels of too.
void have_row(png_structp png, png_bytep row, png_uint_32 number, int pass) {
  auto& reading = *static_cast<Reading*>(png_get_progressive_ptr(png));
  if (number >= reading.pixels.height) return;
  if (row) png_progressive_combine_row(png, &reading.pixels.bytes[number * reading.row_size], row);
  if (pass == reading.last_pass && number + 1 == reading.pixels.height) reading.done = true;
}

/// No C++ object is made or dropped between the set jump and the end of reading.
void read(png_structp png, png_infop info, ByteView file, Reading& reading) {
  if (setjmp(png_jmpbuf(png))) return;
  png_set_progressive_read_fn(png, &reading, have_info, have_row, nullptr);
  // Other readers have always taken files with wrong checksums; the chunks are still checked for their form.
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
  for (std::size_t at = 0; at < file.size(); at += kPiece) {
    png_process_data(png, info, const_cast<png_bytep>(file.data() + at), std::min(kPiece, file.size() - at));
    if (reading.done) {
      reading.error.clear();
      return;
    }
  }
  reading.error = "the file ends before its pixels do";
}

}  // namespace

bool is_png_file(ByteView file) { return file.size() >= 8 && png_sig_cmp(file.data(), 0, 8) == 0; }

FilePixels read_png_file(ByteView file, int wanted_channels, std::size_t target_size) {
  Reading reading{.file_size = file.size(),
                  .wanted_channels = wanted_channels,
                  .target_size = target_size,
                  .error = "libpng could not start"};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, fail, ignore_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info) read(png, info, file, reading);
  png_destroy_read_struct(&png, &info, nullptr);
  if (reading.error.empty()) return std::move(reading.pixels);
  return {.refusal = reading.error};
}

}  // namespace tvc
