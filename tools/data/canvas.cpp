#include "tools/data/canvas.h"

#include <stb_image_write.h>

#include <filesystem>

namespace paint {

vec3 gradient(std::span<const std::uint32_t> colors, float t) {
  const auto color = [&](size_t i) { return vec3(colors[i] >> 16, colors[i] >> 8 & 255, colors[i] & 255) / 255; };
  const float place = saturate(t) * (colors.size() - 1);
  const size_t below = std::min(size_t(place), colors.size() - 2);
  return mix(color(below), color(below + 1), place - below);
}

bool write_image(const std::string& path, int width, int height, const Painter& painter) {
  constexpr int kChannels = 4, kJpegQuality = 92;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(size_t(width) * height * kChannels);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const vec4 color = painter({(x + 0.5f) / width, (y + 0.5f) / height});
      for (float value : {color.x, color.y, color.z, color.w})
        bytes.push_back(std::uint8_t(saturate(value) * 255 + 0.5f));
    }
  }
  std::error_code ignored;  // Writing fails then.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  return path.ends_with(".png") ? stbi_write_png(path.c_str(), width, height, kChannels, bytes.data(), 0)
                                : stbi_write_jpg(path.c_str(), width, height, kChannels, bytes.data(), kJpegQuality);
}

}  // namespace paint
