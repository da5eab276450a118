#pragma once

// 2D vector drawing on the current context (see contexts.h); without one, or in another window, nothing happens.
// Coordinates are in the units of the frame, from its top left corner. Colours are red, green, blue and alpha from 0
// to 1, singly or as four floats. A call that lacks a text, a face or a colour that it needs draws nothing.

#include "core/runtime/bytes.h"
#include "core/ui/vector/contexts.h"

namespace tvc::nvg {

// --- Frames and state

/// Begins a frame of this size, which is stretched over the viewport, and resets the state. `pixel_ratio` is the
/// viewport's pixels for each unit of the frame, usually 1.
void begin_frame(int width, int height, float pixel_ratio);
/// Draws the frame into the window or the bound render target. The render states stay as they were.
void end_frame();
/// Pushes the state: the transform, the fill and the text settings.
void save();
/// Pops the state that was saved last.
void restore();
/// Gives the state its defaults. Saved states stay.
void reset();
/// Undoes all moving, turning and scaling.
void reset_transform();
/// Moves the origin of what follows.
void translate(float x, float y);
/// Turns what follows clockwise about the origin, in radians.
void rotate(float angle);
/// Scales what follows about the origin.
void scale(float x, float y);

// --- Paths

/// Empties the path.
void begin_path();
/// Joins the end of the latest contour to its start.
void close_path();
/// Makes the latest contour solid (1, the default) or a hole (2).
void path_winding(int winding);
/// Starts a contour.
void move_to(float x, float y);
/// Continues the contour with a straight line.
void line_to(float x, float y);
/// Continues the contour with a cubic curve that has two control points.
void bezier_to(float c1x, float c1y, float c2x, float c2y, float x, float y);
/// Adds a rectangle to the path.
void rect(float x, float y, float width, float height);
/// Adds a rectangle with round corners to the path.
void rounded_rect(float x, float y, float width, float height, float radius);
/// Adds a circle to the path.
void circle(float radius, float cx, float cy);
/// Adds an ellipse to the path.
void ellipse(float rx, float ry, float cx, float cy);
/// Fills the path with a colour, which text then has too.
void fill_color(float r, float g, float b, float a);
/// Draws a line along the path, with flat ends and pointed corners.
void stroke(float r, float g, float b, float a, float width);
/// Fills the path with a blend from a start point to an end point.
void fill_paint_linear_gradient(float sx, float sy, float ex, float ey, const float* start_color,
                                const float* end_color);
/// Fills the path with a blend across the outline of a rounded box, `feather` wide. It makes good shadows.
void fill_paint_box_gradient(float x, float y, float width, float height, float radius, float feather,
                             const float* inner_color, const float* outer_color);
/// Fills the path with a blend between two circles.
void fill_paint_radial_gradient(float cx, float cy, float inner_radius, float outer_radius, const float* inner_color,
                                const float* outer_color);

// --- Shapes in one call. Each begins a path of its own.

/// Fills a rounded rectangle.
void rounded_rect_draw_fill_color(float width, float height, float radius, float x, float y, float r, float g, float b,
                                  float a);
/// Outlines a rounded rectangle.
void rounded_rect_draw_stroke(float width, float height, float radius, float x, float y, float r, float g, float b,
                              float a, float stroke_width);
/// Fills a rounded rectangle with a blend from top to bottom. `start_color` runs from 0 to 1, but `end_color` from 0 to
/// 255.
void rounded_rect_draw_fill_gradient(float width, float height, float radius, float x, float y,
                                     const float* start_color, const float* end_color);
/// Fills a circle.
void circle_draw_fill_color(float radius, float x, float y, float r, float g, float b, float a);
/// Outlines a circle.
void circle_draw_stroke(float radius, float x, float y, float r, float g, float b, float a, float stroke_width);
/// Fills a circle with a blend from its centre to two radii below. `start_color` runs from 0 to 1, but `end_color` from
/// 0 to 255.
void circle_draw_fill_gradient(float radius, float x, float y, const float* start_color, const float* end_color);
/// Fills an ellipse.
void ellipse_draw_fill_color(float rx, float ry, float cx, float cy, float r, float g, float b, float a);
/// Outlines an ellipse.
void ellipse_draw_stroke(float rx, float ry, float cx, float cy, float r, float g, float b, float a,
                         float stroke_width);
/// Fills an ellipse with a blend from its centre to two radii right and below. `start_color` runs from 0 to 1, but
/// `end_color` from 0 to 255.
void ellipse_draw_fill_gradient(float rx, float ry, float cx, float cy, const float* start_color,
                                const float* end_color);

// --- Text

/// Makes a font file's bytes the face `name`; 0 when there is no context or the font is refused, which is logged with
/// `path`. A built-in font stands in for faces that are not loaded. The widgets use "sans", "sans-bold" and "icons".
int load_font(const char* name, Bytes file, const char* path);
/// Sets the size, the face and the blur radius of text.
void font_params(float size, const char* face, float blur);
/// Sets the spacing of text and its alignment: 1 left, 2 centre or 4 right, plus 8 top, 16 middle, 32 bottom or 64
/// baseline.
void text_params(int align, float letter_spacing, float line_height);
/// Draws a line of UTF-8 text with the latest fill.
void text(float x, float y, const char* text);
/// Gives the left, top, right and bottom of the box that the text would take, before the transform.
void text_bounds(float x, float y, float* bounds, const char* text);
/// Sets the size, the face and the alignment of text. Alignment 0 is left.
void text_prepare(float size, const char* face, int align);
/// Draws a line of text in a colour.
void text_render(float r, float g, float b, float a, float x, float y, const char* text);
/// Sets the size, face, alignment (0 is left) and colour, and draws a line of text.
void text_draw(float size, const char* face, int align, float r, float g, float b, float a, float x, float y,
               const char* text);
/// Fills a rounded rectangle over the box that the text would take.
void text_color_background(float x, float y, float r, float g, float b, float a, float radius, const char* text);

// --- Pictures of widgets, which take no input. A null colour is the widget's own; a button has none.

/// Draws a label.
void label_draw(const char* text, float x, float y, float width, float height, const float* color);
/// Draws a button. `icon` is a code point of the face "icons", or 0. A colour of four zeros gives a plain button.
void button_draw(int icon, const char* text, float x, float y, float width, float height, const float* color);
/// Draws a check box and its label.
void check_box_draw(float x, float y, float width, float height, bool ticked, const char* text, const float* text_color,
                    const float* mark_color);
/// Draws a slider with its knob at `position`, from 0 to 1.
void slider_draw(float position, float x, float y, float width, float height, const float* knob_color);
/// Draws a window with a title and a shadow.
void window_draw(const char* title, float x, float y, float width, float height, const float* background,
                 const float* title_color);
/// Draws a line graph that moves with `time`, in seconds.
void demo_graph_draw(float x, float y, float width, float height, float time);
/// Draws two eyes that follow the mouse and blink.
void demo_eyes_draw(float x, float y, float width, float height, float mouse_x, float mouse_y, float time);
/// Draws the demonstration screen in a frame of its own, so call it outside a frame. 0 without a context.
int render_demo(int width, int height, int mouse_x, int mouse_y, float time);

}  // namespace tvc::nvg
