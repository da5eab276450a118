#include <tinyexr.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "core/assets/image_codecs.h"
#include "core/assets/image_files.h"
#include "core/image/image.h"
#include "core/image/image_codec.h"
#include "core/runtime/dynamic_library.h"
#include "core/runtime/files.h"
#include "core/runtime/handle.h"
#include "core/runtime/text.h"

namespace tvc {
namespace {

struct Tinyexr {
  DynamicLibrary library{"libtinyexr.so.1d"};
  Export<decltype(LoadEXRFromMemory)> load{library, "LoadEXRFromMemory"};
  Export<decltype(FreeEXRErrorMessage)> free_message{library, "FreeEXRErrorMessage"};
  Export<decltype(ParseEXRVersionFromMemory)> read_version{library, "ParseEXRVersionFromMemory"};
  Export<decltype(InitEXRHeader)> init_header{library, "InitEXRHeader"};
  Export<decltype(ParseEXRHeaderFromMemory)> read_header{library, "ParseEXRHeaderFromMemory"};
  Export<decltype(FreeEXRHeader)> free_header{library, "FreeEXRHeader"};
};

/// The most bytes of samples that one byte of a chunk gives: a raw chunk holds its samples, a run-length one gives a
/// run of up to 128 bytes from 2, and deflate at most 1032 bytes of a byte. PIZ, whose shortest codes give a run of
/// 256 samples from 10 bits, gives less than deflate's most.
std::size_t most_sample_bytes_per_byte(int compression) {
  switch (compression) {
    case TINYEXR_COMPRESSIONTYPE_NONE:
      return 1;
    case TINYEXR_COMPRESSIONTYPE_RLE:
      return 64;
    default:
      return 1032;
  }
}

/// Why the file's header claims more pixels than its bytes can give, or "". The library allocates the whole image
/// from the header alone, and decodes a chunk again for every entry of its offset table that names it, so a few
/// kilobytes could make it fill gigabytes. A header that the library cannot read passes: loading it fails the same way.
std::string size_fault(const Tinyexr& tinyexr, const EXRVersion& version, ByteView file) {
  EXRHeader header;
  tinyexr.init_header(&header);
  const char* message = nullptr;
  const int result = tinyexr.read_header(&header, &version, file.data(), file.size(), &message);
  tinyexr.free_message(message);
  if (result != TINYEXR_SUCCESS) {
    tinyexr.free_header(&header);
    return "";
  }
  const EXRBox2i box = header.data_window;
  const std::int64_t width = std::int64_t{box.max_x} - box.min_x + 1, height = std::int64_t{box.max_y} - box.min_y + 1;
  std::size_t sample_size = 0;
  for (int c = 0; c < header.num_channels; ++c) sample_size += header.pixel_types[c] == TINYEXR_PIXELTYPE_HALF ? 2 : 4;
  const std::size_t most = most_sample_bytes_per_byte(header.compression_type);
  tinyexr.free_header(&header);
  if (width <= 0 || height <= 0 || sample_size == 0) return "";
  if (std::string fault = image_side_fault(width, height); !fault.empty()) return fault;
  // The library gives every image as four floats a pixel, whatever channels the file holds.
  if (!fits_in_memory(std::size_t(width), std::size_t(height), std::max(sample_size, 4 * sizeof(float)))) {
    return "its size is 0 or too large";
  }
  const std::size_t pixels = std::size_t(width) * std::size_t(height);
  if (can_hold(file.size(), pixels * sample_size, most)) return "";
  return utils::format("it claims %lld x %lld pixels, more than its %zu bytes can hold", static_cast<long long>(width),
                       static_cast<long long>(height), file.size());
}

/// Decodes an OpenEXR file into `image`, or leaves the reason in `image_refusal()`. Bytes that are no OpenEXR file
/// leave no reason, so that the codec that reads them is the one that speaks of them.
int decode(Image& image, ByteView file) {
  if (!is_openexr_file(file)) return 0;
  // A missing library is one more reason for a load to fail, which the first load that needs it names.
  const Tinyexr* tinyexr = open_on_first_use<Tinyexr>("The OpenEXR decoder is");
  if (!tinyexr) return refuse_image("the OpenEXR decoder is unavailable");
  EXRVersion version{};
  if (tinyexr->read_version(&version, file.data(), file.size()) != TINYEXR_SUCCESS) {
    return refuse_image("tinyexr refuses it: its version field is unreadable");
  }
  if (const std::string fault = size_fault(*tinyexr, version, file); !fault.empty()) return refuse_image(fault);

  float* rgba = nullptr;
  int width = 0, height = 0;
  const char* message = nullptr;
  const int result = tinyexr->load(&rgba, &width, &height, file.data(), file.size(), &message);
  const std::unique_ptr<const char, decltype(tinyexr->free_message)> error(message, tinyexr->free_message);
  const std::unique_ptr<float, ReleaseWith<std::free>> pixels(rgba);
  if (result < 0) {
    return refuse_image(utils::is_empty(message) ? std::string("tinyexr refuses it")
                                                 : std::string("tinyexr refuses it: ") + message);
  }
  if (!pixels || !image.create(width, height, 1, PIXEL_FORMAT_RGBA_F32)) {
    return refuse_image("its size is 0 or too large");
  }
  image.update_pixmap_rgba_f32(rgba);
  return 1;
}

int refuse_as_hdr(ByteView file) {
  if (!is_openexr_file(file)) return 0;
  return refuse_image(
      "the codec \"tinyexr\" has no HDR loader: load the file as any other image, in a float pixel format");
}

}  // namespace

bool is_openexr_file(ByteView file) {
  constexpr std::uint8_t kMagic[] = {0x76, 0x2f, 0x31, 0x01};
  return std::ranges::equal(file.first(std::min(file.size(), sizeof kMagic)), kMagic);
}

ImageCodecTinyEXR::ImageCodecTinyEXR() {
  set_identity(PLUGIN_TYPE_IMAGE_CODEC, "tinyexr", "EXR image loader.", {0, 1, 0});
}

int ImageCodecTinyEXR::load_image_from_file(Image* image, const char* path, bool, PIXEL_FORMAT) try {
  if (!image || utils::is_empty(path)) return 0;
  const std::optional<Bytes> file = utils::file_content_read(path);
  if (!file || !decode(*image, *file)) return 0;
  tracef("EXR image (%s) loaded - Size: %zu x %zu", path, image->get_width(), image->get_height());
  return 1;
} catch (const std::exception& error) {
  return refuse_image(error.what());
}

int ImageCodecTinyEXR::load_image_from_memory(Image* image, const unsigned char* data, std::size_t size, bool,
                                              PIXEL_FORMAT) try {
  return image && data && size > 0 && decode(*image, ByteView(data, size));
} catch (const std::exception& error) {
  return refuse_image(error.what());
}

int ImageCodecTinyEXR::load_hdr_image_from_file(Image*, const char* path, bool, PIXEL_FORMAT) {
  if (utils::is_empty(path)) return 0;
  std::ifstream file(path, std::ios::binary);
  std::uint8_t head[4] = {};
  file.read(reinterpret_cast<char*>(head), sizeof head);
  return refuse_as_hdr(ByteView(head, static_cast<std::size_t>(file.gcount())));
}

int ImageCodecTinyEXR::load_hdr_image_from_memory(Image*, const unsigned char* data, std::size_t size, bool,
                                                  PIXEL_FORMAT) {
  return data ? refuse_as_hdr(ByteView(data, size)) : 0;
}

}  // namespace tvc
