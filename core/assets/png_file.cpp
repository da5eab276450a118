// Reading PNG files through libpng, which is made for files from anywhere.

#include <png.h>

#include <cstring>

#include "core/assets/image_files.h"
#include "core/image/image_codec.h"

namespace tvc {
namespace {

/// What libpng's callbacks reach. It lives in memory, so it survives the long jump of an error.
struct Reading {
  std::size_t file_size;
  ByteView rest;
  FilePixels pixels;
  std::vector<png_bytep> rows;
  std::string error;
};

[[noreturn]] void fail(png_structp png, png_const_charp message) {
  static_cast<Reading*>(png_get_error_ptr(png))->error = message;
  png_longjmp(png, 1);
}

void ignore_warning(png_structp, png_const_charp) {}

void feed(png_structp png, png_bytep out, png_size_t size) {
  auto* reading = static_cast<Reading*>(png_get_io_ptr(png));
  if (size > reading->rest.size()) png_error(png, "the file ends early");
  std::memcpy(out, reading->rest.data(), size);
  reading->rest = reading->rest.subspan(size);
}

/// Deflate makes at most 1032 bytes of a byte, and a sample of 1 bit may become 4 bytes of RGBA.
constexpr std::size_t kMostBytesPerByte = 1032 * 32;

/// No C++ object is made or dropped between the set jump and the end of reading.
void read(png_structp png, png_infop info, Reading& reading) {
  if (setjmp(png_jmpbuf(png))) return;
  png_set_read_fn(png, &reading, feed);
  // Other readers have always taken files with wrong checksums; the chunks are still checked for their form.
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
  png_read_info(png, info);
  if (reading.error = image_side_fault(png_get_image_width(png, info), png_get_image_height(png, info));
      !reading.error.empty())
    png_longjmp(png, 1);
  png_set_expand(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  FilePixels& pixels = reading.pixels;
  pixels.width = png_get_image_width(png, info);
  pixels.height = png_get_image_height(png, info);
  pixels.channels = png_get_channels(png, info);
  pixels.sample_size = png_get_bit_depth(png, info) / 8;
  const std::size_t row_size = pixels.width * pixels.channels * pixels.sample_size;
  if (!fits_in_memory(pixels.width, pixels.height, pixels.channels * pixels.sample_size))
    png_error(png, "the image is too large");
  if (png_get_rowbytes(png, info) != row_size) png_error(png, "unexpected row layout");
  if (!can_hold(reading.file_size, row_size * pixels.height, kMostBytesPerByte))
    png_error(png, "the image is larger than the file can hold");
  pixels.bytes.resize(row_size * pixels.height);
  reading.rows.resize(pixels.height);
  for (std::size_t y = 0; y < pixels.height; ++y) reading.rows[y] = &pixels.bytes[y * row_size];
  png_read_image(png, reading.rows.data());
  reading.error.clear();
}

}  // namespace

bool is_png_file(ByteView file) { return file.size() >= 8 && png_sig_cmp(file.data(), 0, 8) == 0; }

FilePixels read_png_file(ByteView file) {
  Reading reading{.file_size = file.size(), .rest = file, .error = "libpng could not start"};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, fail, ignore_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info) read(png, info, reading);
  png_destroy_read_struct(&png, &info, nullptr);
  if (reading.error.empty()) return std::move(reading.pixels);
  return {.refusal = reading.error};
}

}  // namespace tvc
