#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tvc::scanner {

inline constexpr std::size_t kPixelSize = 4;

/// Two frames of four-byte pixels, both borrowed.
struct Comparison {
  std::span<const std::uint8_t> reference;
  std::span<const std::uint8_t> frame;
  bool every_second_pixel = false;
};

struct Differences {
  int count = 0;
  std::size_t first = 0;  ///< A pixel index; meaningless while `count` is 0.
};

/// Counts the pixels that differ, as far as the shorter frame goes, and stops when it has found `limit`.
Differences find_differences(const Comparison& comparison, int limit);

struct Position {
  int x = -1, y = -1;
};

inline Position position_of(std::size_t pixel, std::size_t width) { return {int(pixel % width), int(pixel / width)}; }

}  // namespace tvc::scanner
