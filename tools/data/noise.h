#pragma once

// Noise that repeats with the unit square. The same seed gives the same noise everywhere.

#include "tools/data/canvas.h"

namespace paint {

/// How many features fit across and down the unit square.
struct Grid {
  int across, down;
};

/// Smooth noise around 0, mostly within ±0.5. Each further octave has half the size and half the strength.
float clouds(vec2 p, Grid grid, int octaves, unsigned seed);

/// The place, pushed about by such noise.
vec2 warp(vec2 p, Grid grid, float strength, unsigned seed);

/// A place among scattered points, one in each square of a grid. Distances are in squares.
struct Cell {
  float to_center;  ///< The nearest point.
  float to_border;  ///< About 0 where two are equally near.
  float shade;      ///< From 0 to 1, the same all over the nearest point's cell.
};
Cell cells(vec2 p, Grid grid, unsigned seed);

}  // namespace paint
