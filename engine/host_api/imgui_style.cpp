#include "engine/host_api/imgui_style.h"

#include "core/ui/style.h"

namespace ui = tvc::imgui;

void tve_imgui_set_color(int code, float r, float g, float b, float a) { ui::set_color(code, r, g, b, a); }
void tve_imgui_get_color(int code, float* rgba) { ui::get_color(code, rgba); }
void tve_imgui_push_style_color(int code, const float* rgba) { ui::push_style_color(code, rgba); }
void tve_imgui_pop_style_color() { ui::pop_style_color(); }
void tve_imgui_push_style_var_1f(int variable, float value) { ui::push_style_var_1f(variable, value); }
void tve_imgui_push_style_var_2f(int variable, float x, float y) { ui::push_style_var_2f(variable, x, y); }
void tve_imgui_pop_style_var(int count) { ui::pop_style_var(count); }
int tve_imgui_set_rounding(const char* name, float radius) { return ui::set_rounding(name, radius); }
void tve_imgui_set_window_rounding(float radius) { ui::set_window_rounding(radius); }
void tve_imgui_set_frame_rounding(float radius) { ui::set_frame_rounding(radius); }
void tve_imgui_set_window_border_size(float size) { ui::set_window_border_size(size); }
void tve_imgui_set_frame_border_size(float size) { ui::set_frame_border_size(size); }
void tve_imgui_set_indent_spacing(float spacing) { ui::set_indent_spacing(spacing); }
void tve_imgui_set_item_spacing(float x, float y) { ui::set_item_spacing(x, y); }
void tve_imgui_get_item_spacing(float* x, float* y) { ui::get_item_spacing(x, y); }
void tve_imgui_set_style_colors(const char* name) { ui::set_style_colors(name); }
