#include "core/ui/vector/facade.h"

#include "core/runtime/files.h"
#include "core/runtime/log.h"
#include "core/ui/vector/demo.h"
#include "core/ui/vector/widgets.h"

namespace tvc::nvg {
namespace {

constexpr int kHoleWinding = 2;

Canvas* current() { return vgctx && vgctx->is_current() ? vgctx : nullptr; }

void fill(const Paint& paint) {
  if (Canvas* canvas = current()) canvas->fill(paint);
}

void fill_shape_gradient(vec2 start, vec2 run, const float* start_color, const float* end_bytes) {
  if (!start_color || !end_bytes) return;
  const auto byte = [&](int channel) { return std::trunc(bounded(end_bytes[channel], 0, 255)); };
  fill(Paint::linear(start, start + run, vec4(start_color), rgba8(byte(0), byte(1), byte(2), byte(3))));
}

}  // namespace

void begin_frame(int width, int height, float pixel_ratio) {
  if (Canvas* canvas = current()) canvas->begin_frame(width, height, pixel_ratio);
}

void end_frame() {
  if (Canvas* canvas = current()) canvas->end_frame();
}

void save() {
  if (Canvas* canvas = current()) canvas->save();
}

void restore() {
  if (Canvas* canvas = current()) canvas->restore();
}

void reset() {
  if (Canvas* canvas = current()) canvas->state() = {};
}

void reset_transform() {
  if (Canvas* canvas = current()) canvas->state().transform = {};
}

void translate(float x, float y) {
  if (Canvas* canvas = current()) canvas->transform(Transform::translation({x, y}));
}

void rotate(float angle) {
  if (Canvas* canvas = current()) canvas->transform(Transform::rotation(angle));
}

void scale(float x, float y) {
  if (Canvas* canvas = current()) canvas->transform(Transform::scaling({x, y}));
}

void begin_path() {
  if (Canvas* canvas = current()) canvas->begin_path();
}

void close_path() {
  if (Canvas* canvas = current()) canvas->path().close();
}

void path_winding(int winding) {
  if (Canvas* canvas = current()) canvas->path().set_hole(winding == kHoleWinding);
}

void move_to(float x, float y) {
  if (Canvas* canvas = current()) canvas->path().move_to({x, y});
}

void line_to(float x, float y) {
  if (Canvas* canvas = current()) canvas->path().line_to({x, y});
}

void bezier_to(float c1x, float c1y, float c2x, float c2y, float x, float y) {
  if (Canvas* canvas = current()) canvas->path().bezier_to({c1x, c1y}, {c2x, c2y}, {x, y});
}

void rect(float x, float y, float width, float height) {
  if (Canvas* canvas = current()) canvas->path().rect({x, y, width, height});
}

void rounded_rect(float x, float y, float width, float height, float radius) {
  if (Canvas* canvas = current()) canvas->path().rounded_rect({x, y, width, height}, radius);
}

void circle(float radius, float cx, float cy) {
  if (Canvas* canvas = current()) canvas->path().circle({cx, cy}, radius);
}

void ellipse(float rx, float ry, float cx, float cy) {
  if (Canvas* canvas = current()) canvas->path().ellipse({cx, cy}, {rx, ry});
}

void fill_color(float r, float g, float b, float a) {
  if (Canvas* canvas = current()) canvas->fill(vec4(r, g, b, a));
}

void stroke(float r, float g, float b, float a, float width) {
  if (Canvas* canvas = current()) canvas->stroke({r, g, b, a}, {width});
}

void fill_paint_linear_gradient(float sx, float sy, float ex, float ey, const float* start_color,
                                const float* end_color) {
  if (start_color && end_color) fill(Paint::linear({sx, sy}, {ex, ey}, vec4(start_color), vec4(end_color)));
}

void fill_paint_box_gradient(float x, float y, float width, float height, float radius, float feather,
                             const float* inner_color, const float* outer_color) {
  if (inner_color && outer_color) {
    fill(Paint::box({x, y, width, height}, radius, feather, vec4(inner_color), vec4(outer_color)));
  }
}

void fill_paint_radial_gradient(float cx, float cy, float inner_radius, float outer_radius, const float* inner_color,
                                const float* outer_color) {
  if (inner_color && outer_color) {
    fill(Paint::radial({cx, cy}, inner_radius, outer_radius, vec4(inner_color), vec4(outer_color)));
  }
}

void rounded_rect_draw_fill_color(float width, float height, float radius, float x, float y, float r, float g, float b,
                                  float a) {
  begin_path();
  rounded_rect(x, y, width, height, radius);
  fill_color(r, g, b, a);
}

void rounded_rect_draw_stroke(float width, float height, float radius, float x, float y, float r, float g, float b,
                              float a, float stroke_width) {
  begin_path();
  rounded_rect(x, y, width, height, radius);
  stroke(r, g, b, a, stroke_width);
}

void rounded_rect_draw_fill_gradient(float width, float height, float radius, float x, float y,
                                     const float* start_color, const float* end_color) {
  begin_path();
  rounded_rect(x, y, width, height, radius);
  fill_shape_gradient({x, y}, {0, height}, start_color, end_color);
}

void circle_draw_fill_color(float radius, float x, float y, float r, float g, float b, float a) {
  begin_path();
  circle(radius, x, y);
  fill_color(r, g, b, a);
}

void circle_draw_stroke(float radius, float x, float y, float r, float g, float b, float a, float stroke_width) {
  begin_path();
  circle(radius, x, y);
  stroke(r, g, b, a, stroke_width);
}

void circle_draw_fill_gradient(float radius, float x, float y, const float* start_color, const float* end_color) {
  begin_path();
  circle(radius, x, y);
  fill_shape_gradient({x, y}, {0, 2 * radius}, start_color, end_color);
}

void ellipse_draw_fill_color(float rx, float ry, float cx, float cy, float r, float g, float b, float a) {
  begin_path();
  ellipse(rx, ry, cx, cy);
  fill_color(r, g, b, a);
}

void ellipse_draw_stroke(float rx, float ry, float cx, float cy, float r, float g, float b, float a,
                         float stroke_width) {
  begin_path();
  ellipse(rx, ry, cx, cy);
  stroke(r, g, b, a, stroke_width);
}

void ellipse_draw_fill_gradient(float rx, float ry, float cx, float cy, const float* start_color,
                                const float* end_color) {
  begin_path();
  ellipse(rx, ry, cx, cy);
  fill_shape_gradient({cx, cy}, {2 * rx, 2 * ry}, start_color, end_color);
}

int load_font(const char* name, Bytes file, const char* path) {
  Canvas* canvas = current();
  return canvas && name && path && canvas->add_face(name, std::move(file), path);
}

void font_params(float size, const char* face, float blur) {
  Canvas* canvas = current();
  if (!canvas || !face) return;
  TextStyle& style = canvas->state().text;
  style.size = size;
  style.face = face;
  style.blur = blur;
}

void text_params(int align, float letter_spacing, float line_height) {
  Canvas* canvas = current();
  if (!canvas) return;
  TextStyle& style = canvas->state().text;
  style.align = align;
  style.letter_spacing = letter_spacing;
  style.line_height = line_height;
}

void text(float x, float y, const char* text) {
  if (Canvas* canvas = current(); canvas && text) canvas->text({x, y}, text);
}

void text_bounds(float x, float y, float* bounds, const char* text) {
  Canvas* canvas = current();
  if (!canvas || !text) return;
  const Box box = canvas->text_bounds({x, y}, text);
  vec4(box.x, box.y, box.right(), box.bottom()).to_float_array(bounds);
}

void text_prepare(float size, const char* face, int align) {
  Canvas* canvas = current();
  if (!canvas || !face) return;
  TextStyle& style = canvas->state().text;
  style.size = size;
  style.face = face;
  style.align = align == 0 ? kAlignLeft : align;
}

void text_render(float r, float g, float b, float a, float x, float y, const char* text) {
  if (Canvas* canvas = current(); canvas && text) canvas->text({x, y}, text, {r, g, b, a});
}

void text_draw(float size, const char* face, int align, float r, float g, float b, float a, float x, float y,
               const char* text) {
  if (!face) return;
  text_prepare(size, face, align);
  text_render(r, g, b, a, x, y, text);
}

void text_color_background(float x, float y, float r, float g, float b, float a, float radius, const char* text) {
  Canvas* canvas = current();
  if (!canvas || !text) return;
  canvas->begin_path().rounded_rect(canvas->text_bounds({x, y}, text), radius);
  fill_color(r, g, b, a);
}

void label_draw(const char* text, float x, float y, float width, float height, const float* color) {
  if (Canvas* canvas = current(); canvas && text) NVG_drawLabel(*canvas, text, {x, y, width, height}, color);
}

void button_draw(int icon, const char* text, float x, float y, float width, float height, const float* color) {
  if (Canvas* canvas = current(); canvas && text && color) {
    NVG_drawButton(*canvas, icon, text, {x, y, width, height}, vec4(color));
  }
}

void check_box_draw(float x, float y, float width, float height, bool ticked, const char* text, const float* text_color,
                    const float* mark_color) {
  if (Canvas* canvas = current(); canvas && text) {
    NVG_drawCheckBox(*canvas, text, {x, y, width, height}, ticked, text_color, mark_color);
  }
}

void slider_draw(float position, float x, float y, float width, float height, const float* knob_color) {
  if (Canvas* canvas = current()) NVG_drawSlider(*canvas, position, {x, y, width, height}, knob_color);
}

void window_draw(const char* title, float x, float y, float width, float height, const float* background,
                 const float* title_color) {
  if (Canvas* canvas = current(); canvas && title) {
    NVG_drawWindow(*canvas, title, {x, y, width, height}, background, title_color);
  }
}

void demo_graph_draw(float x, float y, float width, float height, float time) {
  if (Canvas* canvas = current()) NVG_drawGraph(*canvas, {x, y, width, height}, time);
}

void demo_eyes_draw(float x, float y, float width, float height, float mouse_x, float mouse_y, float time) {
  if (Canvas* canvas = current()) NVG_drawEyes(*canvas, {x, y, width, height}, {mouse_x, mouse_y}, time);
}

int render_demo(int width, int height, int mouse_x, int mouse_y, float time) {
  Canvas* canvas = current();
  if (canvas) draw_demo_screen(*canvas, width, height, vec2(mouse_x, mouse_y), time);
  return canvas != nullptr;
}

}  // namespace tvc::nvg
