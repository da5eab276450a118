#include <gtest/gtest.h>
#include <stb_image.h>
#include <zlib.h>

#include <filesystem>

#include <sys/resource.h>
#include <unistd.h>

#include "core/assets/image_codecs.h"
#include "core/image/image.h"
#include "core/runtime/bytes.h"
#include "core/runtime/files.h"
#include "core/runtime/text.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"

namespace tvc {
namespace {

/// The pixels' bytes, of either kind.
Bytes bytes_of(const Image& image) {
  const void* pixels = image.get_f32_ptr() ? static_cast<const void*>(image.get_f32_ptr()) : image.get_u8_ptr();
  return to_bytes({static_cast<const std::uint8_t*>(pixels), image.get_size_in_bytes()});
}

/// Of an odd width, so that rows need padding.
Image make_pattern(PIXEL_FORMAT format) {
  Image image;
  image.create(37, 11, 1, format);
  for (std::size_t i = 0; i < image.get_size_in_bytes(); ++i)
    image.get_u8_ptr()[i] = static_cast<std::uint8_t>(i * i / 3);
  return image;
}

/// The fixtures were written by ImageMagick: two orange pixels above two blue ones.
void expect_fixture_pixels(const Image& image) {
  ASSERT_EQ(std::pair(image.get_width(), image.get_height()), std::pair(2ul, 2ul));
  vec4 top, bottom;
  ASSERT_TRUE(image.get_f32_ptr() && image.get_pixel_2d(1, 0, top.ptr()) && image.get_pixel_2d(0, 1, bottom.ptr()));
  EXPECT_TRUE(top.get_vec3().is_equal({1, 0.5f, 0.25f}, 0.01f)) << top.x << ' ' << top.y << ' ' << top.z;
  EXPECT_TRUE(bottom.get_vec3().is_equal({0, 0, 1}, 0.01f));
}

/// `value` as `bytes` bytes, little-endian or big-endian.
std::string field(std::uint64_t value, int bytes, bool big_endian = false) {
  std::string text(bytes, '\0');
  for (int i = 0; i < bytes; ++i) text[big_endian ? bytes - 1 - i : i] = static_cast<char>(value >> (8 * i));
  return text;
}

std::string repeated(const std::string& text, int times) {
  std::string all;
  while (times-- > 0) all += text;
  return all;
}

/// A Windows bitmap with a header of 40 bytes, whose pixels begin at `offset`.
std::string bmp_header(int width, int height, int bits, int offset) {
  return "BM" + field(0, 4) + field(0, 4) + field(offset, 4) + field(40, 4) + field(width, 4) + field(height, 4) +
         field(1, 2) + field(bits, 2) + std::string(24, '\0');
}

/// A Windows bitmap of `bits` (4 or 8) in run-length packets of red and blue; `compression` 0 is the one of `bits`.
std::string rle_bmp(int width, int height, int bits, const std::string& packets, int compression = 0) {
  if (compression == 0) compression = bits == 8 ? 1 : 2;
  return "BM" + field(0, 4) + field(0, 4) + field(54 + 8, 4) + field(40, 4) + field(width, 4) + field(height, 4) +
         field(1, 2) + field(bits, 2) + field(compression, 4) + std::string(12, '\0') + field(2, 4) + field(0, 4) +
         std::string("\0\0\xFF\0\xFF\0\0\0", 8) + packets;
}

/// A Targa header of `kind` (2 raw colours, 10 their run-length packets), without palette; `descriptor` places its
/// origin (0x10 on the right, 0x20 at the top).
std::string tga_header(int kind, int width, int height, int bits, int descriptor = 0) {
  return std::string("\0\0", 2) + char(kind) + std::string(9, '\0') + field(width, 2) + field(height, 2) + char(bits) +
         char(descriptor);
}

/// A Photoshop RGB header of `channels` of 8 bits, with empty sections; `compression` 0 raw, 1 run-length.
std::string psd_header(int channels, int width, int height, int compression) {
  return "8BPS" + field(1, 2, true) + std::string(6, '\0') + field(channels, 2, true) + field(height, 4, true) +
         field(width, 4, true) + field(8, 2, true) + field(3, 2, true) + std::string(12, '\0') +
         field(compression, 2, true);
}

class Codecs : public testing::Test {
 protected:
  std::string saved(Image image, const char* type, const char* options = nullptr) {
    return stb_.save_image_to_file(&image, path_.c_str(), type, options) ? test::read_file(path_) : "refused";
  }

  ImageCodecStb stb_;
  ImageCodecTinyEXR exr_;
  const test::TempDir dir_;
  const std::string path_ = dir_.path("image");
  Image loaded_;
};

TEST_F(Codecs, LosslessRoundTripsAreExact) {
  for (const char* type : {"png", "bmp", "tga"}) {
    for (const PIXEL_FORMAT format : {PIXEL_FORMAT_R_U8, PIXEL_FORMAT_RGB_U8, PIXEL_FORMAT_RGBA_U8}) {
      saved(make_pattern(format), type);
      ASSERT_TRUE(stb_.load_image_from_file(&loaded_, path_.c_str(), true, format));
      EXPECT_TRUE(bytes_of(loaded_) == bytes_of(make_pattern(format))) << type << ' ' << format;
    }
  }
}

TEST_F(Codecs, TheRequestedFormatChoosesTheChannels) {
  saved(make_pattern(PIXEL_FORMAT_RGBA_U8), "png");
  for (const auto& [wanted, got] : {std::pair{0, 1}, {2, 1}, {4, 1}, {9, 1}, {6, 6}, {7, 7}, {12, 12}}) {
    ASSERT_TRUE(stb_.load_image_from_file(&loaded_, path_.c_str(), false, static_cast<PIXEL_FORMAT>(wanted)));
    EXPECT_EQ(loaded_.get_pixel_format(), got) << wanted;
  }
}

TEST_F(Codecs, TypeAndQualityAreReadExactly) {
  Image image = make_pattern(PIXEL_FORMAT_RGB_U8);
  const std::string usual = saved(image, "jpg", "quality_90");
  EXPECT_TRUE(usual.starts_with("\xFF\xD8"));
  EXPECT_TRUE(saved(image, nullptr) == usual && saved(image, "", "quality_75") == usual);
  EXPECT_LT(saved(image, "jpg", "quality_10").size(), usual.size());
  EXPECT_EQ(saved(image, "PNG"), "refused");
  EXPECT_FALSE(stb_.save_image_to_file(&image, "/dev/full", "png", nullptr));
}

TEST_F(Codecs, FloatsAreWrittenAsBytesInTheTypeAskedFor) {
  Image image;
  image.create(1, 1, 1, PIXEL_FORMAT_RGBA_F32);
  image.fill_color_rgba_f32(1.2f, 0.5f, -1, 0.25f);
  EXPECT_TRUE(saved(image, "png").starts_with("\x89PNG"));
  ASSERT_TRUE(stb_.load_image_from_file(&loaded_, path_.c_str(), false, PIXEL_FORMAT_RGBA_U8));
  EXPECT_EQ(bytes_of(loaded_), (Bytes{255, 127, 0, 63}));
  EXPECT_EQ(saved(image, "gif"), "refused");
}

TEST_F(Codecs, HdrAndOpenExrFilesOfAnotherProgramLoad) {
  ASSERT_TRUE(stb_.load_hdr_image_from_file(&loaded_, test::source_path("tests/core/assets/data/two_rows.hdr").c_str(),
                                            false, PIXEL_FORMAT_RGB_U8));
  expect_fixture_pixels(loaded_);
  const std::string exr = test::source_path("tests/core/assets/data/two_rows.exr");
  ASSERT_TRUE(ImageCodecTinyEXR().load_image_from_file(&loaded_, exr.c_str(), false, PIXEL_FORMAT_RGB_U8));
  EXPECT_EQ(loaded_.get_pixel_format(), PIXEL_FORMAT_RGBA_F32);
  expect_fixture_pixels(loaded_);
  const Bytes file = to_bytes(as_bytes(test::read_file(exr)));
  loaded_ = Image();
  ASSERT_TRUE(ImageCodecTinyEXR().load_image_from_memory(&loaded_, file.data(), file.size(), false, PIXEL_FORMAT_R_U8));
  EXPECT_EQ(loaded_.get_pixel_format(), PIXEL_FORMAT_RGBA_F32);
  expect_fixture_pixels(loaded_);
  // Its HDR loaders load nothing, and say which loaders do.
  set_image_refusal("");
  EXPECT_FALSE(ImageCodecTinyEXR().load_hdr_image_from_file(&loaded_, exr.c_str(), false, PIXEL_FORMAT_RGBA_F32));
  EXPECT_TRUE(image_refusal().starts_with("the codec \"tinyexr\" has no HDR loader")) << image_refusal();
  set_image_refusal("");
  EXPECT_FALSE(
      ImageCodecTinyEXR().load_hdr_image_from_memory(&loaded_, file.data(), file.size(), false, PIXEL_FORMAT_RGBA_F32));
  EXPECT_TRUE(image_refusal().starts_with("the codec \"tinyexr\" has no HDR loader")) << image_refusal();
}

TEST_F(Codecs, ABadFileLeavesTheImageAsItWas) {
  const test::LogCapture log;
  loaded_ = make_pattern(PIXEL_FORMAT_RGB_U8);
  const std::string cut_png = dir_.write("cut.png", saved(loaded_, "png").substr(0, 60));
  const std::string cut_exr =
      dir_.write("cut.exr", test::read_file(test::source_path("tests/core/assets/data/two_rows.exr")).substr(0, 200));
  EXPECT_FALSE(stb_.load_image_from_file(&loaded_, cut_png.c_str(), false, PIXEL_FORMAT_RGBA_U8));
  set_image_refusal("");
  EXPECT_FALSE(ImageCodecTinyEXR().load_image_from_file(&loaded_, cut_exr.c_str(), false, PIXEL_FORMAT_RGBA_U8));
  EXPECT_TRUE(image_refusal().starts_with("it is damaged: ")) << image_refusal();
  EXPECT_TRUE(bytes_of(loaded_) == bytes_of(make_pattern(PIXEL_FORMAT_RGB_U8)));
  // Bytes of another kind are left to the codec that reads them, which gives the reason.
  set_image_refusal("");
  EXPECT_FALSE(ImageCodecTinyEXR().load_image_from_file(&loaded_, cut_png.c_str(), false, PIXEL_FORMAT_RGBA_U8));
  EXPECT_EQ(image_refusal(), "");
  EXPECT_EQ(log.text(), "") << "the reason is the texture manager's to log";
}

// The image is made from the header before its chunks are decoded: a few kilobytes that claim gigabytes of pixels are
// refused first. Its bytes in memory are held as a file is.
TEST_F(Codecs, OpenExrFilesAreHeldToWhatTheirChunksCanGive) {
  std::string wide =
      test::read_file(test::source_path("tests/fuzz/inputs/image/exr_naming_one_chunk_for_every_row.exr"));
  // 32768 x 16384 pixels of three halves, 3 GB, would need more than 800 kB at deflate's most.
  const std::size_t max_x = wide.find("dataWindow") + sizeof("dataWindow") + sizeof("box2i") + 12;
  ASSERT_EQ(wide.substr(max_x, 8), std::string("\xff\x1f\0\0\xff\x1f\0\0", 8));
  wide[max_x + 1] = '\x7f';
  wide[max_x + 5] = '\x3f';
  wide.resize(800'000);
  const struct {
    std::string path;
    const char* refusal;
  } cases[] = {
      {test::source_path("tests/fuzz/inputs/image/exr_naming_one_chunk_for_every_row.exr"),
       "it claims 8192 x 8192 pixels, more than its 5203 bytes can hold"},
      {test::source_path("tests/fuzz/inputs/image/raw_exr_naming_one_row_for_every_row.exr"),
       "it claims 1024 x 1024 pixels, more than its 14657 bytes can hold"},
      {dir_.write("wide.exr", wide), "it claims 32768 x 16384 pixels, more than its 800000 bytes can hold"},
  };
  for (const auto& [path, refusal] : cases) {
    set_image_refusal("");
    EXPECT_FALSE(ImageCodecTinyEXR().load_image_from_file(&loaded_, path.c_str(), false, PIXEL_FORMAT_RGBA_F32));
    EXPECT_EQ(image_refusal(), refusal) << path;
    const Bytes file = to_bytes(as_bytes(test::read_file(path)));
    set_image_refusal("");
    EXPECT_FALSE(
        ImageCodecTinyEXR().load_image_from_memory(&loaded_, file.data(), file.size(), false, PIXEL_FORMAT_RGBA_F32));
    EXPECT_EQ(image_refusal(), refusal) << path << ", from memory";
  }
}

/// An OpenEXR attribute.
std::string exr_attribute(const std::string& name, const std::string& type, const std::string& value) {
  return name + '\0' + type + '\0' + field(value.size(), 4) + value;
}

/// A tiled OpenEXR file of one level and three uncompressed HALF channels, all of its tiles of `tile` x `tile` pixels
/// named in its offset table and given, each pixel's samples `sample`.
std::string tiled_exr(int width, int height, std::uint32_t tile, std::uint16_t sample) {
  std::string channels;
  for (const char* name : {"B", "G", "R"})
    channels += std::string(name) + '\0' + field(1, 4) + field(0, 4) + field(1, 4) + field(1, 4);
  const std::string window = field(0, 4) + field(0, 4) + field(width - 1, 4) + field(height - 1, 4);
  const std::string header =
      std::string("\x76\x2f\x31\x01", 4) + field(2 | 0x200, 4) + exr_attribute("channels", "chlist", channels + '\0') +
      exr_attribute("compression", "compression", std::string(1, '\0')) + exr_attribute("dataWindow", "box2i", window) +
      exr_attribute("displayWindow", "box2i", window) + exr_attribute("lineOrder", "lineOrder", std::string(1, '\0')) +
      exr_attribute("pixelAspectRatio", "float", field(0x3f800000, 4)) +
      exr_attribute("screenWindowCenter", "v2f", field(0, 8)) +
      exr_attribute("screenWindowWidth", "float", field(0x3f800000, 4)) +
      exr_attribute("tiles", "tiledesc", field(tile, 4) + field(tile, 4) + '\0') + '\0';
  const std::int64_t across = (width + tile - 1) / tile, down = (height + tile - 1) / tile;
  std::string offsets, chunks;
  const std::size_t first = header.size() + 8 * across * down;
  for (std::int64_t y = 0; y < down; ++y) {
    for (std::int64_t x = 0; x < across; ++x) {
      offsets += field(first + chunks.size(), 8);
      const std::int64_t tile_width = std::min<std::int64_t>(tile, width - x * tile);
      const std::int64_t tile_height = std::min<std::int64_t>(tile, height - y * tile);
      const std::string data = repeated(field(sample, 2), int(tile_width * tile_height * 3));
      chunks += field(x, 4) + field(y, 4) + field(0, 4) + field(0, 4) + field(data.size(), 4) + data;
    }
  }
  return header + offsets + chunks;
}

// A tile that reaches far past its image is allocated whole by the library, and every tile takes an entry of the
// offset table: both are held to the image and the file before the library decodes. Tiles of the usual sizes, past a
// small image too, load with the library's pixels.
TEST_F(Codecs, OpenExrTilesAreHeldToTheirImage) {
  const struct {
    std::string file;
    const char* refusal;
  } cases[] = {
      {tiled_exr(64, 64, 1 << 20, 0x3c00),
       "its tiles of 1048576 x 1048576 pixels reach past its image of 64 x 64 and past 1024 pixels"},
      {tiled_exr(64, 64, 2000, 0x3c00),
       "its tiles of 2000 x 2000 pixels reach past its image of 64 x 64 and past 1024 pixels"},
      {tiled_exr(64, 64, 1, 0x3c00).substr(0, 20'000), "it claims 4096 chunks, more than its 20000 bytes can hold"},
      {tiled_exr(64, 64, 16, 0x3c00), ""},
      {tiled_exr(37, 11, 64, 0x3800), ""},
      {tiled_exr(64, 64, 1024, 0x3c00), ""},
  };
  for (const auto& [file, refusal] : cases) {
    set_image_refusal("");
    const bool loaded =
        exr_.load_image_from_memory(&loaded_, as_bytes(file).data(), file.size(), false, PIXEL_FORMAT_RGBA_F32);
    EXPECT_EQ(image_refusal(), refusal);
    EXPECT_EQ(loaded, !*refusal) << refusal;
    if (!loaded) continue;
    vec4 last;
    ASSERT_TRUE(loaded_.get_pixel_2d(loaded_.get_width() - 1, loaded_.get_height() - 1, last.ptr()));
    EXPECT_EQ(last.x, file.ends_with(std::string("\0\x38", 2)) ? 0.5f : 1.0f);
  }
}

// The files of tests/core/assets/data/formats were written by ImageMagick, one for each kind of file that the codec
// reads. stb_image decoded them all before PNG, JPEG and GIF went to their own libraries and Portable Maps were
// read here: each still gives its numbers in every format, those of JPEG within what two decoders' rounding may part by
// (a byte or two).
TEST_F(Codecs, OrdinaryFilesGiveThePixelsThatStbImageGives) {
  const std::pair<PIXEL_FORMAT, int> formats[] = {
      {PIXEL_FORMAT_R_U8, 1},  {PIXEL_FORMAT_RG_U8, 2},   {PIXEL_FORMAT_RGB_U8, 3},  {PIXEL_FORMAT_RGBA_U8, 4},
      {PIXEL_FORMAT_R_F32, 1}, {PIXEL_FORMAT_RGB_F32, 3}, {PIXEL_FORMAT_RGBA_F32, 4}};
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(test::source_path("tests/core/assets/data/formats"))) {
    const std::string path = entry.path();
    const Bytes file = utils::file_content_read(path).value();
    const bool is_jpeg = path.ends_with(".jpg");
    ++files;
    for (const auto& [format, channels] : formats) {
      const bool is_float = pixel_layout(format).is_float;
      int width = 0, height = 0, file_channels = 0;
      void* expected =
          is_float ? static_cast<void*>(stbi_loadf_from_memory(file.data(), int(file.size()), &width, &height,
                                                               &file_channels, channels))
                   : stbi_load_from_memory(file.data(), int(file.size()), &width, &height, &file_channels, channels);
      ASSERT_TRUE(expected) << path;
      ASSERT_TRUE(stb_.load_image_from_file(&loaded_, path.c_str(), false, format)) << path << ' ' << format;
      ASSERT_EQ(std::pair(loaded_.get_width(), loaded_.get_height()),
                std::pair(std::size_t(width), std::size_t(height)));
      ASSERT_EQ(loaded_.get_pixel_format(), format);
      const std::size_t count = std::size_t(width) * height * channels;
      float largest = 0;
      for (std::size_t i = 0; i < count; ++i) {
        const float difference = is_float ? loaded_.get_f32_ptr()[i] - static_cast<float*>(expected)[i]
                                          : (loaded_.get_u8_ptr()[i] - static_cast<stbi_uc*>(expected)[i]) / 255.0f;
        largest = std::max(largest, std::abs(difference));
      }
      // A step of a byte grows up to twice over near black when it goes through the gamma to floats; and stb_image
      // makes grey of CMYK its own way.
      const int allowed = !is_jpeg ? 0 : channels < 3 && path.ends_with("cmyk.jpg") ? 9 : is_float ? 5 : 2;
      EXPECT_LE(largest, allowed / 255.0f) << path << ' ' << format;
      stbi_image_free(expected);
    }
  }
  EXPECT_EQ(files, 20);
}

// A bound on the sides, as the texture manager sets one, is held from the header of every kind of file, before the
// file is walked or decoded; without it, the same files load.
TEST_F(Codecs, AnImagePastTheBoundOnItsSidesIsRefusedFromItsHeader) {
  std::vector<std::string> paths = {test::source_path("tests/core/assets/data/two_rows.exr")};
  for (const auto& entry : std::filesystem::directory_iterator(test::source_path("tests/core/assets/data/formats")))
    paths.push_back(entry.path());
  for (const std::string& path : paths) {
    ImageCodec& codec = path.ends_with(".exr") ? static_cast<ImageCodec&>(exr_) : stb_;
    ASSERT_TRUE(codec.load_image_from_file(&loaded_, path.c_str(), false, PIXEL_FORMAT_RGBA_U8)) << path;
    const std::size_t width = loaded_.get_width(), height = loaded_.get_height();
    const std::size_t shorter = std::min(width, height), longer = std::max(width, height);
    {
      const ImageSideBound fits(longer, "the limit");
      EXPECT_TRUE(codec.load_image_from_file(&loaded_, path.c_str(), false, PIXEL_FORMAT_RGBA_U8)) << path;
    }
    const ImageSideBound bound(shorter == longer ? longer - 1 : shorter, "MAX_SIDE");
    set_image_refusal("");
    EXPECT_FALSE(codec.load_image_from_file(&loaded_, path.c_str(), false, PIXEL_FORMAT_RGBA_U8)) << path;
    EXPECT_EQ(image_refusal(),
              utils::format("it is %zu x %zu pixels, beyond the renderer's largest texture (MAX_SIDE %zu)", width,
                            height, shorter == longer ? longer - 1 : shorter))
        << path;
  }
  // Before anything else is known of it: the pixels of this one would be walked first.
  const std::string radiance = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 8 +X 40000\n";
  const ImageSideBound bound(16384, "MAX_SIDE");
  set_image_refusal("");
  EXPECT_FALSE(
      stb_.load_image_from_memory(&loaded_, as_bytes(radiance).data(), radiance.size(), false, PIXEL_FORMAT_RGB_F32));
  EXPECT_EQ(image_refusal(), "it is 40000 x 8 pixels, beyond the renderer's largest texture (MAX_SIDE 16384)");
}

/// The markers of a progressive grey JPEG of `width` x `height` with `scans` scans of DC data, a byte of coded data
/// each; `padding` bytes of comments before its frame make it long enough to hold its size.
std::string jpeg_of_scans(int width, int height, int scans, std::size_t padding) {
  std::string file = "\xFF\xD8";
  for (std::size_t left = padding; left > 0; left -= std::min<std::size_t>(left, 60'000)) {
    const std::size_t size = std::min<std::size_t>(left, 60'000);
    file += "\xFF\xFE" + field(size + 2, 2, true) + std::string(size, 'c');
  }
  file += "\xFF\xC2" + field(11, 2, true) + '\x08' + field(height, 2, true) + field(width, 2, true) +
          std::string("\x01\x01\x11\x00", 4);
  for (int scan = 0; scan < scans; ++scan)
    file += "\xFF\xDA" + field(8, 2, true) + std::string("\x01\x01\0\0\0\0\x55", 7);
  return file + "\xFF\xD9";
}

// The work of a progressive JPEG's scans is known from its markers before the first is decoded: too many scans, or
// scans that pass over too many blocks in all, are refused then. Honest progressive files load (see the formats).
TEST_F(Codecs, AJpegsScansAreCountedBeforeTheyAreDecoded) {
  const struct {
    std::string file;
    const char* refusal;
  } cases[] = {
      {jpeg_of_scans(64, 64, 501, 0), "more than 500 scans"},
      {jpeg_of_scans(16384, 16384, 100, 600'000), "its 100 scans pass over 419430400 blocks, more than 402653184"},
  };
  for (const auto& [file, refusal] : cases) {
    set_image_refusal("");
    EXPECT_FALSE(stb_.load_image_from_memory(&loaded_, as_bytes(file).data(), file.size(), false, PIXEL_FORMAT_R_U8));
    EXPECT_EQ(image_refusal(), refusal);
  }
}

/// A PNG chunk, with its checksum.
std::string png_chunk(const std::string& kind, const std::string& data) {
  const std::string body = kind + data;
  return field(data.size(), 4, true) + body +
         field(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()), 4, true);
}

/// A 16 x 16 grey PNG whose image data inflates on past its rows to `extra` more bytes of zeros; `ends` gives its
/// stream and the file their ends.
std::string png_running_on(std::size_t extra, bool ends) {
  std::string rows;
  for (int y = 0; y < 16; ++y) {
    rows += '\0';
    for (int x = 0; x < 16; ++x) rows += char(y * 16 + x);
  }
  z_stream stream{};
  deflateInit(&stream, 9);
  std::string data(extra / 512 + 4096, '\0');
  stream.next_out = reinterpret_cast<Bytef*>(data.data());
  stream.avail_out = data.size();
  const auto put = [&](const char* bytes, std::size_t size, int flush) {
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
    stream.avail_in = size;
    deflate(&stream, flush);
  };
  put(rows.data(), rows.size(), Z_NO_FLUSH);
  const std::string zeros(1 << 20, '\0');
  for (std::size_t left = extra; left > 0; left -= std::min(left, zeros.size()))
    put(zeros.data(), std::min(left, zeros.size()), Z_NO_FLUSH);
  put(nullptr, 0, ends ? Z_FINISH : Z_SYNC_FLUSH);
  data.resize(stream.total_out);
  deflateEnd(&stream);
  const std::string header = field(16, 4, true) + field(16, 4, true) + std::string("\x08\0\0\0\0", 5);
  return "\x89PNG\r\n\x1a\n" + png_chunk("IHDR", header) + png_chunk("IDAT", data) +
         (ends ? png_chunk("IEND", "") : "");
}

// What a PNG's image data gives past its rows is not inflated: its rows load, and whatever follows them is not read,
// not even to its end.
TEST_F(Codecs, APngIsReadNoFurtherThanItsRows) {
  for (const bool ends : {true, false}) {
    const std::string file = png_running_on(std::size_t{64} << 20, ends);
    ASSERT_TRUE(stb_.load_image_from_memory(&loaded_, as_bytes(file).data(), file.size(), false, PIXEL_FORMAT_R_U8))
        << image_refusal();
    ASSERT_EQ(std::pair(loaded_.get_width(), loaded_.get_height()), std::pair(16ul, 16ul));
    for (int i = 0; i < 256; ++i) ASSERT_EQ(loaded_.get_u8_ptr()[i], i) << ends;
  }
}

/// A Radiance file of `width` x `height` pixels of one colour, in run-length scanlines.
std::string radiance_file(int width, int height) {
  std::string row = "\2\2" + field(width, 2, true);
  for (const char sample : {'\x80', '\x40', '\x20', '\x81'}) {
    for (int left = width; left > 0; left -= 127) row += {char(128 + std::min(left, 127)), sample};
  }
  return utils::format("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y %d +X %d\n", height, width) + repeated(row, height);
}

// A Radiance file is decoded as the library's RGB floats and turned into the format asked for, so that pixels beyond
// 2 GB as RGBA floats load. Under an address-space limit that cannot hold the decode and the image, the reason says
// what they need, before they are decoded.
TEST_F(Codecs, PixelsAreHeldToTheMemoryLeft) {
  const std::string file = radiance_file(16384, 1024);
  ASSERT_TRUE(
      stb_.load_hdr_image_from_memory(&loaded_, as_bytes(file).data(), file.size(), false, PIXEL_FORMAT_RGBA_F32))
      << image_refusal();
  vec4 last;
  ASSERT_TRUE(loaded_.get_pixel_2d(16383, 1023, last.ptr()));
  EXPECT_EQ(last, vec4(1, 0.5f, 0.25f, 1));
  loaded_ = Image();

  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
  const std::uint64_t used = std::stoull(test::read_file("/proc/self/statm")) * sysconf(_SC_PAGESIZE);
  rlimit low = before;
  low.rlim_cur = used + (100 << 20);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &low), 0);
  set_image_refusal("");
  const bool loaded =
      stb_.load_hdr_image_from_memory(&loaded_, as_bytes(file).data(), file.size(), false, PIXEL_FORMAT_RGBA_F32);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(
      image_refusal().starts_with("its 16384 x 1024 pixels need 448 MB of memory, and the address-space limit "
                                  "leaves "))
      << image_refusal();

  // A grey PNG asked for as RGBA floats needs its rows and 16 bytes a pixel twice over: its channels, then the image.
  const std::string rows(4097 * 4096, '\0');
  uLongf packed_size = compressBound(rows.size());
  std::string packed(packed_size, '\0');
  ASSERT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(rows.data()),
                     rows.size()),
            Z_OK);
  packed.resize(packed_size);
  const std::string header = field(4096, 4, true) + field(4096, 4, true) + std::string("\x08\0\0\0\0", 5);
  const std::string png =
      "\x89PNG\r\n\x1a\n" + png_chunk("IHDR", header) + png_chunk("IDAT", packed) + png_chunk("IEND", "");
  low.rlim_cur = used + (300 << 20);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &low), 0);
  set_image_refusal("");
  const bool png_loaded =
      stb_.load_image_from_memory(&loaded_, as_bytes(png).data(), png.size(), false, PIXEL_FORMAT_RGBA_F32);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
  EXPECT_FALSE(png_loaded);
  EXPECT_TRUE(image_refusal().starts_with("its 4096 x 4096 pixels need 528 MB of memory, and the address-space limit "))
      << image_refusal();
}

// A GIF's first picture, one pixel red and one of its transparent colour, lies beside a background of its canvas:
// the background has its own colours in their order, opaque, and the transparent pixel is clear. With fewer
// channels, colours are weighed into grey as stb_image weighs them: (77 r + 150 g + 29 b) / 256.
TEST_F(Codecs, AGifPictureLiesOnItsCanvas) {
  const std::string gif = std::string("GIF89a\3\0\1\0\x81\2\0", 13) +
                          std::string("\0\0\0\xFF\0\0\x0A\x14\xC8\0\xFF\0", 12) +  // four colours
                          std::string("\x21\xF9\4\1\0\0\3\0", 8) +                 // the fourth is transparent
                          std::string("\x2C\1\0\0\0\2\0\1\0\0", 10) +              // 2 x 1 pixels at x 1
                          std::string("\2\2\xCC\x0A\0\x3B", 6);  // codes: clear, 1, 3, end (3 bits each)
  const std::pair<PIXEL_FORMAT, Bytes> cases[] = {
      {PIXEL_FORMAT_RGBA_U8, {10, 20, 200, 255, 255, 0, 0, 255, 0, 0, 0, 0}},
      {PIXEL_FORMAT_RGB_U8, {10, 20, 200, 255, 0, 0, 0, 0, 0}},
      {PIXEL_FORMAT_RG_U8, {37, 255, 76, 255, 0, 0}},
      {PIXEL_FORMAT_R_U8, {37, 76, 0}},
  };
  for (const auto& [format, pixels] : cases) {
    ASSERT_TRUE(stb_.load_image_from_memory(&loaded_, as_bytes(gif).data(), gif.size(), false, format))
        << image_refusal();
    ASSERT_EQ(std::pair(loaded_.get_width(), loaded_.get_height()), std::pair(3ul, 1ul));
    EXPECT_TRUE(bytes_of(loaded_) == pixels) << format;
  }
}

// No pixel comes from beyond a file's end: each ordinary file cut anywhere is refused, or gives the whole file's
// pixels where the cut took none of them (a GIF's trailer, a bitmap's last padding).
TEST_F(Codecs, AFileCutAnywhereIsRefusedOrGivesAllItsPixels) {
  for (const auto& entry : std::filesystem::directory_iterator(test::source_path("tests/core/assets/data/formats"))) {
    const std::string path = entry.path();
    const Bytes file = utils::file_content_read(path).value();
    for (const PIXEL_FORMAT format : {PIXEL_FORMAT_RGBA_U8, PIXEL_FORMAT_RGBA_F32}) {
      Image whole;
      ASSERT_TRUE(stb_.load_image_from_memory(&whole, file.data(), file.size(), false, format)) << path;
      for (std::size_t size = 1; size < file.size(); ++size) {
        Image cut;
        if (!stb_.load_image_from_memory(&cut, file.data(), size, false, format)) continue;
        if (bytes_of(cut) == bytes_of(whole)) continue;
        ADD_FAILURE() << path << " cut to " << size << " bytes, format " << format;
        break;
      }
    }
  }
}

// Files that made stb_image read past its buffers, end the process or read for ever, or that ask for far more memory
// than their length can fill.
TEST_F(Codecs, FilesThatHarmStbImageAreRefusedWithTheirReason) {
  using namespace std::string_literals;
  const std::string pic =
      std::string("\x53\x80\xF6\x34") + std::string(84, '\0') + "PICT" + std::string("\0\4\0\4\1", 5);
  const std::string radiance = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 8 +X 64\n";
  std::string sound_pgm = "P5\n64 48\n65535\n";
  for (int i = 0; i < 64 * 48; ++i) sound_pgm += {char(i / 64), char(i % 64)};
  const struct {
    const char* name;
    std::string file;
    const char* refusal;
  } cases[] = {
      {"a PIC file that ends in its packets", pic, "stb_image refuses it: bad file"},
      {"a PIC file with a packet of a bad kind",
       pic.substr(0, 96) + std::string("\0\0\0\0\0\0\0\0\0\x08\x07\xF0", 12) + "xxxx",
       "stb_image refuses it: bad format"},
      {"a PIC file of far more pixels than its packets hold",
       pic.substr(0, 92) + std::string("\xC8\x21\x21\x21", 4) + std::string(16, '!'),
       "it claims 51233 x 8481 pixels, more than its 112 bytes can hold"},
      {"a 16-bit PGM without pixels", "P5\n2000 2000\n65535\n", "the file ends before its pixels do"},
      {"a 16-bit PGM cut short", sound_pgm.substr(0, 2000), "the file ends before its pixels do"},
      {"a PPM of 8 bits a sample cut short", "P6\n4 4\n255\nabc", "the file ends before its pixels do"},
      {"a PGM of more than 16 bits", "P5\n1 1\n65536\n\0\0\0", "its maximum value is above 65535"},
      {"a PGM of no pixels", "P5\n0 10\n255\n", "its size is 0"},
      {"a P4 bitmap cut short", "P4\n16 16\n" + std::string(31, '\xAA'), "the file ends before its pixels do"},
      {"a run of no pixels at the end of an HDR file", radiance + std::string("\2\2\0\x40\0", 5),
       "a run-length scanline ends with the file"},
      {"an HDR file cut in a scanline", radiance + std::string("\2\2\0\x40\x85\1", 6),
       "a run-length scanline ends with the file"},
      {"flat HDR pixels cut short", radiance + "\x80\x80\x80\x81", "the file ends before its pixels do"},
      {"an HDR file of a huge size", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 30000 +X 30000\n",
       "its size is too large for stb_image, which counts its floats' bytes in 32 bits"},
      // Raw pixels take their bytes each: 1000 x 1000 of 24 bits need 3 MB, whatever the file.
      {"a BMP of more raw pixels than its bytes", bmp_header(1000, 1000, 24, 54) + std::string(5000, 'x'),
       "the file ends before its pixels do"},
      {"a BMP whose last row lacks a pixel", bmp_header(3, 2, 24, 54) + std::string(12 + 6, 'x'),
       "the file ends before its pixels do"},
      {"a raw TGA cut short", (tga_header(2, 64, 64, 24) + std::string(64 * 64 * 3, 'x')).substr(0, 4700),
       "the file ends before its pixels do"},
      {"a PSD of more raw samples than its bytes", psd_header(3, 1000, 1000, 0) + std::string(5000, 'x'),
       "the file ends before its pixels do"},
      {"a PSD without channels", psd_header(0, 10000, 10000, 0), "it has no channels"},
      {"run-length TGA packets of more pixels than the file", tga_header(10, 1000, 1000, 24) + std::string(4000, 'x'),
       "it claims 1000 x 1000 pixels, more than its 4018 bytes can hold"},
      // Packets whose pixels the library would read past the end, as zeros.
      {"run-length TGA packets cut short",
       tga_header(10, 64, 64, 24) + std::string("\x7F", 1) + std::string(128 * 3, 'x') + "\x7F" + "xyz",
       "the file ends before its pixels do"},
      {"run-length PSD rows cut short",
       psd_header(3, 64, 64, 1) + std::string(64 * 3 * 2, '\0') + repeated("\x7F" + std::string(128, 'x'), 3),
       "the file ends before its pixels do"},
      // The library keeps its palette in a table that it does not clear.
      {"a BMP whose pixels name colours beyond its palette",
       bmp_header(4, 1, 8, 54 + 8) + std::string("\0\0\xFF\0\0\xFF\0\0", 8) + std::string("\1\2\1\0", 4),
       "a pixel names colour 2 of a palette of 2"},
      {"a BMP of 4 bits whose last pixel names a colour beyond its palette",
       bmp_header(3, 1, 4, 54 + 8) + std::string("\0\0\xFF\0\0\xFF\0\0", 8) + std::string("\x01\x50\0\0", 4),
       "a pixel names colour 5 of a palette of 2"},
      {"a BMP whose pixels begin inside its header", bmp_header(4, 1, 8, 50) + std::string("\1\1\1\1", 4),
       "its pixels begin where its palette should, with no room for one"},
      {"a BMP whose pixels begin right after its header", bmp_header(4, 1, 8, 54) + std::string("\1\1\1\1", 4),
       "its pixels begin where its palette should, with no room for one"},
      {"run-length BMP packets that end before the last row", rle_bmp(4, 3, 8, std::string("\x04\x01\0\0", 4)),
       "the file ends before its pixels do"},
      {"a run-length BMP of 4 bits that names a colour beyond its palette",
       rle_bmp(4, 1, 4, std::string("\x04\x15\0\x01", 4)), "a pixel names colour 5 of a palette of 2"},
      {"a run-length BMP whose raw pixels end with the file", rle_bmp(8, 1, 8, std::string("\0\x08\1\1\1", 5)),
       "the file ends before its pixels do"},
      {"a BMP of 8 bits in packets of 4", rle_bmp(8, 1, 8, std::string("\0\x01", 2), 2),
       "its run-length packets are of pixels of 8 bits"},
      // The library would refuse these only once it had made room for the whole image.
      {"a BMP of pixels of 5912 bits", bmp_header(2000, 264144, 5912, 54) + std::string(64, 'x'),
       "its pixels are of 5912 bits, which are not read"},
      {"an HDR scanline of another width", radiance + std::string("\2\2\0\x41", 4) + std::string(600, '\1'),
       "a run-length scanline is not as wide as the image"},
      {"an HDR run past its scanline", radiance + std::string("\2\2\0\x40\xC1\0", 6) + std::string(600, '\1'),
       "a run runs past the end of its scanline"},
      // The library's own JPEG decoder would take it, after the fill bytes.
      {"an OpenEXR file", test::read_file(test::source_path("tests/core/assets/data/two_rows.exr")),
       "it is an OpenEXR file, which the image codec \"tinyexr\" reads"},
      {"a JPEG marker after fill bytes",
       test::read_file(test::source_path("tests/core/assets/data/formats/grey.jpg")).insert(0, "\xFF"),
       "Not a JPEG file: starts with 0xff 0xff"},
  };
  for (const PIXEL_FORMAT format :
       {PIXEL_FORMAT_R_U8, PIXEL_FORMAT_RGB_U8, PIXEL_FORMAT_RGBA_U8, PIXEL_FORMAT_RGBA_F32}) {
    for (const auto& [name, file, refusal] : cases) {
      loaded_ = make_pattern(PIXEL_FORMAT_RGB_U8);
      set_image_refusal("");
      EXPECT_FALSE(stb_.load_image_from_memory(&loaded_, as_bytes(file).data(), file.size(), false, format)) << name;
      EXPECT_EQ(image_refusal(), refusal) << name;
      EXPECT_TRUE(bytes_of(loaded_) == bytes_of(make_pattern(PIXEL_FORMAT_RGB_U8))) << name;
    }
  }

  // A sound 16-bit file gives the high bytes of its samples, which are big-endian.
  for (const auto& [format, channels] :
       {std::pair{PIXEL_FORMAT_R_U8, 1}, {PIXEL_FORMAT_RGB_U8, 3}, {PIXEL_FORMAT_RGBA_U8, 4}}) {
    ASSERT_TRUE(stb_.load_image_from_memory(&loaded_, as_bytes(sound_pgm).data(), sound_pgm.size(), false, format));
    ASSERT_EQ(loaded_.get_size_in_bytes(), 64u * 48 * channels);
    for (int i = 0; i < 64 * 48; ++i) {
      ASSERT_EQ(loaded_.get_u8_ptr()[i * channels], i / 64) << i;
      if (channels == 4) {
        ASSERT_EQ(loaded_.get_u8_ptr()[i * 4 + 3], 255) << i;
      }
    }
  }
}

// The files of tests/core/assets/data/references are of kinds that stb_image does not read (arithmetic-coded JPEG,
// bitmaps of run-length packets, P4), each beside the pixels that its own decoder gives, as a PNG: djpeg's for the
// JPEG files (written by cjpeg), ImageMagick's for the others (written by it, or by hand where it writes none, with
// runs that skip pixels among them). Each loads to those pixels exactly.
TEST_F(Codecs, FilesThatStbImageDoesNotReadGiveThePixelsOfTheirOwnDecoders) {
  int files = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(test::source_path("tests/core/assets/data/references"))) {
    const std::string path = entry.path();
    const std::string reference = std::filesystem::path(path).replace_extension(".ref.png");
    if (path.ends_with(".ref.png") || !std::filesystem::exists(reference)) continue;
    ++files;
    for (const PIXEL_FORMAT format : {PIXEL_FORMAT_RGB_U8, PIXEL_FORMAT_RGBA_U8, PIXEL_FORMAT_RGBA_F32}) {
      Image expected;
      ASSERT_TRUE(stb_.load_image_from_file(&expected, reference.c_str(), false, format)) << reference;
      set_image_refusal("");
      ASSERT_TRUE(stb_.load_image_from_file(&loaded_, path.c_str(), false, format)) << path << image_refusal_suffix();
      ASSERT_EQ(std::pair(loaded_.get_width(), loaded_.get_height()),
                std::pair(expected.get_width(), expected.get_height()));
      EXPECT_TRUE(bytes_of(loaded_) == bytes_of(expected)) << path << ' ' << format;
    }
  }
  EXPECT_EQ(files, 6);
}

// Arithmetic coding can give a whole flat picture from a few bytes, so that only the decoder can tell whether the file
// holds its pixels: a flat 2048 x 2048 file of 208 bytes loads, and cut short, is refused when the decoder finds that
// out. A Huffman-coded file is still held to a bit a block from its header.
TEST_F(Codecs, AnArithmeticCodedJpegIsJudgedByItsDecoder) {
  const std::string flat = test::read_file(test::source_path("tests/core/assets/data/references/flat_grey_2048.jpg"));
  ASSERT_LT(flat.size(), 256u);
  ASSERT_TRUE(stb_.load_image_from_memory(&loaded_, as_bytes(flat).data(), flat.size(), false, PIXEL_FORMAT_RGB_U8))
      << image_refusal();
  ASSERT_EQ(loaded_.get_size_in_bytes(), 2048u * 2048 * 3);
  EXPECT_EQ(std::count(loaded_.get_u8_ptr(), loaded_.get_u8_ptr() + 2048 * 2048 * 3, 0x80), 2048 * 2048 * 3);

  const std::string progressive =
      test::read_file(test::source_path("tests/core/assets/data/references/arithmetic_progressive.jpg"));
  for (const std::string& cut : {flat.substr(0, flat.size() - 60), progressive.substr(0, progressive.size() - 100)}) {
    set_image_refusal("");
    EXPECT_FALSE(stb_.load_image_from_memory(&loaded_, as_bytes(cut).data(), cut.size(), false, PIXEL_FORMAT_RGB_U8));
    EXPECT_EQ(image_refusal(), "the file ends before its pixels do");
  }
  std::string huffman = jpeg_of_scans(2048, 2048, 1, 0);
  set_image_refusal("");
  EXPECT_FALSE(
      stb_.load_image_from_memory(&loaded_, as_bytes(huffman).data(), huffman.size(), false, PIXEL_FORMAT_RGB_U8));
  EXPECT_EQ(image_refusal(), "the image is larger than the file can hold");
}

// A Targa file's descriptor puts its first pixel on the left or the right of the bottom or the top row; the picture is
// the same in all four, raw or in run-length packets.
TEST_F(Codecs, ATargaFileIsDrawnFromTheCornerThatItsDescriptorNames) {
  // Three by two, as blue, green and red bytes: red, green, blue over white, grey, black.
  const std::string bgr("\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\xFF\xFF\xFF\x80\x80\x80\x00\x00\x00", 18);
  const auto pixel = [&](int x, int y) { return bgr.substr((y * 3 + x) * 3, 3); };
  std::string expected;
  for (int i = 0; i < 6; ++i) expected += {bgr[i * 3 + 2], bgr[i * 3 + 1], bgr[i * 3]};
  for (const int descriptor : {0x00, 0x10, 0x20, 0x30}) {
    for (const int kind : {2, 10}) {
      std::string file = tga_header(kind, 3, 2, 24, descriptor);
      for (int stored_row = 0; stored_row < 2; ++stored_row) {
        for (int stored = 0; stored < 3; ++stored) {
          const int y = descriptor & 0x20 ? stored_row : 1 - stored_row, x = descriptor & 0x10 ? 2 - stored : stored;
          file += (kind == 10 ? std::string(1, '\0') : "") + pixel(x, y);
        }
      }
      ASSERT_TRUE(stb_.load_image_from_memory(&loaded_, as_bytes(file).data(), file.size(), false, PIXEL_FORMAT_RGB_U8))
          << image_refusal();
      EXPECT_EQ(as_text(bytes_of(loaded_)), expected) << descriptor << ' ' << kind;
    }
  }
}

/// A PNG of `width` x `height` pixels of `depth` bits and colour type `type`, all zero, made of one row deflated on its
/// own and repeated, so that a large one is made at once.
std::string png_of_zero_rows(std::size_t width, std::size_t height, int depth, int type) {
  const int channels = type == 6 ? 4 : type == 2 ? 3 : type == 4 ? 2 : 1;
  const std::string row(1 + width * channels * depth / 8, '\0');
  z_stream stream{};
  deflateInit(&stream, 9);
  std::string packed_row(compressBound(row.size()) + 64, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
  stream.avail_in = row.size();
  stream.next_out = reinterpret_cast<Bytef*>(packed_row.data());
  stream.avail_out = packed_row.size();
  deflate(&stream, Z_FULL_FLUSH);
  packed_row.resize(stream.total_out);
  deflateEnd(&stream);
  // After its two bytes of header, the row's blocks stand alone; an empty final block and the checksum end the stream.
  std::string data = packed_row.substr(0, 2);
  const std::string blocks = packed_row.substr(2);
  data.reserve(2 + blocks.size() * height + 16);
  uLong checksum = adler32(0, nullptr, 0);
  for (std::size_t y = 0; y < height; ++y) {
    data += blocks;
    checksum = adler32(checksum, reinterpret_cast<const Bytef*>(row.data()), row.size());
  }
  data += std::string("\x03\x00", 2) + field(checksum, 4, true);
  const std::string header =
      field(width, 4, true) + field(height, 4, true) + char(depth) + char(type) + std::string(3, '\0');
  return "\x89PNG\r\n\x1a\n" + png_chunk("IHDR", header) + png_chunk("IDAT", data) + png_chunk("IEND", "");
}

// Within the largest texture, a picture is held to memory alone: a 16384 x 16384 PNG of 16-bit RGBA, 2 GB of samples,
// loads as bytes, from the high bytes of its samples, in the 1 GB that they take.
TEST_F(Codecs, ASixteenBitPngAsLargeAsTheLargestTextureLoads) {
  const std::string file = png_of_zero_rows(16384, 16384, 16, 6);
  const ImageSideBound bound(16384, "GL_MAX_TEXTURE_SIZE");
  ASSERT_TRUE(stb_.load_image_from_memory(&loaded_, as_bytes(file).data(), file.size(), false, PIXEL_FORMAT_RGBA_U8))
      << image_refusal();
  EXPECT_EQ(loaded_.get_size_in_bytes(), std::size_t{1} << 30);
}

}  // namespace
}  // namespace tvc
