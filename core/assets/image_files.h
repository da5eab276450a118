#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "core/runtime/bytes.h"

namespace tvc {

/// Pixels as a file holds them, the first row first: 1 channel is grey, 2 grey and alpha, 3 RGB, 4 RGBA; samples of
/// one byte or of two (big-endian). With no pixels, `refusal` says why the file was refused.
struct FilePixels {
  std::size_t width = 0, height = 0;
  int channels = 0;
  int sample_size = 1;
  Bytes bytes;
  std::string refusal;
};

/// A file's refusal, with its reason.
inline FilePixels refused_pixels(std::string reason) { return {.refusal = std::move(reason)}; }

/// An unsigned little-endian field of `bytes` bytes (at most 8) at `offset`; 0 past the end of the file.
std::uint64_t le_field(ByteView file, std::size_t offset, int bytes);

/// Whether a file of `file_size` bytes can hold `count` pixels (or bytes of pixels), when each byte of it gives at most
/// `most_per_byte` of them. Up to a million are always taken: a small file can ask for no more than that.
constexpr bool can_hold(std::size_t file_size, std::size_t count, std::size_t most_per_byte) {
  return count <= (std::size_t{1} << 20) || count / most_per_byte <= file_size;
}

/// The pixels with `channels` (1 to 4) of one byte: grey is spread to three colours, colours are weighed into grey,
/// and a missing alpha is opaque. The numbers are those that stb_image gives: for samples of two bytes, the mixing is
/// done on them and the high byte is kept. Pixels that have the channels already are taken from `read` as they are.
Bytes with_channels(FilePixels&& read, int channels);

/// Why `width` × `height` pixels of `pixel_size` bytes do not fit in what the process's address-space limit leaves,
/// or "": without a limit the allocation is tried, and memory_shortage names its failure. Sides past 2^24 never fit.
std::string memory_fault(std::size_t width, std::size_t height, std::size_t pixel_size);
/// The reason for pixels whose memory was asked for and not given.
std::string memory_shortage(std::size_t width, std::size_t height, std::size_t pixel_size);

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

bool is_png_file(ByteView file);
/// Through libpng: palettes and transparent colours become an alpha channel, samples of fewer than 8 bits are
/// spread over 8, and no gamma is applied. Samples of 16 bits stay so only where with_channels() mixes colours into
/// the grey of `wanted_channels` (1 to 4); elsewhere their high bytes are all that it keeps. The memory that they need
/// is bound with the image that they become, of `target_size` bytes a pixel.
FilePixels read_png_file(ByteView file, int wanted_channels, std::size_t target_size);

bool is_jpeg_file(ByteView file);
/// Through libjpeg: grey or RGB, and grey also where `wanted_channels` (1 to 4) is below 3 and the file holds
/// luminance. A file whose data ends before its pixels do is refused, as soon as the library finds it out: it would
/// make them up. A Huffman-coded file is first held to the size that its bytes can give; arithmetic coding gives no
/// such bound, so there the library alone judges, and the rows are kept as it gives them. The memory that they need
/// is bound with the image that they become, of `target_size` bytes a pixel.
FilePixels read_jpeg_file(ByteView file, int wanted_channels, std::size_t target_size);

bool is_gif_file(ByteView file);
/// Where a reader draws pixels once it knows their size: room for `width` × `height` pixels of the channels asked
/// for, which need not be cleared; null where there is none.
using CanvasFor = std::function<std::uint8_t*(std::size_t width, std::size_t height)>;

/// Through giflib: the first picture on its canvas, with `channels` (1 to 4) made of its RGBA as with_channels() makes
/// them, drawn into what `canvas_for` gives; the reason of a refusal, or "". Transparent pixels are clear, and where
/// the picture leaves the canvas uncovered, the background colour fills it (unless that is the first colour).
std::string draw_gif_file(ByteView file, int channels, const CanvasFor& canvas_for);
/// The same, into pixels of its own.
FilePixels read_gif_file(ByteView file, int channels);

/// A Windows bitmap of 4 or 8 bits a pixel in run-length packets, which stb_image does not read.
bool is_run_length_bmp_file(ByteView file);
/// Its pixels as RGB, read here: each packet is held to the bytes that the file has, a colour to the palette that it
/// has, and a run to its row. The pixels that the packets skip (by a move, the end of a row or of the bitmap) take
/// the palette's first colour. The memory that they need is bound as read_png_file() binds it.
FilePixels read_run_length_bmp_file(ByteView file, std::size_t target_size);

/// A Targa file whose first pixel of a row is its rightmost, which stb_image draws as if it were its leftmost.
bool is_right_to_left_tga_file(ByteView file);

bool is_softimage_pic_file(ByteView file);
bool is_openexr_file(ByteView file);
bool is_radiance_file(ByteView file);
/// Why the library must not be given `file`, or "", for a file that is neither PNG, JPEG, GIF nor a Portable Map. Each
/// format is held to what its encoding can give: a size that the bytes after the header cannot fill, pixels that name
/// colours beyond their palette, a run-length scanline that would have the library read for ever. A file that the
/// library takes for no format passes, as the library refuses it.
std::string stb_file_fault(ByteView file);

}  // namespace tvc
