#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/assets/image_codecs.h"
#include "core/assets/image_files.h"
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

/// The formats that stb_image alone does not read safely, told apart as it tells them.
enum class FileKind { kPng, kJpeg, kSoftimagePic, kPortableMap, kRadiance, kOther };

bool starts_with(ByteView file, std::size_t offset, std::string_view text) {
  return file.size() >= offset + text.size() && as_text(file.subspan(offset, text.size())) == text;
}

FileKind kind_of(ByteView file) {
  if (is_png_file(file)) return FileKind::kPng;
  if (is_jpeg_file(file)) return FileKind::kJpeg;
  if (starts_with(file, 0, "\x53\x80\xF6\x34") && starts_with(file, 88, "PICT")) return FileKind::kSoftimagePic;
  if (starts_with(file, 0, "P5") || starts_with(file, 0, "P6")) return FileKind::kPortableMap;
  if (starts_with(file, 0, "#?RADIANCE\n") || starts_with(file, 0, "#?RGBE\n")) return FileKind::kRadiance;
  return FileKind::kOther;
}

/// Reads a file front to back; past its end it gives zeros, as stb_image does.
struct Cursor {
  ByteView file;
  std::size_t at = 0;

  bool at_end() const { return at >= file.size(); }
  std::size_t left() const { return at_end() ? 0 : file.size() - at; }
  int next() { return at < file.size() ? file[at++] : (++at, 0); }
  std::string_view line() {
    const std::string_view rest = as_text(file.subspan(std::min(at, file.size())));
    const std::string_view text = rest.substr(0, rest.find('\n'));
    at += text.size() + 1;
    return text;
  }
};

FilePixels refused(std::string reason) { return {.refusal = std::move(reason)}; }

/// Why stb_image should not be given a file for the size that its header claims, or "". The library makes and fills
/// buffers of the whole image before it reads a pixel (three of them for a GIF), and reads zeros past the end of
/// the file, so a size that the file cannot fill is refused. The most that a byte gives is that of a GIF, whose codes
/// of 12 bits stand for up to 4096 pixels; run-length codes of the other formats give less.
std::string size_fault(ByteView file) {
  constexpr std::size_t kMostPixelsPerByte = 4096 * 8 / 12;
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels)) return "";
  if (can_hold(file.size(), std::size_t(width) * std::size_t(height), kMostPixelsPerByte)) return "";
  return utils::format("it claims %d x %d pixels, more than its %zu bytes can hold", width, height, file.size());
}

/// The same for a Softimage PIC file, whose size stands in its header. stb_image makes and clears a buffer of the
/// whole image before it reads the packets, also where its info call refuses them; a run of up to 65535 pixels
/// takes at least four bytes.
std::string pic_size_fault(ByteView file) {
  constexpr std::size_t kSizeOffset = 92, kMostPixelsPerByte = 65535 / 4;
  if (file.size() < kSizeOffset + 4) return "the file ends in its header";
  const std::size_t width = file[kSizeOffset] << 8 | file[kSizeOffset + 1];
  const std::size_t height = file[kSizeOffset + 2] << 8 | file[kSizeOffset + 3];
  if (can_hold(file.size(), width * height, kMostPixelsPerByte)) return "";
  return utils::format("it claims %zu x %zu pixels, more than its %zu bytes can hold", width, height, file.size());
}

/// A binary Portable Map (P5 grey, P6 RGB), its header read as stb_image reads it. The samples are taken as they
/// stand, without scaling by the maximum value; of 16 bits, the high byte (they are big-endian).
FilePixels read_portable_map(ByteView file) {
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
  const auto number = [&] {
    std::size_t value = 0;
    while (!cursor.at_end() && c >= '0' && c <= '9' && value <= kMaxImageBytes) {
      value = value * 10 + (c - '0');
      c = cursor.next();
    }
    return value;
  };
  skip_space();
  const std::size_t width = number();
  skip_space();
  const std::size_t height = number();
  skip_space();
  const std::size_t maximum = number();
  const int channels = file[1] == '5' ? 1 : 3;
  const std::size_t sample_size = maximum > 255 ? 2 : 1;
  if (maximum > 65535) return refused("its maximum value is above 65535");
  if (!fits_in_memory(width, height, channels * sample_size)) return refused("its size is 0 or too large");
  const std::size_t count = width * height * channels;
  if (cursor.left() < count * sample_size) return refused("the file ends before its pixels do");
  FilePixels read{.width = width, .height = height, .channels = channels, .bytes = Bytes(count)};
  for (std::size_t i = 0; i < count; ++i) read.bytes[i] = file[cursor.at + i * sample_size];
  return read;
}

/// Why stb_image would not come to the end of a Radiance file's pixels, or "": a run-length scanline that the file
/// cuts short makes it read zeros for ever.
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
  if (width > INT_MAX || height > INT_MAX || !fits_in_memory(width, height, 3 * sizeof(float)))
    return "its size is too large";
  const std::size_t flat = std::size_t(width) * height * 4;
  if (width < 8 || width >= 32768) return cursor.left() < flat ? "the file ends before its pixels do" : "";
  for (long row = 0; row < height; ++row) {
    if (cursor.left() < 4) return "the file ends before its pixels do";
    const std::size_t start = cursor.at;
    const int c1 = cursor.next(), c2 = cursor.next(), high = cursor.next(), low = cursor.next();
    if (c1 != 2 || c2 != 2 || (high & 0x80)) {  // the rest is read as plain pixels, from the first one on
      return file.size() - start < flat ? "the file ends before its pixels do" : "";
    }
    if ((high << 8 | low) != width) return "";  // the library refuses it
    for (int channel = 0; channel < 4; ++channel) {
      for (long left = width; left > 0;) {
        if (cursor.at_end()) return "a run-length scanline ends with the file";
        int count = cursor.next();
        const bool is_run = count > 128;
        if (is_run) count -= 128;
        if (count > left) return "";  // the library refuses it
        cursor.at += is_run ? 1 : count;
        left -= count;
      }
    }
    if (cursor.at > file.size()) return "a run-length scanline ends with the file";
  }
  return "";
}

std::string stb_refusal() { return std::string("stb_image refuses it: ") + stbi_failure_reason(); }

FilePixels read_with_stb(ByteView file, int channels) {
  int width = 0, height = 0, file_channels = 0;
  const std::unique_ptr<stbi_uc, ReleaseWith<stbi_image_free>> pixels(
      stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &file_channels, channels));
  if (!pixels) return refused(stb_refusal());
  FilePixels read{.width = std::size_t(width), .height = std::size_t(height), .channels = channels};
  read.bytes.assign(pixels.get(), pixels.get() + read.width * read.height * channels);
  return read;
}

/// The pixels with `channels` (1 to 4) of one byte: grey is spread to three colours, colours are weighed into grey,
/// and a missing alpha is opaque. The numbers are those that stb_image gives: for samples of two bytes, the mixing is
/// done on them and the high byte is kept.
Bytes with_channels(const FilePixels& read, int channels) {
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

int keep(Image* image, std::size_t width, std::size_t height, PIXEL_FORMAT format, const void* pixels) {
  return width > 0 && height > 0 && image->create(width, height, 1, format) && image->update_pixmap(format, pixels);
}

int refuse(const std::string& reason) {
  set_image_refusal(reason);
  return 0;
}

/// What stb_image decodes alone: as it always has, with the format's channels and floats where they are asked for.
int decode_with_stb(Image* image, ByteView file, PIXEL_FORMAT format) {
  const PixelLayout layout = pixel_layout(format);
  const int length = static_cast<int>(file.size());
  int width = 0, height = 0, file_channels = 0;
  const std::unique_ptr<void, ReleaseWith<stbi_image_free>> pixels(
      layout.is_float ? static_cast<void*>(stbi_loadf_from_memory(file.data(), length, &width, &height, &file_channels,
                                                                  layout.channels))
                      : stbi_load_from_memory(file.data(), length, &width, &height, &file_channels, layout.channels));
  if (!pixels) return refuse(stb_refusal());
  return keep(image, width, height, format, pixels.get());
}

/// stb_image is not made for files from strangers: it is given only what it is known to read safely. PNG and JPEG go
/// to their own libraries, and Portable Maps are read here (the library reads past the pixels of 16-bit ones, and
/// takes their low bytes). Softimage PIC files are decoded with their own four channels, as its channel conversion
/// fails on one that it refused. Radiance files are first walked through to their end; the others' sizes are held
/// against their lengths.
int decode(Image* image, ByteView file, PIXEL_FORMAT format) {
  if (!image || file.empty()) return 0;
  if (file.size() > INT_MAX) return refuse("the file is larger than 2 GB");
  const PixelLayout layout = pixel_layout(format);
  FilePixels read;
  switch (kind_of(file)) {
    case FileKind::kPng:
      read = read_png_file(file);
      break;
    case FileKind::kJpeg:
      read = read_jpeg_file(file, layout.channels);
      break;
    case FileKind::kSoftimagePic:
      if (std::string fault = pic_size_fault(file); !fault.empty()) return refuse(fault);
      read = read_with_stb(file, 4);
      break;
    case FileKind::kPortableMap:
      read = read_portable_map(file);
      break;
    case FileKind::kRadiance:
      if (std::string fault = radiance_fault(file); !fault.empty()) return refuse(fault);
      return decode_with_stb(image, file, format);
    case FileKind::kOther:
      if (std::string fault = size_fault(file); !fault.empty()) return refuse(fault);
      return decode_with_stb(image, file, format);
  }
  if (!read.refusal.empty() || read.bytes.empty()) return refuse(read.refusal);
  const Bytes bytes = with_channels(read, layout.channels);
  if (!layout.is_float) return keep(image, read.width, read.height, format, bytes.data());
  return keep(image, read.width, read.height, format, to_floats(bytes, layout.channels).data());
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
  return decode(image, {data, size}, decoded_format(format));
}

int ImageCodecStb::load_hdr_image_from_file(Image* image, const char* path, bool flip, PIXEL_FORMAT format) {
  const std::optional<Bytes> file = read_file(path);
  return file && load_hdr_image_from_memory(image, file->data(), file->size(), flip, format);
}

int ImageCodecStb::load_hdr_image_from_memory(Image* image, const unsigned char* data, std::size_t size, bool,
                                              PIXEL_FORMAT format) {
  return decode(image, {data, size}, format == PIXEL_FORMAT_RGBA_F32 ? format : PIXEL_FORMAT_RGB_F32);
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
