#include "engine/host_api/nanovg.h"

#include "core/runtime/log.h"
#include "core/ui/vector/facade.h"
#include "engine/host_api/demo_files.h"
#include "engine/host_api/lookup.h"

namespace nvg = tvc::nvg;

int tve_nanovg_init(bool antialias) {
  return tve::with_renderer(0, [&](tvc::Renderer& renderer) { return nvg::init(&renderer, antialias); });
}

int tve_nanovg_terminate() {
  return tve::with_renderer(0, [](tvc::Renderer& renderer) { nvg::terminate(&renderer); });
}

int tve_nanovg_begin_frame(int width, int height, float pixel_ratio) {
  nvg::begin_frame(width, height, pixel_ratio);
  return 1;
}

int tve_nanovg_end_frame() {
  nvg::end_frame();
  return 1;
}

int tve_nanovg_save() {
  nvg::save();
  return 1;
}

int tve_nanovg_restore() {
  nvg::restore();
  return 1;
}

int tve_nanovg_reset() {
  nvg::reset();
  return 1;
}

int tve_nanovg_reset_transform() {
  nvg::reset_transform();
  return 1;
}

int tve_nanovg_translate(float x, float y) {
  nvg::translate(x, y);
  return 1;
}

int tve_nanovg_rotate(float angle) {
  nvg::rotate(angle);
  return 1;
}

int tve_nanovg_scale(float x, float y) {
  nvg::scale(x, y);
  return 1;
}

int tve_nanovg_begin_path() {
  nvg::begin_path();
  return 1;
}

int tve_nanovg_close_path() {
  nvg::close_path();
  return 1;
}

int tve_nanovg_path_winding(int winding) {
  nvg::path_winding(winding);
  return 1;
}

int tve_nanovg_move_to(float x, float y) {
  nvg::move_to(x, y);
  return 1;
}

int tve_nanovg_line_to(float x, float y) {
  nvg::line_to(x, y);
  return 1;
}

int tve_nanovg_bezier_to(float c1x, float c1y, float c2x, float c2y, float x, float y) {
  nvg::bezier_to(c1x, c1y, c2x, c2y, x, y);
  return 1;
}

int tve_nanovg_rect(float x, float y, float width, float height) {
  nvg::rect(x, y, width, height);
  return 1;
}

int tve_nanovg_rounded_rect(float x, float y, float width, float height, float radius) {
  nvg::rounded_rect(x, y, width, height, radius);
  return 1;
}

int tve_nanovg_circle(float radius, float cx, float cy) {
  nvg::circle(radius, cx, cy);
  return 1;
}

int tve_nanovg_ellipse(float rx, float ry, float cx, float cy) {
  nvg::ellipse(rx, ry, cx, cy);
  return 1;
}

int tve_nanovg_fill_color(float r, float g, float b, float a) {
  nvg::fill_color(r, g, b, a);
  return 1;
}

int tve_nanovg_stroke(float r, float g, float b, float a, float width) {
  nvg::stroke(r, g, b, a, width);
  return 1;
}

int tve_nanovg_fill_paint_linear_gradient(float sx, float sy, float ex, float ey, const float* start_color,
                                          const float* end_color) {
  nvg::fill_paint_linear_gradient(sx, sy, ex, ey, start_color, end_color);
  return 1;
}

int tve_nanovg_fill_paint_box_gradient(float x, float y, float width, float height, float radius, float feather,
                                       const float* inner_color, const float* outer_color) {
  nvg::fill_paint_box_gradient(x, y, width, height, radius, feather, inner_color, outer_color);
  return 1;
}

int tve_nanovg_fill_paint_radial_gradient(float cx, float cy, float inner_radius, float outer_radius,
                                          const float* inner_color, const float* outer_color) {
  nvg::fill_paint_radial_gradient(cx, cy, inner_radius, outer_radius, inner_color, outer_color);
  return 1;
}

int tve_nanovg_rounded_rect_draw_fill_color(float width, float height, float radius, float x, float y, float r, float g,
                                            float b, float a) {
  nvg::rounded_rect_draw_fill_color(width, height, radius, x, y, r, g, b, a);
  return 1;
}

int tve_nanovg_rounded_rect_draw_stroke(float width, float height, float radius, float x, float y, float r, float g,
                                        float b, float a, float stroke_width) {
  nvg::rounded_rect_draw_stroke(width, height, radius, x, y, r, g, b, a, stroke_width);
  return 1;
}

int tve_nanovg_rounded_rect_draw_fill_gradient(float width, float height, float radius, float x, float y,
                                               const float* start_color, const float* end_color) {
  nvg::rounded_rect_draw_fill_gradient(width, height, radius, x, y, start_color, end_color);
  return 1;
}

int tve_nanovg_circle_draw_fill_color(float radius, float x, float y, float r, float g, float b, float a) {
  nvg::circle_draw_fill_color(radius, x, y, r, g, b, a);
  return 1;
}

int tve_nanovg_circle_draw_stroke(float radius, float x, float y, float r, float g, float b, float a,
                                  float stroke_width) {
  nvg::circle_draw_stroke(radius, x, y, r, g, b, a, stroke_width);
  return 1;
}

int tve_nanovg_circle_draw_fill_gradient(float radius, float x, float y, const float* start_color,
                                         const float* end_color) {
  nvg::circle_draw_fill_gradient(radius, x, y, start_color, end_color);
  return 1;
}

int tve_nanovg_load_font(const char* name, const char* path) {
  if (!name || !path) return 0;
  std::optional<tvc::Bytes> file = tve::read_demo_path(path);
  if (!file) {
    tvc::tracef_error("NanoVG - unable to load a TrueType font from file (%s): %s", path, tve::kNotInDemo);
    return 0;
  }
  return nvg::load_font(name, std::move(*file), path);
}

int tve_nanovg_font_params(float size, const char* face, float blur) {
  nvg::font_params(size, face, blur);
  return 1;
}

int tve_nanovg_text_params(int align, float letter_spacing, float line_height) {
  nvg::text_params(align, letter_spacing, line_height);
  return 1;
}

int tve_nanovg_text(float x, float y, const char* text) {
  nvg::text(x, y, text);
  return 1;
}

int tve_nanovg_text_bounds(float x, float y, float* bounds, const char* text) {
  nvg::text_bounds(x, y, bounds, text);
  return 1;
}

int tve_nanovg_text_prepare(float size, const char* face, int align) {
  nvg::text_prepare(size, face, align);
  return 1;
}

int tve_nanovg_text_render(float r, float g, float b, float a, float x, float y, const char* text) {
  nvg::text_render(r, g, b, a, x, y, text);
  return 1;
}

int tve_nanovg_text_draw(float size, const char* face, int align, float r, float g, float b, float a, float x, float y,
                         const char* text) {
  nvg::text_draw(size, face, align, r, g, b, a, x, y, text);
  return 1;
}

int tve_nanovg_label_draw(const char* text, float x, float y, float width, float height, const float* color) {
  nvg::label_draw(text, x, y, width, height, color);
  return 1;
}

int tve_nanovg_button_draw(int icon, const char* text, float x, float y, float width, float height,
                           const float* color) {
  nvg::button_draw(icon, text, x, y, width, height, color);
  return 1;
}

int tve_nanovg_check_box_draw(float x, float y, float width, float height, bool ticked, const char* text,
                              const float* text_color, const float* mark_color) {
  nvg::check_box_draw(x, y, width, height, ticked, text, text_color, mark_color);
  return 1;
}

int tve_nanovg_slider_draw(float position, float x, float y, float width, float height, const float* knob_color) {
  nvg::slider_draw(position, x, y, width, height, knob_color);
  return 1;
}

int tve_nanovg_window_draw(const char* title, float x, float y, float width, float height, const float* background,
                           const float* title_color) {
  nvg::window_draw(title, x, y, width, height, background, title_color);
  return 1;
}

int tve_nanovg_demo_graph_draw(float x, float y, float width, float height, float time) {
  nvg::demo_graph_draw(x, y, width, height, time);
  return 1;
}

int tve_nanovg_demo_eyes_draw(float x, float y, float width, float height, float mouse_x, float mouse_y, float time) {
  nvg::demo_eyes_draw(x, y, width, height, mouse_x, mouse_y, time);
  return 1;
}

int tve_nanovg_render_demo(int width, int height, int mouse_x, int mouse_y, float time) {
  return nvg::render_demo(width, height, mouse_x, mouse_y, time);
}
