#pragma once

// For the host functions that act on a window's X window. Include it last: it brings Xlib's macros.

#include "engine/host_api/lookup.h"

// After our own headers, whose names some of its macros would replace.
#include <X11/Xlib.h>

namespace tve {

/// Calls `action(Display*, Window)`, flushes the display and returns 1. Returns 0 when there is no such window.
template <typename Action>
int with_x_window(int window, Action action) {
  return with_window(window, [&](Window3D& w) {
    auto* display = static_cast<Display*>(w.get_display());
    const auto* x_window = static_cast<const Window*>(w.get_native_window());
    if (!display || !x_window) return 0;
    action(display, *x_window);
    XFlush(display);
    return 1;
  });
}

}  // namespace tve
