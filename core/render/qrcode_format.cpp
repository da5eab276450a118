#include "core/render/qrcode_format.h"

#include <algorithm>
#include <bit>

namespace tvc::qrcode {
namespace {

constexpr int kMaxVersion = 40;
constexpr int kTimingLine = 6;
constexpr int kFormatLine = 8;
constexpr unsigned kFormatMask = 0x5412;
constexpr unsigned kFormatPolynomial = 0x537;
constexpr int kFormatCheckBits = 10;

/// The image read as a code of a supposed size.
struct Grid {
  bool is_dark(int x, int y) const {
    const float u = (x + 0.5f) / side;
    const float v = (y + 0.5f) / side;
    const vec2 point = (corners[0] * (1 - u) + corners[1] * u) * (1 - v) + (corners[3] * (1 - u) + corners[2] * u) * v;
    if (point.x < 0 || point.y < 0 || point.x >= width) return false;
    const std::size_t index = static_cast<std::size_t>(point.y) * width + static_cast<std::size_t>(point.x);
    return index < grey.size() && grey[index] <= threshold;
  }

  ByteView grey;
  int width;
  int threshold;
  std::array<vec2, 4> corners;
  int side = 0;
};

/// The lines between the finder patterns alternate only when the size is right.
bool has_timing_lines(const Grid& grid) {
  for (int i = kFormatLine; i < grid.side - kFormatLine; ++i) {
    const bool dark = i % 2 == 0;
    if (grid.is_dark(i, kTimingLine) != dark || grid.is_dark(kTimingLine, i) != dark) return false;
  }
  return true;
}

/// The five bits of level and mask that run round the top left finder pattern, if their check bits agree.
std::optional<unsigned> read_format_bits(const Grid& grid) {
  unsigned bits = 0;
  for (int x = 0; x <= kFormatLine; ++x) {
    if (x != kTimingLine) bits = bits << 1 | grid.is_dark(x, kFormatLine);
  }
  for (int y = kFormatLine - 1; y >= 0; --y) {
    if (y != kTimingLine) bits = bits << 1 | grid.is_dark(kFormatLine, y);
  }
  bits ^= kFormatMask;
  unsigned remainder = bits;
  while (remainder >> kFormatCheckBits)
    remainder ^= kFormatPolynomial << (std::bit_width(remainder >> kFormatCheckBits) - 1);
  return remainder == 0 ? std::optional(bits >> kFormatCheckBits) : std::nullopt;
}

bool is_inverted(int mask, int x, int y) {
  const int rules[] = {(x + y) % 2,
                       y % 2,
                       x % 3,
                       (x + y) % 3,
                       (x / 3 + y / 2) % 2,
                       x * y % 2 + x * y % 3,
                       (x * y % 2 + x * y % 3) % 2,
                       ((x + y) % 2 + x * y % 3) % 2};
  return rules[mask] == 0;
}

/// The data starts with its type, in the four modules of the bottom right corner.
int read_data_type(const Grid& grid, int mask) {
  int type = 0;
  for (int y : {grid.side - 1, grid.side - 2}) {
    for (int x : {grid.side - 1, grid.side - 2}) type = type << 1 | (grid.is_dark(x, y) != is_inverted(mask, x, y));
  }
  return type;
}

}  // namespace

std::optional<Format> read_format(ByteView grey, int width, const std::array<vec2, 4>& corners) {
  const auto [darkest, lightest] = std::ranges::minmax(grey);
  Grid grid{grey, width, (darkest + lightest) / 2, corners};
  for (int version = 1; version <= kMaxVersion; ++version) {
    grid.side = 17 + 4 * version;
    const std::optional<unsigned> bits = has_timing_lines(grid) ? read_format_bits(grid) : std::nullopt;
    if (!bits) continue;
    const int mask = *bits & 7;
    return Format{version, static_cast<int>(*bits >> 3), mask, read_data_type(grid, mask)};
  }
  return std::nullopt;
}

}  // namespace tvc::qrcode
