#pragma once

// The demonstration screen and its pieces. They leave the canvas's state as it was. Times are in seconds.

#include "core/ui/vector/canvas.h"

namespace tvc {

void NVG_drawGraph(nvg::Canvas& canvas, const nvg::Box& box, float time);
/// Two eyes that look at the mouse and blink.
void NVG_drawEyes(nvg::Canvas& canvas, const nvg::Box& box, vec2 mouse, float time);
/// Text broken to the box's width, with a caret under the mouse. It is as high as it needs to be.
void NVG_drawParagraph(nvg::Canvas& canvas, const nvg::Box& box, vec2 mouse);
void NVG_drawColorwheel(nvg::Canvas& canvas, const nvg::Box& box, float time);
/// Every join with every cap.
void NVG_drawLines(nvg::Canvas& canvas, const nvg::Box& box, float time);
void NVG_drawWidths(nvg::Canvas& canvas, vec2 position, float width);
void NVG_drawCaps(nvg::Canvas& canvas, vec2 position, float width);
/// A turning card, of which a scissor keeps one part bright.
void NVG_drawScissor(nvg::Canvas& canvas, vec2 position, float time);

namespace nvg {

/// The whole screen, in a frame of its own.
void draw_demo_screen(Canvas& canvas, int width, int height, vec2 mouse, float time);

}  // namespace nvg
}  // namespace tvc
