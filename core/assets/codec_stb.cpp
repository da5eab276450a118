#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "core/assets/image_codecs.h"
#include "core/assets/image_files.h"
#include "core/image/image.h"
#include "core/image/image_codec.h"
#include "core/runtime/files.h"
#include "core/runtime/system.h"
#include "core/runtime/text.h"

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

/// The formats that stb_image is not given, or given with their own channels, told apart as it tells them.
enum class FileKind { kPng, kJpeg, kGif, kRunLengthBmp, kSoftimagePic, kPortableMap, kOpenExr, kRadiance, kOther };

FileKind kind_of(ByteView file) {
  if (is_png_file(file)) return FileKind::kPng;
  // The library skips any number of fill bytes before a JPEG's first marker; libjpeg refuses those files.
  if (is_jpeg_file(file) || (file.size() >= 2 && file[0] == 0xFF && file[1] == 0xFF)) return FileKind::kJpeg;
  if (is_gif_file(file)) return FileKind::kGif;
  if (is_run_length_bmp_file(file)) return FileKind::kRunLengthBmp;
  if (is_softimage_pic_file(file)) return FileKind::kSoftimagePic;
  if (file.size() >= 2 && file[0] == 'P' && file[1] >= '4' && file[1] <= '6') return FileKind::kPortableMap;
  if (is_openexr_file(file)) return FileKind::kOpenExr;
  if (is_radiance_file(file)) return FileKind::kRadiance;
  return FileKind::kOther;
}

/// A binary Portable Map (P4 black and white, P5 grey, P6 RGB), its header read as stb_image reads P5 and P6. The
/// samples are taken as they stand, without scaling by the maximum value; of 16 bits, the high byte (they are
/// big-endian). P4 packs eight pixels to a byte, the first in its high bit, each row from a byte of its own; a set bit
/// is black. Its memory is bound as read_png_file() binds it, with `target_size` bytes a pixel.
FilePixels read_portable_map(ByteView file, std::size_t target_size) {
  Cursor cursor{file, 2};
  const auto is_space = [](int c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  int c = cursor.next();
  const auto skip_space = [&] {
    for (;;) {
      while (!cursor.at_end() && is_space(c)) c = cursor.next();
      if (cursor.at_end() || c != '#') return;
      while (!cursor.at_end() && c != '\n' && c != '\r') c = cursor.next();
    }
  };
  // Past 2^32, any number is too large for a side or a maximum.
  const auto number = [&] {
    std::size_t value = 0;
    while (!cursor.at_end() && c >= '0' && c <= '9' && value <= UINT32_MAX) {
      value = value * 10 + (c - '0');
      c = cursor.next();
    }
    return value;
  };
  const bool is_bitmap = file[1] == '4';
  skip_space();
  const std::size_t width = number();
  skip_space();
  const std::size_t height = number();
  std::size_t maximum = 1;
  if (!is_bitmap) {
    skip_space();
    maximum = number();
  }
  const int channels = file[1] == '6' ? 3 : 1;
  const std::size_t sample_size = maximum > 255 ? 2 : 1;
  if (maximum > 65535) return refused_pixels("its maximum value is above 65535");
  if (width == 0 || height == 0) return refused_pixels("its size is 0");
  if (std::string fault = image_side_fault(width, height); !fault.empty()) return refused_pixels(std::move(fault));
  if (std::string fault = memory_fault(width, height, channels + 2 * target_size); !fault.empty())
    return refused_pixels(std::move(fault));
  const std::size_t count = width * height * channels;
  const std::size_t row_bytes = (width + 7) / 8;
  if (cursor.left() < (is_bitmap ? row_bytes * height : count * sample_size))
    return refused_pixels("the file ends before its pixels do");
  FilePixels read{.width = width, .height = height, .channels = channels, .bytes = Bytes(count)};
  if (is_bitmap) {
    for (std::size_t y = 0; y < height; ++y) {
      const std::uint8_t* row = file.data() + cursor.at + y * row_bytes;
      for (std::size_t x = 0; x < width; ++x) read.bytes[y * width + x] = (row[x / 8] >> (7 - x % 8) & 1) ? 0 : 255;
    }
    return read;
  }
  for (std::size_t i = 0; i < count; ++i) read.bytes[i] = file[cursor.at + i * sample_size];
  return read;
}

/// Hands a file to stb_image through its callbacks, so that a read past the file's end is seen: there the library
/// would take zeros, or leave a buffer of its own unfilled. Its first read fills its read-ahead buffer, whose later
/// refills may come short at the end of the file; every other read must be met in full.
class HeldReader {
 public:
  explicit HeldReader(ByteView file) : file_(file) {}

  stbi_io_callbacks callbacks() const { return {read_bytes, skip_bytes, is_at_end}; }
  bool ran_out() const { return ran_out_; }

 private:
  std::size_t left() const { return at_ < file_.size() ? file_.size() - at_ : 0; }

  static int read_bytes(void* user, char* data, int size) {
    auto& self = *static_cast<HeldReader*>(user);
    if (!self.read_ahead_) self.read_ahead_ = data;
    const std::size_t wanted = std::max(size, 0), given = std::min(wanted, self.left());
    if (given > 0) std::memcpy(data, self.file_.data() + self.at_, given);
    self.at_ += given;
    if (given < wanted && (given == 0 || data != self.read_ahead_)) self.ran_out_ = true;
    return static_cast<int>(given);
  }
  // The library skips forward only; a skip past the end is no fault until something is read there.
  static void skip_bytes(void* user, int count) { static_cast<HeldReader*>(user)->at_ += std::max(count, 0); }
  static int is_at_end(void* user) { return static_cast<HeldReader*>(user)->left() == 0; }

  ByteView file_;
  std::size_t at_ = 0;
  const char* read_ahead_ = nullptr;
  bool ran_out_ = false;
};

using StbPixels = std::unique_ptr<void, ReleaseWith<stbi_image_free>>;

/// stb_image counts a file's bytes in an int; the libraries and readers of the other formats take any size.
constexpr const char* kTooLargeForStb = "the file is larger than 2 GB, which stb_image counts in 32 bits";

/// stb_image's pixels of a file that it may read, with `channels` of bytes or floats; null when the library refuses the
/// file or when its pixels run past the file's end, with the reason in `refusal`.
StbPixels load_with_stb(ByteView file, int channels, bool is_float, int& width, int& height, std::string& refusal) {
  if (file.size() > INT_MAX) {
    refusal = kTooLargeForStb;
    return nullptr;
  }
  // The size is read from the header alone, before the file is walked or decoded.
  if (int file_channels = 0;
      stbi_info_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &file_channels) &&
      !(refusal = image_side_fault(width, height)).empty())
    return nullptr;
  if (refusal = stb_file_fault(file); !refusal.empty()) return nullptr;
  HeldReader reader(file);
  const stbi_io_callbacks callbacks = reader.callbacks();
  int file_channels = 0;
  StbPixels pixels(is_float ? static_cast<void*>(stbi_loadf_from_callbacks(&callbacks, &reader, &width, &height,
                                                                           &file_channels, channels))
                            : stbi_load_from_callbacks(&callbacks, &reader, &width, &height, &file_channels, channels));
  if (!pixels) refusal = std::string("stb_image refuses it: ") + stbi_failure_reason();
  if (pixels && reader.ran_out()) {
    refusal = "the file ends before its pixels do";
    pixels.reset();
  }
  return pixels;
}

/// Bytes to floats as stb_image turns them: colours through a gamma of 2.2, alpha (the last of an even count) as it is.
std::vector<float> to_floats(const Bytes& bytes, int channels) {
  static const auto linear = [] {
    std::array<float, 256> table;
    for (int i = 0; i < 256; ++i) table[i] = static_cast<float>(std::pow(double(i / 255.0f), double(2.2f)));
    return table;
  }();
  std::vector<float> floats(bytes.size());
  const int colours = channels % 2 == 0 ? channels - 1 : channels;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    floats[i] = int(i % channels) < colours ? linear[bytes[i]] : bytes[i] / 255.0f;
  }
  return floats;
}

/// Reverses the pixels of each row, of `pixel_size` bytes each.
void mirror_rows(void* pixels, std::size_t width, std::size_t height, std::size_t pixel_size) {
  auto* bytes = static_cast<std::uint8_t*>(pixels);
  const std::size_t row_size = width * pixel_size;
  for (std::size_t y = 0; y < height; ++y) {
    std::uint8_t* row = bytes + y * row_size;
    for (std::size_t left = 0, right = width - 1; left < right; ++left, --right)
      std::swap_ranges(row + left * pixel_size, row + (left + 1) * pixel_size, row + right * pixel_size);
  }
}

int keep(Image* image, std::size_t width, std::size_t height, PIXEL_FORMAT format, const void* pixels) {
  if (width == 0 || height == 0) return 0;
  if (!image->create(width, height, 1, format))
    return refuse_image(memory_shortage(width, height, pixel_layout(format).size()));
  return image->update_pixmap(format, pixels);
}

/// Decodes a file of a kind that draws its pixels where the image keeps them: the canvas is the largest thing that a
/// load makes.
template <typename Draw>
int draw(Image* image, PIXEL_FORMAT format, Draw draw_file) {
  Image drawn;
  const std::string refusal = draw_file([&](std::size_t width, std::size_t height) {
    return drawn.create(width, height, 1, format) ? static_cast<std::uint8_t*>(drawn.get_pixels()) : nullptr;
  });
  if (!refusal.empty()) return refuse_image(refusal);
  image->adopt_pixels(std::move(drawn));
  return 1;
}

/// A colour of a Radiance file's floats as a byte, as the library turns them: through a gamma of 1 / 2.2, rounded.
std::uint8_t radiance_colour_byte(float colour) {
  const auto to_byte = [](float value) {
    const float curved = static_cast<float>(std::pow(double(value), double(1 / 2.2f)));
    return static_cast<std::uint8_t>(std::clamp(curved * 255 + 0.5f, 0.0f, 255.0f));
  };
  // A shared exponent gives each colour eight significant bits at most, so that the float's top half names it.
  static const auto by_top_half = [&] {
    std::array<std::uint8_t, 1 << 16> table;
    for (std::uint32_t top = 0; top < table.size(); ++top) table[top] = to_byte(std::bit_cast<float>(top << 16));
    return table;
  }();
  const auto bits = std::bit_cast<std::uint32_t>(colour);
  return (bits & 0xFFFF) == 0 ? by_top_half[bits >> 16] : to_byte(colour);
}

/// Radiance files are decoded as RGB floats, the fewest that the library makes of them (a panorama of 16384 x 8192
/// stays within its int counts so), and turned into the format asked for here as the library turns its own: grey is
/// the mean of the colours, alpha is opaque, and bytes take the colours through a gamma.
int decode_radiance(Image* image, ByteView file, PIXEL_FORMAT format) {
  if (file.size() > INT_MAX) return refuse_image(kTooLargeForStb);
  const PixelLayout layout = pixel_layout(format);
  const bool is_kept = format == PIXEL_FORMAT_RGB_F32;
  int width = 0, height = 0, file_channels = 0;
  if (stbi_info_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &file_channels)) {
    const std::size_t pixel_size = 3 * sizeof(float) + layout.size();
    if (const std::string fault = memory_fault(width, height, pixel_size); !fault.empty()) return refuse_image(fault);
  }
  std::string refusal;
  const StbPixels pixels = load_with_stb(file, 3, true, width, height, refusal);
  if (!pixels) return refuse_image(refusal);
  const auto* rgb = static_cast<const float*>(pixels.get());
  if (is_kept) return keep(image, width, height, format, rgb);
  Image converted;
  if (!converted.create(width, height, 1, format)) return refuse_image(memory_shortage(width, height, layout.size()));
  const int channels = layout.channels, colours = channels % 2 == 0 ? channels - 1 : channels;
  auto* bytes = static_cast<std::uint8_t*>(converted.get_pixels());
  auto* floats = static_cast<float*>(converted.get_pixels());
  const std::size_t count = std::size_t(width) * height;
  for (std::size_t i = 0; i < count; ++i) {
    const float* in = rgb + i * 3;
    float pixel[4] = {in[0], in[1], in[2], 1};
    if (channels < 3) pixel[0] = (in[0] + in[1] + in[2]) / 3;
    if (channels % 2 == 0) pixel[channels - 1] = 1;
    for (int c = 0; c < channels; ++c) {
      if (layout.is_float)
        floats[i * channels + c] = pixel[c];
      else
        bytes[i * channels + c] = c < colours ? radiance_colour_byte(pixel[c]) : 255;
    }
  }
  image->adopt_pixels(std::move(converted));
  return 1;
}

/// stb_image is not made for files from strangers: it is given only what it is known to read safely. PNG, JPEG and GIF
/// go to their own libraries, and Portable Maps are read here (the library reads past the pixels of 16-bit ones, and
/// takes their low bytes, and reads no P4), and so are bitmaps of run-length packets, which it does not read. The
/// library draws the rows of a Targa file whose origin is on the right as if it were on the left, so those rows are
/// turned round after it. Every other file is measured first, and read through a reader that sees the library run
/// past its end. Softimage PIC files are decoded with their own four channels, as the library's channel conversion
/// fails on one that it refused.
int decode(Image* image, ByteView file, PIXEL_FORMAT format) {
  if (!image || file.empty()) return 0;
  const PixelLayout layout = pixel_layout(format);
  FilePixels read;
  switch (kind_of(file)) {
    case FileKind::kPng:
      read = read_png_file(file, layout.channels, layout.size());
      break;
    case FileKind::kJpeg:
      read = read_jpeg_file(file, layout.channels, layout.size());
      break;
    case FileKind::kGif:
      if (layout.is_float) {
        read = read_gif_file(file, layout.channels);
        break;
      }
      return draw(image, format, [&](const CanvasFor& canvas) { return draw_gif_file(file, layout.channels, canvas); });
    case FileKind::kRadiance:
      return decode_radiance(image, file, format);
    case FileKind::kSoftimagePic: {
      int width = 0, height = 0;
      const StbPixels pixels = load_with_stb(file, 4, false, width, height, read.refusal);
      if (!pixels) return refuse_image(read.refusal);
      const auto* first = static_cast<const std::uint8_t*>(pixels.get());
      read = {.width = std::size_t(width), .height = std::size_t(height), .channels = 4};
      read.bytes.assign(first, first + read.width * read.height * 4);
      break;
    }
    case FileKind::kRunLengthBmp:
      read = read_run_length_bmp_file(file, layout.size());
      break;
    case FileKind::kPortableMap:
      read = read_portable_map(file, layout.size());
      break;
    case FileKind::kOpenExr:
      return refuse_image("it is an OpenEXR file, which the image codec \"tinyexr\" reads");
    case FileKind::kOther: {
      // As stb_image has always decoded them: with the format's channels, and floats where they are asked for.
      int width = 0, height = 0;
      const StbPixels pixels = load_with_stb(file, layout.channels, layout.is_float, width, height, read.refusal);
      if (!pixels) return refuse_image(read.refusal);
      if (is_right_to_left_tga_file(file)) mirror_rows(pixels.get(), width, height, layout.size());
      return keep(image, width, height, format, pixels.get());
    }
  }
  if (!read.refusal.empty() || read.bytes.empty()) return refuse_image(read.refusal);
  const std::size_t width = read.width, height = read.height;
  const Bytes bytes = with_channels(std::move(read), layout.channels);
  if (!layout.is_float) return keep(image, width, height, format, bytes.data());
  return keep(image, width, height, format, to_floats(bytes, layout.channels).data());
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

std::string memory_fault(std::size_t width, std::size_t height, std::size_t pixel_size) {
  constexpr std::size_t kLargestSide = std::size_t{1} << 24;
  if (width > kLargestSide || height > kLargestSide) return "its size is too large";
  const std::uint64_t bytes = std::uint64_t{width} * height * pixel_size;
  const std::optional<std::uint64_t> left = utils::get_address_space_left();
  if (!left || bytes <= *left) return "";
  return utils::format("its %zu x %zu pixels need %s of memory, and the address-space limit leaves %s", width, height,
                       utils::in_megabytes(bytes).c_str(), utils::in_megabytes(*left).c_str());
}

std::string memory_shortage(std::size_t width, std::size_t height, std::size_t pixel_size) {
  return utils::format("its %zu x %zu pixels need %s of memory, which could not be had", width, height,
                       utils::in_megabytes(std::uint64_t{width} * height * pixel_size).c_str());
}

Bytes with_channels(FilePixels&& read, int channels) {
  if (read.channels == channels && read.sample_size == 1) return std::move(read.bytes);
  const std::size_t count = read.width * read.height;
  const int from = read.channels, size = read.sample_size;
  const unsigned opaque = size == 2 ? 0xFFFF : 0xFF;
  const auto sample = [&](std::size_t i) -> unsigned {
    return size == 2 ? read.bytes[i * 2] << 8 | read.bytes[i * 2 + 1] : read.bytes[i];
  };
  Bytes out(count * channels);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t in = i * from;
    const bool is_grey = from < 3;
    unsigned to[4];
    if (channels < 3) {
      to[0] = is_grey ? sample(in) : (sample(in) * 77 + sample(in + 1) * 150 + sample(in + 2) * 29) >> 8;
    } else {
      for (int c = 0; c < 3; ++c) to[c] = sample(is_grey ? in : in + c);
    }
    if (channels % 2 == 0) to[channels - 1] = from % 2 == 0 ? sample(in + from - 1) : opaque;
    for (int c = 0; c < channels; ++c) out[i * channels + c] = static_cast<std::uint8_t>(to[c] >> (8 * (size - 1)));
  }
  return out;
}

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
                                          PIXEL_FORMAT format) try {
  return decode(image, {data, size}, decoded_format(format));
} catch (const std::bad_alloc&) {
  return refuse_image("the memory that its pixels need could not be had");
}

int ImageCodecStb::load_hdr_image_from_file(Image* image, const char* path, bool flip, PIXEL_FORMAT format) {
  const std::optional<Bytes> file = read_file(path);
  return file && load_hdr_image_from_memory(image, file->data(), file->size(), flip, format);
}

int ImageCodecStb::load_hdr_image_from_memory(Image* image, const unsigned char* data, std::size_t size, bool,
                                              PIXEL_FORMAT format) try {
  return decode(image, {data, size}, format == PIXEL_FORMAT_RGBA_F32 ? format : PIXEL_FORMAT_RGB_F32);
} catch (const std::bad_alloc&) {
  return refuse_image("the memory that its pixels need could not be had");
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
