#pragma once

// Turns contours into the boundary of what they cover: the points around which the edges wind.

#include "core/ui/vector/path.h"

namespace tvc::nvg {

enum class Cap { kButt, kRound, kSquare };
/// A mitre that would be longer than ten times the pen's width is bevelled.
enum class Join { kMitre, kRound, kBevel };

struct Pen {
  float width = 1;
  Cap cap = Cap::kButt;
  Join join = Join::kMitre;
};

/// Adds the inside of the contour to `edges`, or takes it away if it is a hole, whichever way it runs.
void outline_fill(const Contour& contour, Edges& edges);

/// Adds the trace that `pen` leaves along the contour.
void outline_stroke(const Contour& contour, const Pen& pen, Edges& edges);

}  // namespace tvc::nvg
