#include "tools/data/noise.h"

namespace paint {
namespace {

/// Three numbers from 0 to 1 for a square of the grid.
vec3 random_at(int x, int y, Grid grid, unsigned seed) {
  const auto wrap = [](int i, int count) {
    return std::uint64_t(i >= 0 && i < count ? i : (i % count + count) % count);
  };
  std::uint64_t bits = wrap(x, grid.across) | wrap(y, grid.down) << 20 | std::uint64_t(seed) << 40;
  for (int round = 0; round < 3; ++round) bits = (bits ^ bits >> 29) * 0x9E3779B97F4A7C15u + 1;
  return vec3(bits >> 48, bits >> 32 & 0xFFFF, bits >> 16 & 0xFFFF) / 0xFFFF;
}

float gradient_noise(vec2 p, Grid grid, unsigned seed) {
  const vec2 place(p.x * grid.across, p.y * grid.down);
  const int x = int(std::floor(place.x)), y = int(std::floor(place.y));
  const vec2 inside = place - vec2(x, y);
  const auto corner = [&](int dx, int dy) {
    const vec3 slope = random_at(x + dx, y + dy, grid, seed);
    return (2 * slope.x - 1) * (inside.x - dx) + (2 * slope.y - 1) * (inside.y - dy);
  };
  const float across = smoothstep(0, 1, inside.x), down = smoothstep(0, 1, inside.y);
  return mix(mix(corner(0, 0), corner(1, 0), across), mix(corner(0, 1), corner(1, 1), across), down);
}

}  // namespace

float clouds(vec2 p, Grid grid, int octaves, unsigned seed) {
  float sum = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += gradient_noise(p, {grid.across << i, grid.down << i}, seed * 16 + i) / (1 << i);
  }
  return sum;
}

vec2 warp(vec2 p, Grid grid, float strength, unsigned seed) {
  return p + vec2(clouds(p, grid, 3, seed + 1000), clouds(p, grid, 3, seed + 2000)) * strength;
}

Cell cells(vec2 p, Grid grid, unsigned seed) {
  const vec2 place(p.x * grid.across, p.y * grid.down);
  const int column = int(std::floor(place.x)), row = int(std::floor(place.y));
  float nearest = 2, second = 2, shade = 0;
  for (int y = row - 1; y <= row + 1; ++y) {
    for (int x = column - 1; x <= column + 1; ++x) {
      const vec3 random = random_at(x, y, grid, seed);
      const float distance = length(vec2(x + 0.15f + 0.7f * random.x, y + 0.15f + 0.7f * random.y) - place);
      second = std::min(second, std::max(nearest, distance));
      if (distance < nearest) {
        nearest = distance;
        shade = random.z;
      }
    }
  }
  return {nearest, second - nearest, shade};
}

}  // namespace paint
