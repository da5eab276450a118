#include <tinyexr.h>

#include <algorithm>
#include <climits>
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

/// The library counts the floats of the RGBA pixels that it gives in an int.
constexpr std::size_t kMostPixels = INT_MAX / 4;
/// While it decodes, the library holds each channel as floats, then their RGBA floats, which are copied into the image:
/// 32 bytes a pixel at the most.
constexpr std::size_t kPeakBytesPerPixel = 32;

/// A tile side may reach past the image, as writers' usual tiles do past a small one, but no further than this.
constexpr std::int64_t kMostTileSideBeyondImage = 1024;

/// The sides of level `level` of an image side, as the header's rounding mode makes them.
std::int64_t level_side(std::int64_t side, int level, bool round_up) {
  const std::int64_t step = std::int64_t{1} << level;
  return std::max<std::int64_t>(round_up ? (side + step - 1) / step : side / step, 1);
}

/// The levels of a side: down to a single pixel.
int level_count(std::int64_t side, bool round_up) {
  int levels = 1;
  while (level_side(side, levels - 1, round_up) > 1) ++levels;
  return levels;
}

/// The tiles of every level that a tiled image of `width` x `height` pixels has, each with an entry of 8 bytes in the
/// file's offset table. Levels of both sides are at most 32, so the sums stay small.
std::int64_t tile_count(const EXRHeader& header, std::int64_t width, std::int64_t height) {
  const bool round_up = header.tile_rounding_mode == TINYEXR_TILE_ROUND_UP;
  const auto tiles = [&](int level_x, int level_y) {
    const std::int64_t across = level_side(width, level_x, round_up), down = level_side(height, level_y, round_up);
    return ((across + header.tile_size_x - 1) / header.tile_size_x) *
           ((down + header.tile_size_y - 1) / header.tile_size_y);
  };
  const int levels_x = level_count(width, round_up), levels_y = level_count(height, round_up);
  std::int64_t count = 0;
  switch (header.tile_level_mode) {
    case TINYEXR_TILE_MIPMAP_LEVELS:
      for (int level = 0; level < std::max(levels_x, levels_y); ++level) count += tiles(level, level);
      return count;
    case TINYEXR_TILE_RIPMAP_LEVELS:
      for (int x = 0; x < levels_x; ++x) {
        for (int y = 0; y < levels_y; ++y) count += tiles(x, y);
      }
      return count;
    default:
      return tiles(0, 0);
  }
}

/// Why the tiles or chunks that the header names ask for more than the image needs and the file holds, or "". The
/// library makes room for a whole tile, however far it reaches past the image, and reads an offset for every chunk.
std::string chunk_fault(const EXRHeader& header, std::int64_t width, std::int64_t height, std::size_t file_size) {
  const auto offsets_fit = [&](std::int64_t chunks) { return std::uint64_t(chunks) <= file_size / 8; };
  if (header.chunk_count < 0 || !offsets_fit(header.chunk_count)) {
    return utils::format("it claims %d chunks, more than its %zu bytes can hold", header.chunk_count, file_size);
  }
  if (!header.tiled) return "";
  const std::int64_t tile_x = header.tile_size_x, tile_y = header.tile_size_y;
  if (tile_x < 1 || tile_y < 1 || tile_x > std::max(width, kMostTileSideBeyondImage) ||
      tile_y > std::max(height, kMostTileSideBeyondImage)) {
    return utils::format("its tiles of %lld x %lld pixels reach past its image of %lld x %lld and past %lld pixels",
                         static_cast<long long>(tile_x), static_cast<long long>(tile_y), static_cast<long long>(width),
                         static_cast<long long>(height), static_cast<long long>(kMostTileSideBeyondImage));
  }
  if (const std::int64_t tiles = tile_count(header, width, height); !offsets_fit(tiles)) {
    return utils::format("it claims %lld tiles, more than its %zu bytes can hold", static_cast<long long>(tiles),
                         file_size);
  }
  return "";
}

/// Why the file's header claims more pixels, tiles or chunks than its bytes can give or the image needs, or "". The
/// library allocates the whole image from the header alone, and decodes a chunk again for every entry of its offset
/// table that names it, so a few kilobytes could make it fill gigabytes. A header that the library cannot read passes:
/// loading it fails the same way.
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
  const std::string chunks = width > 0 && height > 0 ? chunk_fault(header, width, height, file.size()) : "";
  tinyexr.free_header(&header);
  if (width <= 0 || height <= 0 || sample_size == 0) return "";
  if (std::string fault = image_side_fault(width, height); !fault.empty()) return fault;
  if (!chunks.empty()) return chunks;
  // The library gives every image as four floats a pixel, whatever channels the file holds, and counts them in an int.
  if (std::uint64_t(width) * std::uint64_t(height) > kMostPixels) {
    return utils::format("it has %lld x %lld pixels, more than the %zu that the decoder counts",
                         static_cast<long long>(width), static_cast<long long>(height), kMostPixels);
  }
  const std::size_t pixels = std::size_t(width) * std::size_t(height);
  if (!can_hold(file.size(), pixels * sample_size, most)) {
    return utils::format("it claims %lld x %lld pixels, more than its %zu bytes can hold",
                         static_cast<long long>(width), static_cast<long long>(height), file.size());
  }
  return memory_fault(width, height, kPeakBytesPerPixel);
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
  if (!pixels) return refuse_image("tinyexr gives no pixels");
  if (!image.create(width, height, 1, PIXEL_FORMAT_RGBA_F32)) {
    return refuse_image(memory_shortage(width, height, 4 * sizeof(float)));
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
