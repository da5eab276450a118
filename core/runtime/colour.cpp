#include "core/runtime/colour.h"

#include <algorithm>
#include <cmath>

namespace tvc::utils {
namespace {

constexpr int kSectors = 6;
constexpr float kSectorDegrees = 60;

}  // namespace

vec3 hsv2rgb(const vec3& hsv) {
  const float chroma = hsv.z * hsv.y;
  const float low = hsv.z - chroma;
  const float sector = std::fmod(hsv.x / kSectorDegrees, float{kSectors});
  if (!(sector >= 0)) return {low, low, low};

  const float high = low + chroma;
  const float middle = low + chroma * (1 - std::abs(std::fmod(sector, 2.0f) - 1));
  const vec3 colours[kSectors] = {{high, middle, low}, {middle, high, low}, {low, high, middle},
                                  {low, middle, high}, {middle, low, high}, {high, low, middle}};
  return colours[static_cast<int>(sector)];
}

vec3 rgb2hsv(const vec3& rgb) {
  const float high = std::max({rgb.x, rgb.y, rgb.z});
  const float chroma = high - std::min({rgb.x, rgb.y, rgb.z});
  if (chroma == 0) return {0, 0, high};
  const float sector = high == rgb.x   ? (rgb.y - rgb.z) / chroma
                       : high == rgb.y ? (rgb.z - rgb.x) / chroma + 2
                                       : (rgb.x - rgb.y) / chroma + 4;
  const float hue = kSectorDegrees * (sector < 0 ? sector + kSectors : sector);
  return {std::fmod(hue, kSectors * kSectorDegrees), high > 0 ? chroma / high : 0, high};
}

vec3 rgb_change_saturation(const vec3& rgb, float factor) {
  const float grey = std::sqrt(0.299f * rgb.x * rgb.x + 0.587f * rgb.y * rgb.y + 0.114f * rgb.z * rgb.z);
  const auto scaled = [&](float channel) { return std::clamp(grey + (channel - grey) * factor, 0.0f, 1.0f); };
  return {scaled(rgb.x), scaled(rgb.y), scaled(rgb.z)};
}

}  // namespace tvc::utils
