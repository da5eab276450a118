// Reading GIF files through giflib, which is made for files from anywhere.

#include <gif_lib.h>

#include <algorithm>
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

FilePixels refused(std::string reason) { return {.refusal = std::move(reason)}; }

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

/// Draws the first picture onto the canvas, its rows in the order that an interlaced file gives them.
std::string draw(GifFileType* gif, int transparent, FilePixels& canvas) {
  const GifImageDesc& picture = gif->Image;
  if (picture.Left < 0 || picture.Top < 0 || std::size_t(picture.Left) + picture.Width > canvas.width ||
      std::size_t(picture.Top) + picture.Height > canvas.height)
    return "its picture lies outside its canvas";
  const ColorMapObject* colours = picture.ColorMap ? picture.ColorMap : gif->SColorMap;
  if (!colours) return "it has no colour table";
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
      std::uint8_t* out = &canvas.bytes[((picture.Top + y) * canvas.width + picture.Left) * 4];
      for (const GifPixelType index : line) {
        // A transparent pixel, or one of a colour that the table lacks, stays clear.
        if (index != transparent && index < colours->ColorCount) {
          const GifColorType& colour = colours->Colors[index];
          out[0] = colour.Red, out[1] = colour.Green, out[2] = colour.Blue, out[3] = 255;
        }
        out += 4;
      }
    }
  }
  // Around the picture, the canvas takes the background colour, opaque; a background of the first colour means clear.
  const int background = gif->SBackGroundColor;
  if (background <= 0) return "";
  const bool is_listed = gif->SColorMap && background < gif->SColorMap->ColorCount;
  const GifColorType colour = is_listed ? gif->SColorMap->Colors[background] : GifColorType{0, 0, 0};
  for (std::size_t y = 0; y < canvas.height; ++y) {
    for (std::size_t x = 0; x < canvas.width; ++x) {
      const bool is_inside = x >= std::size_t(picture.Left) && x < std::size_t(picture.Left) + picture.Width &&
                             y >= std::size_t(picture.Top) && y < std::size_t(picture.Top) + picture.Height;
      if (is_inside) continue;
      std::uint8_t* out = &canvas.bytes[(y * canvas.width + x) * 4];
      out[0] = colour.Red, out[1] = colour.Green, out[2] = colour.Blue, out[3] = 255;
    }
  }
  return "";
}

}  // namespace

bool is_gif_file(ByteView file) {
  return file.size() >= 6 && (as_text(file.first(6)) == "GIF87a" || as_text(file.first(6)) == "GIF89a");
}

FilePixels read_gif_file(ByteView file) {
  ByteView rest = file;
  int error = 0;
  const std::unique_ptr<GifFileType, Close> gif(DGifOpen(&rest, feed, &error));
  if (!gif) return refused(reason_of(error));
  FilePixels canvas{
      .width = std::size_t(std::max(gif->SWidth, 0)), .height = std::size_t(std::max(gif->SHeight, 0)), .channels = 4};
  if (std::string fault = image_side_fault(canvas.width, canvas.height); !fault.empty()) return refused(fault);
  if (!fits_in_memory(canvas.width, canvas.height, 4)) return refused("its size is 0 or too large");
  if (!can_hold(file.size(), canvas.width * canvas.height, kMostPixelsPerByte)) {
    return refused(utils::format("it claims %zu x %zu pixels, more than its %zu bytes can hold", canvas.width,
                                 canvas.height, file.size()));
  }
  int transparent = -1;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return refused(reason_of(gif->Error));
    if (record == TERMINATE_RECORD_TYPE) return refused("it holds no picture");
    if (record == EXTENSION_RECORD_TYPE) {
      if (!read_extension(gif.get(), transparent)) return refused(reason_of(gif->Error));
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return refused(reason_of(gif->Error));
    canvas.bytes.resize(canvas.width * canvas.height * 4);
    if (std::string fault = draw(gif.get(), transparent, canvas); !fault.empty()) return refused(fault);
    return canvas;
  }
}

}  // namespace tvc
