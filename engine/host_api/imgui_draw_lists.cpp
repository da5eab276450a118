#include "engine/host_api/imgui_draw_lists.h"

#include "core/ui/draw_lists.h"

namespace ui = tvc::imgui;

void tve_imgui_select_draw_list(int list) { ui::select_draw_list(list); }

void tve_imgui_add_line_to_drawlist(float x1, float y1, float x2, float y2, const float* color, float thickness) {
  ui::add_line_to_drawlist(x1, y1, x2, y2, color, thickness);
}

void tve_imgui_add_bezier_curve_to_drawlist(const float* p1, const float* p2, const float* p3, const float* p4,
                                            const float* color, float thickness, int segments) {
  ui::add_bezier_curve_to_drawlist(p1, p2, p3, p4, color, thickness, segments);
}

void tve_imgui_add_circle_to_drawlist(const float* center, float radius, const float* color, float thickness,
                                      int segments, bool filled) {
  ui::add_circle_to_drawlist(center, radius, color, thickness, segments, filled);
}

void tve_imgui_add_quad_to_drawlist(const float* p1, const float* p2, const float* p3, const float* p4,
                                    const float* color, float thickness, bool filled) {
  ui::add_quad_to_drawlist(p1, p2, p3, p4, color, thickness, filled);
}

void tve_imgui_add_rect_to_drawlist(const float* min, const float* max, const float* color, float rounding,
                                    float thickness, bool filled) {
  ui::add_rect_to_drawlist(min, max, color, rounding, thickness, filled);
}

void tve_imgui_add_triangle_to_drawlist(const float* p1, const float* p2, const float* p3, const float* color,
                                        float thickness, bool filled) {
  ui::add_triangle_to_drawlist(p1, p2, p3, color, thickness, filled);
}

void tve_imgui_add_rect_filled_multicolor_to_drawlist(const float* min, const float* max, const float* upper_left,
                                                      const float* upper_right, const float* lower_right,
                                                      const float* lower_left) {
  ui::add_rect_filled_multicolor_to_drawlist(min, max, upper_left, upper_right, lower_right, lower_left);
}

void tve_imgui_add_text_to_drawlist(float font_size, const float* position, const char* text, const float* color,
                                    float wrap_width) {
  ui::add_text_to_drawlist(font_size, position, text, color, wrap_width);
}

void tve_imgui_push_clip_rect(float min_x, float min_y, float max_x, float max_y) {
  ui::push_clip_rect(min_x, min_y, max_x, max_y);
}

void tve_imgui_pop_clip_rect() { ui::pop_clip_rect(); }

void tve_imgui_progress_bar_arc_v1(float size, float angle, float percent, float thickness) {
  ui::progress_bar_arc_v1(size, angle, percent, thickness);
}

void tve_imgui_progress_bar_arc_v2(float size, float angle, float percent, float thickness, float x, float y) {
  ui::progress_bar_arc_v2(size, angle, percent, thickness, x, y);
}

void tve_imgui_fx_drawlist_coding_party_demo(const char* name, const char* title, int unused, int width, int height) {
  ui::fx_drawlist_coding_party(name, title, unused, width, height);
}
