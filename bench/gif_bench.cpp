// What loading a large GIF through the image codec costs beside the decoding alone, as stb_image's decoder does it:
// the codec's giflib is slower at the codes, so what the codec adds around it (the palette, the channels, the copies)
// must stay small.

#include <gif_lib.h>
#include <stb/stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bench/ratios.h"
#include "core/assets/image_codecs.h"
#include "core/image/image.h"

namespace {

constexpr int kSide = 2048;

int append(GifFileType* gif, const GifByteType* data, int size) {
  auto& file = *static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  file.insert(file.end(), data, data + size);
  return size;
}

/// A picture of 256 colours in rings, with a few bits of noise, so that it packs about as well as a photograph does.
std::vector<std::uint8_t> gif_picture() {
  std::vector<std::uint8_t> file;
  int error = 0;
  GifFileType* gif = EGifOpen(&file, append, &error);
  GifColorType colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = {GifByteType(i), GifByteType(255 - i), GifByteType(i * 7)};
  ColorMapObject* map = GifMakeMapObject(256, colours);
  if (!gif || !map || EGifPutScreenDesc(gif, kSide, kSide, 8, 0, map) == GIF_ERROR ||
      EGifPutImageDesc(gif, 0, 0, kSide, kSide, false, nullptr) == GIF_ERROR) {
    std::abort();
  }
  std::vector<GifPixelType> line(kSide);
  std::uint32_t noise = 1;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      noise = noise * 1664525u + 1013904223u;
      line[x] = GifPixelType(((x - 900) * (x - 900) + (y - 1100) * (y - 1100)) / 4096 + (noise >> 29));
    }
    if (EGifPutLine(gif, line.data(), kSide) == GIF_ERROR) std::abort();
  }
  GifFreeMapObject(map);
  if (EGifCloseFile(gif, &error) == GIF_ERROR) std::abort();
  return file;
}

void gif_load(benchmark::State& state) {
  const std::vector<std::uint8_t> file = gif_picture();
  const auto format = static_cast<tvc::PIXEL_FORMAT>(state.range(0));
  const int channels = format == tvc::PIXEL_FORMAT_RGBA_U8 ? 4 : 3;
  tvc::ImageCodecStb codec;
  bench::in_turn(
      state,
      [&] {
        tvc::Image image;
        if (!codec.load_image_from_memory(&image, file.data(), file.size(), false, format)) std::abort();
      },
      [&] {
        int width = 0, height = 0, file_channels = 0;
        stbi_uc* pixels =
            stbi_load_from_memory(file.data(), int(file.size()), &width, &height, &file_channels, channels);
        if (!pixels) std::abort();
        stbi_image_free(pixels);
      });
}
BENCHMARK(gif_load)->Arg(tvc::PIXEL_FORMAT_RGBA_U8)->Arg(tvc::PIXEL_FORMAT_RGB_U8)->Unit(benchmark::kMillisecond);

// A little above what holds (about 1.15 to 1.2 for RGBA, 0.83 to 0.87 for RGB), so that the codec's work growing by
// a seventh fails.
const bench::InTurnTarget kRgba("Loading a 2048 x 2048 GIF as RGBA, against stb_image's decoding alone", "gif_load/3",
                                1.27);
const bench::InTurnTarget kRgb("Loading a 2048 x 2048 GIF as RGB, against stb_image's decoding alone", "gif_load/1",
                               0.94);

}  // namespace
