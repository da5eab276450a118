// Reading GIF files through giflib, which is made for files from anywhere.

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "core/assets/image_files.h"
#include "core/image/image_codec.h"
#include "core/runtime/text.h"

namespace tvc {
namespace {

/// A code of 12 bits stands for up to 4096 pixels, so the canvas that a file claims is held against its length.
constexpr std::size_t kMostPixelsPerByte = 4096 * 8 / 12;

int feed(GifFileType* gif, GifByteType* out, int size) {
  auto& rest = *static_cast<ByteView*>(gif->UserData);
  const std::size_t given = std::min(static_cast<std::size_t>(std::max(size, 0)), rest.size());
  if (given > 0) std::memcpy(out, rest.data(), given);
  rest = rest.subspan(given);
  return static_cast<int>(given);
}

struct Close {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

std::string reason_of(int error) {
  if (error == D_GIF_ERR_READ_FAILED) return "the file ends before its pixels do";
  const char* text = GifErrorString(error);
  return text ? text : "giflib refuses it";
}

/// Reads an extension; a graphics control block sets the transparent colour (-1 for none). False where giflib fails.
bool read_extension(GifFileType* gif, int& transparent) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
  if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
    GraphicsControlBlock control{};
    if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) transparent = control.TransparentColor;
  }
  while (block) {
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

/// What each index of a picture draws, as pixels of the canvas's channels, and past them the background: the table's
/// colours, opaque; clear for the transparent index and for those that the table lacks. Around the picture, the canvas
/// takes the background colour, opaque; a background of the first colour means clear.
class Palette {
 public:
  static constexpr std::size_t kBackground = 256;

  Palette(const ColorMapObject& colours, const GifFileType& gif, int transparent, int channels) : channels_(channels) {
    FilePixels rgba{.width = kBackground + 1, .height = 1, .channels = 4};
    rgba.bytes.resize(rgba.width * 4);
    const auto set = [&](std::size_t entry, const GifColorType& colour) {
      std::uint8_t* out = &rgba.bytes[entry * 4];
      out[0] = colour.Red, out[1] = colour.Green, out[2] = colour.Blue, out[3] = 255;
    };
    for (int index = 0; index < std::min(colours.ColorCount, int(kBackground)); ++index) {
      if (index != transparent) set(index, colours.Colors[index]);
    }
    const int background = gif.SBackGroundColor;
    const bool is_listed = gif.SColorMap && background < gif.SColorMap->ColorCount;
    if (background > 0) set(kBackground, is_listed ? gif.SColorMap->Colors[background] : GifColorType{0, 0, 0});
    const Bytes entries = with_channels(std::move(rgba), channels);
    for (std::size_t entry = 0; entry <= kBackground; ++entry) {
      std::memcpy(entries_[entry].data(), &entries[entry * channels], channels);
    }
  }

  int channels() const { return channels_; }
  /// The entry's channels, in four bytes whatever their number.
  const std::uint8_t* entry(std::size_t index) const { return entries_[index].data(); }

 private:
  int channels_;
  std::array<std::array<std::uint8_t, 4>, kBackground + 1> entries_{};
};

/// Writes the pixels of a line's indices; one loop for each number of channels, so that most pixels are one move of
/// four bytes, of which those past the pixel's channels are overwritten by the next pixel's. The last ones, whose
/// four bytes would reach past the line, are moved with their channels alone.
template <int kChannels>
void draw_line(std::span<const GifPixelType> line, const Palette& palette, std::uint8_t* out) {
  const std::size_t bytes = line.size() * kChannels;
  const std::size_t whole = bytes >= 4 ? (bytes - 4) / kChannels + 1 : 0;
  for (const GifPixelType index : line.first(whole)) {
    std::memcpy(out, palette.entry(index), 4);
    out += kChannels;
  }
  for (const GifPixelType index : line.subspan(whole)) {
    std::memcpy(out, palette.entry(index), kChannels);
    out += kChannels;
  }
}

void fill(std::uint8_t* out, std::size_t count, const Palette& palette) {
  for (std::size_t i = 0; i < count; ++i, out += palette.channels()) {
    std::memcpy(out, palette.entry(Palette::kBackground), palette.channels());
  }
}

/// The canvas that a picture is drawn on: every pixel of it is written.
struct Canvas {
  std::uint8_t* pixels;
  std::size_t width, height;
  int channels;
};

/// Draws the first picture onto the canvas, its rows in the order that an interlaced file gives them, and the
/// background around it.
std::string draw(GifFileType* gif, int transparent, const Canvas& canvas) {
  const GifImageDesc& picture = gif->Image;
  if (picture.Left < 0 || picture.Top < 0 || std::size_t(picture.Left) + picture.Width > canvas.width ||
      std::size_t(picture.Top) + picture.Height > canvas.height)
    return "its picture lies outside its canvas";
  const ColorMapObject* colours = picture.ColorMap ? picture.ColorMap : gif->SColorMap;
  if (!colours) return "it has no colour table";
  const Palette palette(*colours, *gif, transparent, canvas.channels);
  using DrawLine = void (*)(std::span<const GifPixelType>, const Palette&, std::uint8_t*);
  static constexpr DrawLine kDrawLine[] = {draw_line<1>, draw_line<2>, draw_line<3>, draw_line<4>};
  const DrawLine draw_row = kDrawLine[canvas.channels - 1];
  const std::size_t channels = canvas.channels, row = canvas.width * channels;
  struct Pass {
    int first, step;
  };
  static constexpr Pass kInterlaced[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}}, kInOrder[] = {{0, 1}};
  std::vector<GifPixelType> line(picture.Width);
  // A picture of no columns has no rows to draw either; its first pixel could lie just past the canvas.
  const std::span<const Pass> passes = picture.Width == 0  ? std::span<const Pass>()
                                       : picture.Interlace ? std::span<const Pass>(kInterlaced)
                                                           : std::span<const Pass>(kInOrder);
  for (const Pass pass : passes) {
    for (int y = pass.first; y < picture.Height; y += pass.step) {
      if (DGifGetLine(gif, line.data(), picture.Width) == GIF_ERROR) return reason_of(gif->Error);
      draw_row(line, palette, canvas.pixels + (picture.Top + y) * row + picture.Left * channels);
    }
  }
  const std::size_t left = picture.Left, right = left + picture.Width;
  const std::size_t top = picture.Top, bottom = top + picture.Height;
  for (std::size_t y = 0; y < canvas.height; ++y) {
    std::uint8_t* const out = canvas.pixels + y * row;
    if (y < top || y >= bottom) {
      fill(out, canvas.width, palette);
    } else {
      fill(out, left, palette);
      fill(out + right * channels, canvas.width - right, palette);
    }
  }
  return "";
}

}  // namespace

bool is_gif_file(ByteView file) {
  return file.size() >= 6 && (as_text(file.first(6)) == "GIF87a" || as_text(file.first(6)) == "GIF89a");
}

std::string draw_gif_file(ByteView file, int channels, const CanvasFor& canvas_for) {
  ByteView rest = file;
  int error = 0;
  const std::unique_ptr<GifFileType, Close> gif(DGifOpen(&rest, feed, &error));
  if (!gif) return reason_of(error);
  Canvas canvas{.pixels = nullptr,
                .width = std::size_t(std::max(gif->SWidth, 0)),
                .height = std::size_t(std::max(gif->SHeight, 0)),
                .channels = channels};
  if (std::string fault = image_side_fault(canvas.width, canvas.height); !fault.empty()) return fault;
  if (canvas.width == 0 || canvas.height == 0) return "its size is 0";
  if (std::string fault = memory_fault(canvas.width, canvas.height, channels); !fault.empty()) return fault;
  if (!can_hold(file.size(), canvas.width * canvas.height, kMostPixelsPerByte)) {
    return utils::format("it claims %zu x %zu pixels, more than its %zu bytes can hold", canvas.width, canvas.height,
                         file.size());
  }
  int transparent = -1;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return reason_of(gif->Error);
    if (record == TERMINATE_RECORD_TYPE) return "it holds no picture";
    if (record == EXTENSION_RECORD_TYPE) {
      if (!read_extension(gif.get(), transparent)) return reason_of(gif->Error);
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return reason_of(gif->Error);
    canvas.pixels = canvas_for(canvas.width, canvas.height);
    if (!canvas.pixels) return "there is no memory for its pixels";
    return draw(gif.get(), transparent, canvas);
  }
}

FilePixels read_gif_file(ByteView file, int channels) {
  FilePixels read{.channels = channels};
  read.refusal = draw_gif_file(file, channels, [&](std::size_t width, std::size_t height) {
    read.width = width;
    read.height = height;
    read.bytes.resize(width * height * channels);
    return read.bytes.data();
  });
  if (!read.refusal.empty()) return refused_pixels(std::move(read.refusal));
  return read;
}

}  // namespace tvc
