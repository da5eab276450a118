#pragma once

// Patterns give a value from 0 to 1 for a palette to colour. All repeat with the unit square.

#include "tools/data/canvas.h"

namespace paint {

using Pattern = float (*)(vec2 p, unsigned seed);

// Backgrounds. In the fur test's shaft, x runs into the depth.
float crystal(vec2 p, unsigned seed);
float strata(vec2 p, unsigned seed);
float scales(vec2 p, unsigned seed);
float nebula(vec2 p, unsigned seed);
float embers(vec2 p, unsigned seed);
float boulders(vec2 p, unsigned seed);

// Coats. On the donut, x runs around the ring and y around the tube. Bright patches become tufts.
float stripes(vec2 p, unsigned seed);
float rosettes(vec2 p, unsigned seed);
float tufts(vec2 p, unsigned seed);

}  // namespace paint
