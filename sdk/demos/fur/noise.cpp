#include "sdk/demos/fur/noise.h"

#include <algorithm>
#include <cstdint>

#include "core/image/image.h"
#include "core/math/random.h"

namespace {

constexpr float kDarkestGrey = 0.1f;
constexpr size_t kTexelBytes = 4;

std::uint8_t to_byte(float value) { return std::uint8_t(255 * value); }

/// Rounding can make the generator give its upper bound.
size_t random_below(size_t limit) { return std::min(size_t(tvc::Math::rnd(0, limit)), limit - 1); }

}  // namespace

void paint_fur_noise(tvc::Image& image, size_t index, size_t count, int density, bool shade_hairs) {
  const float height = float(index) / count, strength = 1 - height;
  const std::uint8_t grey = to_byte(std::max(height, kDarkestGrey));
  const std::uint8_t hair_grey = shade_hairs ? to_byte(1 - strength) : grey;
  image.fill_color_rgba_u8(grey, grey, grey, 0);

  const auto hairs = std::int64_t(density * strength);
  const std::uint8_t hair[kTexelBytes] = {hair_grey, hair_grey, hair_grey, to_byte(strength)};
  auto* texels = static_cast<std::uint8_t*>(image.get_pixels());
  const size_t size = image.get_width();
  tvc::Math::srnd(hairs);
  for (std::int64_t i = 0; i < hairs; ++i) {
    const size_t x = random_below(size);
    const size_t y = random_below(size);
    std::ranges::copy(hair, texels + (x + y * size) * kTexelBytes);
  }
}
