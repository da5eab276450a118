#pragma once

#include <functional>
#include <span>
#include <vector>

#include "core/runtime/bytes.h"
#include "core/ui/vector/geometry.h"

namespace tvc::nvg {

/// A byte of coverage for each pixel, row by row from the top.
struct Mask {
  int width = 0, height = 0;
  Bytes coverage;
};

/// Finds how much of each pixel an outline covers, from the exact area beside its edges. That needs neither a stencil
/// buffer nor multisampling, which render targets lack.
///
/// It works in bands of kTile rows and visits only the tiles that an edge passes through. Between those nothing
/// changes along a row, so the cost follows the length of the outline and not the area inside it.
class Rasterizer {
 public:
  static constexpr int kTile = 8;

  /// Receives a strip of a band: its pixels, and its mask, which is as wide as the strip or else one column to repeat.
  using Sink = std::function<void(const Box& strip, const Mask& mask)>;

  /// Without `antialias` a pixel is covered wholly or not at all.
  explicit Rasterizer(bool antialias) : antialias_(antialias) {}

  /// Sets the size of the surface, in pixels. What lies outside it is cut off.
  void resize(int width, int height);

  /// `scale` takes the edges to pixels. Strips that are empty are left out.
  void rasterize(std::span<const Edge> edges, vec2 scale, const Sink& sink);

 private:
  /// An edge, ordered from top to bottom.
  struct Slope {
    float top, bottom;
    double x, x_per_y;
    float winding;
  };

  void collect(std::span<const Edge> edges, vec2 scale);
  void add_to_band(const Slope& slope, int band_top);
  void add_to_row(float* cells, float left, float right, float height);
  void add_to_cell(float* cells, float x, float height);
  void sweep_band(int band_top, const Sink& sink);
  /// Carries the rows' sums over `width` columns from `x` and leaves those cells empty. False when nothing is covered.
  bool sum_into_mask(int x, int width, float* sums);

  bool antialias_;
  int width_ = 0, height_ = 0, stride_ = 0;
  std::vector<Slope> waiting_, active_;
  std::vector<float> cells_;  ///< For each pixel of the band, its coverage less that of its left neighbour.
  Bytes touched_;             ///< For each tile of the band, whether it has such a difference.
  Mask mask_;
};

}  // namespace tvc::nvg
