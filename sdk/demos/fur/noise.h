#pragma once

#include <cstddef>

namespace tvc {
class Image;
}

/// Paints one of `count` noise textures into a square image of RGBA bytes, the same on every run. Alpha marks single
/// texels as hair. From the skin (index 0, with `density` hairs) to the tips, the hairs get fewer and fainter and the
/// colour gets brighter. With `shade_hairs` the hairs near the skin are darker than the gaps.
void paint_fur_noise(tvc::Image& image, std::size_t index, std::size_t count, int density, bool shade_hairs);
