#pragma once

#include <cstddef>

class Hud;

// The readings of the GPUs on the heads-up display. All within a UI frame.
namespace hud {

/// One GPU's section of the left panel. `fps` is for its performance per watt.
void draw_gpu_panel(const Hud& display, std::size_t index, float fps);

/// The window with the readings of `QZ.gpuz`.
void draw_gpuz_window(const Hud& display);

/// The score box's table of what each GPU went through.
void draw_gpu_statistics(const Hud& display, int width);

}  // namespace hud
