#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>

#include "core/assets/image_codecs.h"
#include "core/image/image.h"
#include "core/runtime/files.h"

namespace tvc {
namespace {

constexpr int kDefaultQuality = 90;
/// The writers count in ints, and need room for their row filters and padding.
constexpr std::size_t kMaxWrittenPixels = INT_MAX / 8;

/// The format that a request is answered with.
PIXEL_FORMAT decoded_format(PIXEL_FORMAT wanted) {
  const bool is_reversed = wanted == PIXEL_FORMAT_BGR_U8 || wanted == PIXEL_FORMAT_BGRA_U8;
  return is_reversed || pixel_layout(wanted).channels == 0 ? PIXEL_FORMAT_RGB_U8 : wanted;
}

int decode(Image* image, const unsigned char* data, std::size_t size, PIXEL_FORMAT format) {
  if (!image || !data || size == 0 || size > INT_MAX) return 0;
  const PixelLayout layout = pixel_layout(format);
  const int length = static_cast<int>(size);
  int width = 0, height = 0, file_channels = 0;
  const std::unique_ptr<void, ReleaseWith<stbi_image_free>> pixels(
      layout.is_float
          ? static_cast<void*>(stbi_loadf_from_memory(data, length, &width, &height, &file_channels, layout.channels))
          : stbi_load_from_memory(data, length, &width, &height, &file_channels, layout.channels));
  return pixels && width > 0 && height > 0 && image->create(width, height, 1, format) &&
         image->update_pixmap(format, pixels.get());
}

int quality_of(std::string_view options) {
  for (int quality = 10; quality <= 100; quality += 10) {
    if (options == utils::format("quality_%d", quality)) return quality;
  }
  return kDefaultQuality;
}

void append_to(void* file, void* data, int size) {
  const auto* first = static_cast<const std::uint8_t*>(data);
  auto& bytes = *static_cast<Bytes*>(file);
  bytes.insert(bytes.end(), first, first + size);
}

/// The file's bytes; none for an unknown type or a failure. The library's own file output ignores write errors.
Bytes encode(const Image& image, const std::uint8_t* pixels, std::string_view type, int quality) {
  const int width = static_cast<int>(image.get_width());
  const int height = static_cast<int>(image.get_height());
  const int channels = static_cast<int>(image.get_pixel_format_num_channels());
  Bytes file;
  int written = 0;
  if (type == "jpg" || type.empty())
    written = stbi_write_jpg_to_func(append_to, &file, width, height, channels, pixels, quality);
  if (type == "png") written = stbi_write_png_to_func(append_to, &file, width, height, channels, pixels, 0);
  if (type == "bmp") written = stbi_write_bmp_to_func(append_to, &file, width, height, channels, pixels);
  if (type == "tga") written = stbi_write_tga_to_func(append_to, &file, width, height, channels, pixels);
  if (!written) file.clear();
  return file;
}

std::optional<Bytes> read_file(const char* path) { return path ? utils::file_content_read(path) : std::nullopt; }

}  // namespace

ImageCodecStb::ImageCodecStb() {
  set_identity(PLUGIN_TYPE_IMAGE_CODEC, "stb",
               "STB image loader. Supported formats: *.JPEG, *.PNG, *.TGA, *.BMP, *.PSD, *.GIF, *.HDR, *.PIC",
               {0, 1, 0});
}

int ImageCodecStb::load_image_from_file(Image* image, const char* path, bool flip, PIXEL_FORMAT format) {
  const std::optional<Bytes> file = read_file(path);
  return file && load_image_from_memory(image, file->data(), file->size(), flip, format);
}

int ImageCodecStb::load_image_from_memory(Image* image, const unsigned char* data, std::size_t size, bool,
                                          PIXEL_FORMAT format) {
  return decode(image, data, size, decoded_format(format));
}

int ImageCodecStb::load_hdr_image_from_file(Image* image, const char* path, bool flip, PIXEL_FORMAT format) {
  const std::optional<Bytes> file = read_file(path);
  return file && load_hdr_image_from_memory(image, file->data(), file->size(), flip, format);
}

int ImageCodecStb::load_hdr_image_from_memory(Image* image, const unsigned char* data, std::size_t size, bool,
                                              PIXEL_FORMAT format) {
  return decode(image, data, size, format == PIXEL_FORMAT_RGBA_F32 ? format : PIXEL_FORMAT_RGB_F32);
}

int ImageCodecStb::save_image_to_file(Image* image, const char* path, const char* type, const char* options) {
  if (!image || !path || image->get_size_in_bytes() == 0 || image->get_pixel_format() == PIXEL_FORMAT_R_F32) return 0;
  const std::size_t count = image->get_width() * image->get_height();
  if (count > kMaxWrittenPixels) return 0;

  const std::uint8_t* pixels = image->get_u8_ptr();
  Bytes converted;
  if (const float* floats = image->get_f32_ptr()) {
    converted.resize(count * image->get_pixel_format_num_channels());
    std::transform(floats, floats + converted.size(), converted.begin(), float_to_byte);
    pixels = converted.data();
  }
  return pixels &&
         utils::file_content_write(path, encode(*image, pixels, utils::view(type), quality_of(utils::view(options))));
}

int ImageCodecStb::save_image_to_file_tmp(Image* image, const char* path, const char*, const char* options) {
  return save_image_to_file(image, path, "jpg", options);
}

int ImageCodecStb::free_image_resources(Image* image) {
  if (!image || !image->get_codec_ptr()) return 0;
  stbi_image_free(image->get_codec_ptr());
  image->set_codec_ptr(nullptr);
  return 1;
}

}  // namespace tvc
