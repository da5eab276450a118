#pragma once

// Draw entries whose numbers reach the draws' check as the script gave them. The draw functions take 32 bits and
// would keep only the low bits of a wider number, drawing 3 vertices for 2^32 + 3; the check refuses it as it is.

#include <cstdint>

#include "engine/host_api/renderer_drawing.h"
#include "engine/lua/binder.h"

namespace tve::lua {

/// Draws `count` vertices from `first` on with `Draw`, such as tve_renderer_draw_points. A refusal names `Entry`, the
/// entry as scripts call it. The script reference describes such an entry by the comment of its `Draw`.
template <Name Entry, int (*Draw)(int, unsigned, unsigned)>
void draw(std::int64_t count, std::int64_t first) {
  if (is_drawable(Entry.text, first, count)) Draw(0, static_cast<unsigned>(count), static_cast<unsigned>(first));
}

/// Launches `count` work groups of the bound mesh or task shader, numbered from `first`.
template <Name Entry>
void draw_mesh_tasks(std::int64_t first, std::int64_t count) {
  if (is_drawable(Entry.text, first, count, 1, Drawn::kWorkGroups)) {
    tve_renderer_draw_mesh_tasks(0, static_cast<unsigned>(first), static_cast<unsigned>(count));
  }
}

}  // namespace tve::lua
