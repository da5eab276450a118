// The OpenEXR codec against the library's own reading of files that the library writes: every compression, tiles,
// parts, layers and luminance, and the same files damaged.

#include <ImfChannelList.h>
#include <ImfDeepFrameBuffer.h>
#include <ImfDeepScanLineOutputPart.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfMultiPartOutputFile.h>
#include <ImfOutputPart.h>
#include <ImfPartType.h>
#include <ImfRgbaFile.h>
#include <ImfTiledOutputPart.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "core/assets/image_codecs.h"
#include "core/image/image.h"
#include "core/image/image_codec.h"
#include "core/runtime/bytes.h"
#include "core/runtime/text.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"

namespace tvc {
namespace {

/// One part of a file to write: its size, channels of one type, compression, and tiles of `tile` pixels (0 for rows).
struct Part {
  int width = 21, height = 13;
  std::vector<std::string> channels = {"R", "G", "B", "A"};
  Imf::Compression compression = Imf::ZIP_COMPRESSION;
  int tile = 0;
  Imf::PixelType type = Imf::HALF;
  /// Every pixel of a row alike, as sample(c, 0, y), so that run-length coding packs a large image into little.
  bool flat_rows = false;
  /// A sample for every `sampling` x `sampling` pixels, in every channel.
  int sampling = 1;
  /// Of deep samples: one a pixel in each channel, of type FLOAT, rows without compression.
  bool deep = false;
};

/// Sample (x, y) of channel `c`: halves of every sign and size, exact as halves, different in every channel.
float sample(int c, int x, int y) { return static_cast<float>((x * 7 + y * 13 + c * 29) % 97 - 30) / 16.0f; }

/// Writes a part of deep samples: one for each pixel, each channel's sample (x, y).
void write_deep(Imf::MultiPartOutputFile& file, int number, const Part& part) {
  const std::size_t count = std::size_t(part.width) * part.height;
  std::vector<unsigned> samples_per_pixel(count, 1);
  std::vector<std::vector<float>> samples(part.channels.size(), std::vector<float>(count));
  std::vector<std::vector<float*>> pointers(part.channels.size());
  Imf::DeepFrameBuffer frame;
  frame.insertSampleCountSlice(Imf::Slice(Imf::UINT, reinterpret_cast<char*>(samples_per_pixel.data()),
                                          sizeof(unsigned), sizeof(unsigned) * part.width));
  for (std::size_t c = 0; c < part.channels.size(); ++c) {
    for (std::size_t i = 0; i < count; ++i) {
      samples[c][i] = sample(int(c), int(i % part.width), int(i / part.width));
      pointers[c].push_back(&samples[c][i]);
    }
    frame.insert(part.channels[c], Imf::DeepSlice(Imf::FLOAT, reinterpret_cast<char*>(pointers[c].data()),
                                                  sizeof(float*), sizeof(float*) * part.width, sizeof(float)));
  }
  Imf::DeepScanLineOutputPart out(file, number);
  out.setFrameBuffer(frame);
  out.writePixels(part.height);
}

/// Writes the parts with the library; a single part makes a single-part file.
void write_exr(const std::string& path, const std::vector<Part>& parts) {
  std::vector<Imf::Header> headers;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const Part& part = parts[p];
    // The parts of a file share its display window, that of the first.
    const Imath::Box2i window(Imath::V2i(0, 0), Imath::V2i(part.width - 1, part.height - 1));
    Imf::Header header(Imath::Box2i(Imath::V2i(0, 0), Imath::V2i(parts[0].width - 1, parts[0].height - 1)), window);
    header.compression() = part.compression;
    for (const std::string& name : part.channels)
      header.channels().insert(name, Imf::Channel(part.type, part.sampling, part.sampling));
    if (part.tile) header.setTileDescription(Imf::TileDescription(part.tile, part.tile, Imf::ONE_LEVEL));
    header.setName("part" + std::to_string(p));
    header.setType(part.deep ? Imf::DEEPSCANLINE : part.tile ? Imf::TILEDIMAGE : Imf::SCANLINEIMAGE);
    if (part.deep) header.compression() = Imf::NO_COMPRESSION;
    headers.push_back(header);
  }
  Imf::MultiPartOutputFile file(path.c_str(), headers.data(), int(headers.size()));
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const Part& part = parts[p];
    if (part.deep) {
      write_deep(file, int(p), part);
      continue;
    }
    const std::size_t count = std::size_t(part.width) * part.height, size = part.type == Imf::HALF ? 2 : 4;
    std::vector<std::vector<char>> samples(part.channels.size(), std::vector<char>(count * size));
    Imf::FrameBuffer frame;
    for (std::size_t c = 0; c < part.channels.size(); ++c) {
      for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
          char* at = samples[c].data() + (std::size_t(y) * part.width + x) * size;
          if (part.flat_rows && x > 0) {
            std::memcpy(at, at - size, size);
          } else if (part.type == Imf::HALF) {
            const half value(sample(int(c), x, y));
            std::memcpy(at, &value, 2);
          } else {
            const float value = sample(int(c), x, y);
            std::memcpy(at, &value, 4);
          }
        }
      }
      // Of channels sampled more sparsely than pixels, the first samples are written.
      frame.insert(part.channels[c],
                   Imf::Slice(part.type, samples[c].data(), size, size * part.width, part.sampling, part.sampling));
    }
    if (part.tile) {
      Imf::TiledOutputPart out(file, int(p));
      out.setFrameBuffer(frame);
      out.writeTiles(0, out.numXTiles() - 1, 0, out.numYTiles() - 1);
    } else {
      Imf::OutputPart out(file, int(p));
      out.setFrameBuffer(frame);
      out.writePixels(part.height);
    }
  }
}

/// The library's own reading of the file's first part as RGBA, in floats.
std::vector<float> library_rgba(const std::string& path, const std::string& layer = "") {
  Imf::RgbaInputFile file(path.c_str(), layer);
  const Imath::Box2i window = file.dataWindow();
  const int width = window.max.x - window.min.x + 1, height = window.max.y - window.min.y + 1;
  std::vector<Imf::Rgba> pixels(std::size_t(width) * height);
  file.setFrameBuffer(pixels.data() - window.min.x - std::ptrdiff_t(window.min.y) * width, 1, width);
  file.readPixels(window.min.y, window.max.y);
  std::vector<float> floats;
  for (const Imf::Rgba& pixel : pixels) floats.insert(floats.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
  return floats;
}

std::vector<float> floats_of(const Image& image) {
  return {image.get_f32_ptr(), image.get_f32_ptr() + image.get_width() * image.get_height() * 4};
}

/// Where the offset table of a file begins: after its headers, each a list of attributes that ends with a zero byte,
/// and for several parts a zero byte after the last.
std::size_t offset_table(const std::string& file) {
  std::uint32_t version = 0;
  std::memcpy(&version, file.data() + 4, 4);
  std::size_t at = 8;
  do {
    while (file[at] != '\0') {
      const std::size_t type_end = file.find('\0', file.find('\0', at) + 1);
      std::uint32_t size = 0;
      std::memcpy(&size, file.data() + type_end + 1, 4);
      at = type_end + 5 + size;
    }
    ++at;
  } while ((version & 0x1000) && file[at] != '\0');
  return (version & 0x1000) ? at + 1 : at;
}

class OpenExr : public testing::Test {
 protected:
  /// Loads from the file and from its bytes, which must give the same.
  bool load(const std::string& path) {
    set_image_refusal("");
    const bool from_file = codec_.load_image_from_file(&loaded_, path.c_str(), false, PIXEL_FORMAT_RGBA_F32);
    const std::string reason = image_refusal();
    const std::vector<float> pixels = from_file ? floats_of(loaded_) : std::vector<float>();
    const std::string bytes = test::read_file(path);
    Image again;
    set_image_refusal("");
    EXPECT_EQ(codec_.load_image_from_memory(&again, as_bytes(bytes).data(), bytes.size(), false, PIXEL_FORMAT_RGBA_F32),
              from_file);
    EXPECT_EQ(image_refusal(), reason) << "from memory";
    // Bit for bit, as a damaged sample may be no number.
    if (from_file) {
      const std::vector<float> others = floats_of(again);
      EXPECT_TRUE(others.size() == pixels.size() &&
                  std::memcmp(others.data(), pixels.data(), pixels.size() * sizeof(float)) == 0)
          << "from memory";
    }
    set_image_refusal(reason);
    return from_file;
  }

  ImageCodecTinyEXR codec_;
  const test::TempDir dir_;
  Image loaded_;
};

// Every compression of the format, of rows and of tiles, of halves and of floats: the codec gives what the library
// reads, and of the lossless ones the samples written.
TEST_F(OpenExr, EveryCompressionGivesTheLibrarysPixels) {
  const Imf::Compression compressions[] = {Imf::NO_COMPRESSION,  Imf::RLE_COMPRESSION,  Imf::ZIPS_COMPRESSION,
                                           Imf::ZIP_COMPRESSION, Imf::PIZ_COMPRESSION,  Imf::PXR24_COMPRESSION,
                                           Imf::B44_COMPRESSION, Imf::B44A_COMPRESSION, Imf::DWAA_COMPRESSION,
                                           Imf::DWAB_COMPRESSION};
  for (const Imf::Compression compression : compressions) {
    for (const int tile : {0, 16}) {
      for (const Imf::PixelType type : {Imf::HALF, Imf::FLOAT}) {
        Part part;
        part.width = 70;
        part.height = 45;
        part.compression = compression;
        part.tile = tile;
        part.type = type;
        const std::string path = dir_.path("compressed.exr");
        write_exr(path, {part});
        const std::string name = utils::format("compression %d, tiles %d, type %d", compression, tile, type);
        ASSERT_TRUE(load(path)) << name << ": " << image_refusal();
        ASSERT_EQ(std::pair(loaded_.get_width(), loaded_.get_height()), std::pair(70ul, 45ul)) << name;
        EXPECT_EQ(loaded_.get_pixel_format(), PIXEL_FORMAT_RGBA_F32);
        const std::vector<float> pixels = floats_of(loaded_);
        if (type == Imf::HALF) {
          EXPECT_EQ(pixels, library_rgba(path)) << name;
        }
        const bool lossless =
            compression <= Imf::PIZ_COMPRESSION || (compression == Imf::PXR24_COMPRESSION && type == Imf::HALF);
        if (!lossless) continue;
        for (int y = 0; y < part.height; y += 11) {
          for (int x = 0; x < part.width; x += 3) {
            for (int c = 0; c < 4; ++c)
              ASSERT_EQ(pixels[(std::size_t(y) * part.width + x) * 4 + c], sample(c, x, y)) << name;
          }
        }
      }
    }
  }
}

// Channels as files hold them: RGB without alpha is opaque, grey and luminance with chroma as the library converts
// them, many channels besides the colours, colours only in a layer. A file without colours says which channels it has.
TEST_F(OpenExr, ChannelLayoutsGiveTheLibrarysColours) {
  const std::string path = dir_.path("layout.exr");
  const struct {
    std::vector<std::string> channels;
    const char* layer;
  } layouts[] = {
      {{"B", "G", "R"}, ""},
      {{"A", "B", "G", "R", "Z", "depth"}, ""},
      {{"Y"}, ""},
      {{"A", "Y"}, ""},
      {{"diffuse.B", "diffuse.G", "diffuse.R", "specular.R"}, "diffuse"},
  };
  for (const auto& [channels, layer] : layouts) {
    Part part;
    part.channels = channels;
    write_exr(path, {part});
    ASSERT_TRUE(load(path)) << channels.size() << ": " << image_refusal();
    EXPECT_EQ(floats_of(loaded_), library_rgba(path, layer)) << channels.front() << ' ' << channels.size();
  }
  // 32 channels of halves, of which the colours are four.
  Part many;
  many.channels.clear();
  for (int c = 0; c < 28; ++c) many.channels.push_back(utils::format("aov.%02d", c));
  for (const char* name : {"A", "B", "G", "R"}) many.channels.emplace_back(name);
  write_exr(path, {many});
  ASSERT_TRUE(load(path)) << image_refusal();
  EXPECT_EQ(floats_of(loaded_), library_rgba(path));

  // Luminance and chroma, with alpha and without, as the library writes them from RGBA.
  for (const Imf::RgbaChannels channels : {Imf::WRITE_YC, Imf::WRITE_YCA, Imf::WRITE_Y}) {
    std::vector<Imf::Rgba> pixels;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 34; ++x)
        pixels.emplace_back(std::abs(sample(0, x, y)), std::abs(sample(1, x, y)), std::abs(sample(2, x, y)), 0.5f);
    }
    {
      Imf::RgbaOutputFile file(path.c_str(), 34, 40, channels);
      file.setFrameBuffer(pixels.data(), 1, 34);
      file.writePixels(40);
    }
    ASSERT_TRUE(load(path)) << channels << ": " << image_refusal();
    EXPECT_EQ(floats_of(loaded_), library_rgba(path)) << channels;
  }

  Part depth;
  depth.channels = {"Z", "depth.V"};
  write_exr(path, {depth});
  EXPECT_FALSE(load(path));
  EXPECT_EQ(image_refusal(), "it has no channel R, G, B, A or Y, in any layer: its channels are Z, depth.V");
  Part sparse;
  sparse.width = 20;
  sparse.height = 12;
  sparse.sampling = 2;
  write_exr(path, {sparse});
  EXPECT_FALSE(load(path));
  EXPECT_EQ(image_refusal(), "its channel R has a sample for every 2 x 2 pixels, which the codec does not read");
}

// Of a file of several parts, the first image part is read, whatever the others hold; deep parts are passed over.
TEST_F(OpenExr, TheFirstImagePartIsRead) {
  Part first, second;
  first.width = 9;
  first.height = 5;
  first.compression = Imf::PIZ_COMPRESSION;
  second.width = 40;
  second.channels = {"Y"};
  second.tile = 16;
  const std::string path = dir_.path("parts.exr");
  write_exr(path, {first, second});
  ASSERT_TRUE(load(path)) << image_refusal();
  ASSERT_EQ(std::pair(loaded_.get_width(), loaded_.get_height()), std::pair(9ul, 5ul));
  EXPECT_EQ(floats_of(loaded_), library_rgba(path));

  Part deep;
  deep.deep = true;
  deep.type = Imf::FLOAT;
  write_exr(path, {deep, first, second});
  ASSERT_TRUE(load(path)) << image_refusal();
  ASSERT_EQ(std::pair(loaded_.get_width(), loaded_.get_height()), std::pair(9ul, 5ul));
  EXPECT_EQ(loaded_.get_f32_ptr()[(4 * 9 + 8) * 4], sample(0, 8, 4));
  write_exr(path, {deep, deep});
  EXPECT_FALSE(load(path));
  EXPECT_EQ(image_refusal(), "it holds only deep images, which the codec does not read");
}

// Tiles of any size, past the image's edge too, with the samples written.
TEST_F(OpenExr, TilesOfAnySizeLoad) {
  for (const int tile : {1, 3, 16, 64, 200}) {
    Part part;
    part.width = 67;
    part.height = 30;
    part.tile = tile;
    const std::string path = dir_.path("tiles.exr");
    write_exr(path, {part});
    ASSERT_TRUE(load(path)) << tile << ": " << image_refusal();
    const std::vector<float> pixels = floats_of(loaded_);
    EXPECT_EQ(pixels[(29 * 67 + 66) * 4 + 2], sample(2, 66, 29)) << tile;
    EXPECT_EQ(pixels, library_rgba(path)) << tile;
  }
}

// A damaged file is refused with its reason, never a signal and never the image of another: cut anywhere, its offsets
// pointed elsewhere, and any of its bytes flipped (in each compression, so that every decompressor sees them).
TEST_F(OpenExr, DamagedFilesAreRefusedWithAReason) {
  const std::string path = dir_.path("whole.exr");
  const std::string damaged = dir_.path("damaged.exr");
  for (const Imf::Compression compression :
       {Imf::NO_COMPRESSION, Imf::RLE_COMPRESSION, Imf::ZIP_COMPRESSION, Imf::PIZ_COMPRESSION, Imf::PXR24_COMPRESSION,
        Imf::B44A_COMPRESSION, Imf::DWAB_COMPRESSION}) {
    for (const auto& [tile, beside_deep] : {std::pair(0, false), {8, false}, {0, true}}) {
      Part part, deep;
      part.width = 24;
      part.height = 20;
      part.compression = compression;
      part.tile = tile;
      deep.deep = true;
      deep.type = Imf::FLOAT;
      if (beside_deep && compression != Imf::PIZ_COMPRESSION) continue;
      write_exr(path, beside_deep ? std::vector{deep, part} : std::vector{part});
      const std::string whole = test::read_file(path);
      const std::string name =
          utils::format("compression %d, tiles %d, beside deep %d", compression, tile, beside_deep);
      const std::size_t table = offset_table(whole);
      std::uint64_t first_chunk = 0;
      std::memcpy(&first_chunk, whole.data() + table, 8);
      for (std::size_t length = 4; length < whole.size(); length += 1 + length / 16) {
        dir_.write("damaged.exr", whole.substr(0, length));
        ASSERT_FALSE(load(damaged)) << name << ", cut at " << length;
        EXPECT_NE(image_refusal(), "") << name << ", cut at " << length;
      }
      std::string moved = whole;
      for (std::size_t at = table; at < first_chunk; at += 8) {
        const std::uint64_t elsewhere = at % 16 ? 0xffff'ffff'0000'0000 : whole.size() - 3;
        std::memcpy(moved.data() + at, &elsewhere, 8);
      }
      dir_.write("damaged.exr", moved);
      if (!load(damaged)) {
        EXPECT_NE(image_refusal(), "") << name << ", its offsets moved";
      }
      for (std::size_t at = 4; at < whole.size(); at += 1 + at / 64) {
        std::string flipped = whole;
        flipped[at] = static_cast<char>(~flipped[at]);
        dir_.write("damaged.exr", flipped);
        if (!load(damaged)) {
          EXPECT_NE(image_refusal(), "") << name << ", byte " << at << " flipped";
        }
      }
    }
  }
}

// The memory that the decoder needs for the file's channels and tiles is held to the address-space limit before
// anything is decoded. An honest picture of 4096 x 4096 pixels in 32 channels of halves loads within 8 GB.
TEST_F(OpenExr, DecodingIsHeldToTheMemoryLeft) {
  Part part;
  part.width = 4096;
  part.height = 4096;
  part.compression = Imf::RLE_COMPRESSION;
  part.flat_rows = true;
  part.channels.clear();
  for (int c = 0; c < 28; ++c) part.channels.push_back(utils::format("aov.%02d", c));
  for (const char* name : {"A", "B", "G", "R"}) part.channels.emplace_back(name);
  const std::string path = dir_.path("large.exr");
  write_exr(path, {part});

  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
  rlimit low = before;
  // 8 GB for the process, or 1 GB past what it holds where that is more (the address sanitizer reserves terabytes).
  const auto held = [] { return std::stoull(test::read_file("/proc/self/statm")) * sysconf(_SC_PAGESIZE); };
  low.rlim_cur = std::min<rlim_t>(before.rlim_cur, std::max<rlim_t>(rlim_t{8} << 30, held() + (rlim_t{1} << 30)));
  ASSERT_EQ(setrlimit(RLIMIT_AS, &low), 0);
  set_image_refusal("");
  const bool loaded = codec_.load_image_from_file(&loaded_, path.c_str(), false, PIXEL_FORMAT_RGBA_F32);
  const std::string reason = image_refusal();
  low.rlim_cur = held() + (200 << 20);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &low), 0);
  set_image_refusal("");
  Image small;
  const bool loaded_in_little = codec_.load_image_from_file(&small, path.c_str(), false, PIXEL_FORMAT_RGBA_U8);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);

  ASSERT_TRUE(loaded) << reason;
  vec4 last;
  ASSERT_TRUE(loaded_.get_pixel_2d(4095, 4095, last.ptr()));
  EXPECT_EQ(last, vec4(sample(31, 0, 4095), sample(30, 0, 4095), sample(29, 0, 4095), sample(28, 0, 4095)));
  EXPECT_FALSE(loaded_in_little);
  EXPECT_TRUE(image_refusal().starts_with("its 4096 x 4096 pixels need ")) << image_refusal();
  EXPECT_NE(image_refusal().find("of memory while they are decoded, and the address-space limit leaves "),
            std::string::npos)
      << image_refusal();
}

}  // namespace
}  // namespace tvc
