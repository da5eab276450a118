#include "plugins/artifact_scanner/comparison.h"

#include <algorithm>
#include <cstring>

namespace tvc::scanner {

Differences find_differences(const Comparison& comparison, int limit) {
  // Nearly every frame equals the reference, so single pixels are looked at only in a block that differs. The size is
  // even, which keeps every second pixel on the even indices.
  constexpr std::size_t kBlockPixels = 4096;
  const std::size_t pixels = std::min(comparison.reference.size(), comparison.frame.size()) / kPixelSize;
  const std::size_t step = comparison.every_second_pixel ? 2 : 1;
  const auto differ = [reference = comparison.reference.data(), frame = comparison.frame.data()](std::size_t first,
                                                                                                 std::size_t count) {
    return std::memcmp(reference + first * kPixelSize, frame + first * kPixelSize, count * kPixelSize) != 0;
  };

  Differences found;
  for (std::size_t block = 0; block < pixels; block += kBlockPixels) {
    const std::size_t end = std::min(block + kBlockPixels, pixels);
    if (!differ(block, end - block)) continue;
    for (std::size_t pixel = block; pixel < end; pixel += step) {
      if (!differ(pixel, 1)) continue;
      if (found.count == 0) found.first = pixel;
      if (++found.count == limit) return found;
    }
  }
  return found;
}

}  // namespace tvc::scanner
