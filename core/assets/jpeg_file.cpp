// Reading JPEG files through libjpeg (libjpeg-turbo), which is made for files from anywhere.

// jpeglib.h takes these as given.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <vector>

#include "core/assets/image_files.h"
#include "core/image/image_codec.h"

namespace tvc {
namespace {

/// A progressive file can make each scan of it cost a pass over the whole image.
constexpr int kMaxScans = 500;
/// Each block of 64 pixels takes at least a bit. The library fills what a file that ends early lacks, so the size
/// that its header claims is held against its length.
constexpr std::size_t kMostPixelsPerByte = 64 * 8;

/// Each scan of a progressive file passes over every block of its components, and some honest encoders write a few
/// dozen scans: their blocks in all are held to 64 passes over all of a 16384 x 16384 image's blocks in 4:2:0.
constexpr std::uint64_t kMostScanBlocks = std::uint64_t{64} * (16384 / 8) * (16384 / 8) * 3 / 2;

/// The scans of a file, and the blocks that they pass over in all, from its markers alone.
struct Scans {
  std::size_t count = 0;
  std::uint64_t blocks = 0;
};

/// Walks the markers as the library reads them: segments by their lengths, and each scan's coded data up to the next
/// marker that is no restart. Each scan's blocks are those of its components, at their sampling in the frame.
Scans count_scans(ByteView file) {
  struct Component {
    int id, h, v;
  };
  std::vector<Component> components;
  std::uint64_t width = 0, height = 0;
  int most_h = 1, most_v = 1;
  Scans scans;
  const auto byte = [&](std::size_t at) -> unsigned { return at < file.size() ? file[at] : 0; };
  std::size_t at = 2;
  while (at + 1 < file.size()) {
    if (byte(at) != 0xFF) {
      ++at;
      continue;
    }
    const unsigned marker = byte(at + 1);
    at += 2;
    if (marker == 0xFF || marker == 0x00) {
      --at;
      continue;
    }
    if (marker == 0xD9) break;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    const std::size_t length = byte(at) << 8 | byte(at + 1), segment = at + 2;
    const bool is_frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (is_frame) {
      height = byte(segment + 1) << 8 | byte(segment + 2);
      width = byte(segment + 3) << 8 | byte(segment + 4);
      components.clear();
      for (unsigned c = 0; c < byte(segment + 5); ++c) {
        const std::size_t entry = segment + 6 + 3 * c;
        components.push_back(
            {int(byte(entry)), int(std::max(byte(entry + 1) >> 4, 1u)), int(std::max(byte(entry + 1) & 15, 1u))});
        most_h = std::max(most_h, components.back().h);
        most_v = std::max(most_v, components.back().v);
      }
    }
    at += length;
    if (marker != 0xDA) continue;
    ++scans.count;
    for (unsigned c = 0; c < byte(segment); ++c) {
      const int id = int(byte(segment + 1 + 2 * c));
      const auto found = std::ranges::find(components, id, &Component::id);
      if (found == components.end()) continue;
      const std::uint64_t across = (width * found->h + most_h - 1) / most_h,
                          down = (height * found->v + most_v - 1) / most_v;
      scans.blocks += ((across + 7) / 8) * ((down + 7) / 8);
    }
    // The coded data: a marker within it is a zero after 0xFF, a restart, or fill before either.
    while (at + 1 < file.size() && !(file[at] == 0xFF && file[at + 1] != 0x00 && file[at + 1] != 0xFF &&
                                     (file[at + 1] < 0xD0 || file[at + 1] > 0xD7)))
      ++at;
  }
  return scans;
}

/// What libjpeg's callbacks reach, through the decompressor's client data.
struct Reading {
  jpeg_error_mgr manager;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  char error[JMSG_LENGTH_MAX] = "";
  /// Set where the library made up pixels that the file lacks: it fills them in and only warns.
  const char* lacking = nullptr;
  FilePixels pixels;
};

[[noreturn]] void fail(j_common_ptr info) {
  auto* reading = static_cast<Reading*>(info->client_data);
  info->err->format_message(info, reading->error);
  std::longjmp(reading->jump, 1);
}

void ignore_message(j_common_ptr) {}

void note_warning(j_common_ptr info, int level) {
  if (level >= 0) return;
  auto* reading = static_cast<Reading*>(info->client_data);
  if (info->err->msg_code == JWRN_JPEG_EOF) reading->lacking = "the file ends before its pixels do";
  if (info->err->msg_code == JWRN_HIT_MARKER && !reading->lacking)
    reading->lacking = "a scan ends before its pixels do";
}

void limit_scans(j_common_ptr info) {
  auto* reading = static_cast<Reading*>(info->client_data);
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kMaxScans) return;
  std::snprintf(reading->error, sizeof reading->error, "more than %d scans", kMaxScans);
  std::longjmp(reading->jump, 1);
}

/// The colour space to ask for, and the channels that it gives.
std::pair<J_COLOR_SPACE, int> output_of(J_COLOR_SPACE file, int wanted_channels) {
  if (file == JCS_GRAYSCALE || (file == JCS_YCbCr && wanted_channels < 3)) return {JCS_GRAYSCALE, 1};
  if (file == JCS_CMYK || file == JCS_YCCK) return {JCS_CMYK, 4};
  return {JCS_RGB, 3};
}

/// Inks on a white page, as the other readers of such files mix them: each colour scaled by the black channel.
std::uint8_t scale(unsigned value, unsigned factor) {
  const unsigned product = value * factor + 128;
  return static_cast<std::uint8_t>((product + (product >> 8)) >> 8);
}

void to_rgb(FilePixels& pixels) {
  const std::size_t count = pixels.width * pixels.height;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* cmyk = &pixels.bytes[i * 4];
    for (int c = 0; c < 3; ++c) pixels.bytes[i * 3 + c] = scale(cmyk[c], cmyk[3]);
  }
  pixels.bytes.resize(count * 3);
  pixels.channels = 3;
}

/// No C++ object is made or dropped between the set jump and the end of decoding.
bool decode(jpeg_decompress_struct& info, Reading& reading, ByteView file, int wanted_channels,
            std::size_t target_size) {
  if (setjmp(reading.jump)) return false;
  jpeg_create_decompress(&info);
  info.progress = &reading.progress;
  jpeg_mem_src(&info, file.data(), file.size());
  jpeg_read_header(&info, TRUE);
  const auto [space, channels] = output_of(info.jpeg_color_space, wanted_channels);
  info.out_color_space = space;
  FilePixels& pixels = reading.pixels;
  pixels.width = info.image_width;
  pixels.height = info.image_height;
  pixels.channels = channels;
  if (const std::string fault = image_side_fault(pixels.width, pixels.height); !fault.empty()) {
    std::snprintf(reading.error, sizeof reading.error, "%s", fault.c_str());
    return false;
  }
  // Each block of a Huffman-coded file takes at least a bit; arithmetic coding can give any number of blocks from a
  // byte, so that only the decoder can tell whether the file holds them.
  if (!info.arith_code && !can_hold(file.size(), pixels.width * pixels.height, kMostPixelsPerByte)) {
    std::snprintf(reading.error, sizeof reading.error, "the image is larger than the file can hold");
    return false;
  }
  // The decoded rows, their pixels in the channels asked for, and the image that these are copied into; a file of
  // several scans is first read whole into the library's coefficients, a block of 64 of 2 bytes each.
  std::uint64_t coefficients = 0;
  if (jpeg_has_multiple_scans(&info)) {
    for (int c = 0; c < info.num_components; ++c) {
      const jpeg_component_info& component = info.comp_info[c];
      coefficients += std::uint64_t{component.width_in_blocks} * component.height_in_blocks * sizeof(JBLOCK);
    }
  }
  const std::uint64_t pixel_count = std::uint64_t{pixels.width} * pixels.height;
  const std::size_t coefficient_size = (coefficients + pixel_count - 1) / pixel_count;
  if (const std::string fault =
          memory_fault(pixels.width, pixels.height, channels + 2 * target_size + coefficient_size);
      !fault.empty()) {
    std::snprintf(reading.error, sizeof reading.error, "%s", fault.c_str());
    return false;
  }
  // Bound before the first scan is decoded: the library would decode them all before it gives a row.
  if (const Scans scans = count_scans(file); scans.count > kMaxScans) {
    std::snprintf(reading.error, sizeof reading.error, "more than %d scans", kMaxScans);
    return false;
  } else if (scans.blocks > kMostScanBlocks) {
    std::snprintf(reading.error, sizeof reading.error, "its %zu scans pass over %llu blocks, more than %llu",
                  scans.count, static_cast<unsigned long long>(scans.blocks),
                  static_cast<unsigned long long>(kMostScanBlocks));
    return false;
  }
  // A file of several scans is read whole here; one of a single scan row by row, as the rows are asked for.
  jpeg_start_decompress(&info);
  if (reading.lacking) return false;
  if (info.output_components != channels || info.output_width != pixels.width) {
    std::snprintf(reading.error, sizeof reading.error, "unexpected output layout");
    return false;
  }
  // The rows are kept as they come, so that a file that ends early costs only what it gave.
  const std::size_t row_size = pixels.width * channels;
  pixels.bytes.reserve(row_size * pixels.height);
  while (info.output_scanline < info.output_height) {
    pixels.bytes.resize(pixels.bytes.size() + row_size);
    JSAMPROW row = &pixels.bytes[info.output_scanline * row_size];
    jpeg_read_scanlines(&info, &row, 1);
    if (reading.lacking) return false;
  }
  return true;
}

}  // namespace

bool is_jpeg_file(ByteView file) { return file.size() >= 2 && file[0] == 0xFF && file[1] == 0xD8; }

FilePixels read_jpeg_file(ByteView file, int wanted_channels, std::size_t target_size) {
  Reading reading;
  jpeg_decompress_struct info{};
  info.err = jpeg_std_error(&reading.manager);
  info.client_data = &reading;
  reading.manager.error_exit = fail;
  reading.manager.output_message = ignore_message;
  reading.manager.emit_message = note_warning;
  reading.progress.progress_monitor = limit_scans;
  const bool decoded = decode(info, reading, file, wanted_channels, target_size);
  jpeg_destroy_decompress(&info);
  if (reading.lacking) return {.refusal = reading.lacking};
  if (!decoded) return {.refusal = reading.error};
  if (reading.pixels.channels == 4) to_rgb(reading.pixels);
  return std::move(reading.pixels);
}

}  // namespace tvc
