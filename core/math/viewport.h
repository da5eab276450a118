#pragma once

namespace tvc {

/// A rectangle of a window or render target, in pixels.
struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;

  constexpr void set(int new_x, int new_y, int new_width, int new_height) {
    *this = {new_x, new_y, new_width, new_height};
  }
  constexpr bool operator==(const Viewport&) const = default;
};

}  // namespace tvc
