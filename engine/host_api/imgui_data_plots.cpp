#include "engine/host_api/imgui_data_plots.h"

#include "core/ui/data_plots.h"
#include "engine/host_api/lookup.h"

namespace ui = tvc::imgui;

int tve_imgui_implot_create_dataplot(int* data, int capacity) {
  if (!data) return 0;
  *data = ui::implot_create_dataplot(capacity);
  return 1;
}

int tve_imgui_implot_kill_dataplot(int data) { return ui::implot_kill_dataplot(data); }
int tve_imgui_implot_add_data(int data, float x, float y) { return ui::implot_add_data(data, x, y); }

void tve_imgui_implot_get_data_size_and_offset(int data, size_t* size, int* offset) {
  tve::put(size, ui::implot_get_data_size(data));
  tve::put(offset, ui::implot_get_data_offset(data));
}

int tve_imgui_implot_set_data(int data, size_t index, float x, float y) {
  return ui::implot_set_data(data, index, x, y);
}

int tve_imgui_implot_add_pie_chart_data(int data, const char* label, float value) {
  return ui::implot_add_pie_chart_data(data, label, value);
}

int tve_imgui_implot_begin_plot_v2(const char* title, float width, float height, int flags) {
  return ui::implot_begin_plot_v2(title, width, height, flags);
}

int tve_imgui_implot_begin_plot(const char* title, const char* x_label, const char* y_label, float width, float height,
                                int flags, int x_flags, int y_flags, int y2_flags, int y3_flags) {
  return ui::implot_begin_plot(title, x_label, y_label, width, height, flags, x_flags, y_flags, y2_flags, y3_flags);
}

void tve_imgui_implot_end_plot() { ui::implot_end_plot(); }

void tve_imgui_implot_set_next_plot_limits(float min_x, float max_x, float min_y, float max_y, int condition) {
  ui::implot_set_next_plot_limits(min_x, max_x, min_y, max_y, condition);
}

void tve_imgui_implot_setup_axis(const char* label, int axis, int flags) { ui::implot_setup_axis(label, axis, flags); }

void tve_imgui_implot_setup_axis_limits(int axis, double minimum, double maximum, int condition) {
  ui::implot_setup_axis_limits(axis, minimum, maximum, condition);
}

void tve_imgui_implot_setup_axis_format(int axis, const char* format) { ui::implot_setup_axis_format(axis, format); }
void tve_imgui_implot_setup_axis_scale(int axis, int scale) { ui::implot_setup_axis_scale(axis, scale); }
void tve_imgui_implot_setup_legend(int location, int flags) { ui::implot_setup_legend(location, flags); }
void tve_imgui_implot_setup_mouse_text(int location, int flags) { ui::implot_setup_mouse_text(location, flags); }
void tve_imgui_implot_setup_finish() { ui::implot_setup_finish(); }

void tve_imgui_implot_spec_line_params(float r, float g, float b, float a, float weight) {
  ui::implot_spec_line_params(r, g, b, a, weight);
}

void tve_imgui_implot_spec_fill_params(float r, float g, float b, float a, float fill_alpha) {
  ui::implot_spec_fill_params(r, g, b, a, fill_alpha);
}

void tve_imgui_implot_spec_marker_params(int marker, float size, const float* line_color, const float* fill_color) {
  ui::implot_spec_marker_params(marker, size, line_color, fill_color);
}

int tve_imgui_implot_draw_plotline(int data, const char* label, int count, int offset, int flags) {
  return ui::implot_draw_plotline(data, label, count, offset, flags);
}

int tve_imgui_implot_draw_plotscatter(int data, const char* label, int count, int offset, int flags) {
  return ui::implot_draw_plotscatter(data, label, count, offset, flags);
}

int tve_imgui_implot_draw_plotshaded(int data, const char* label, int count, int offset, int flags) {
  return ui::implot_draw_plotshaded(data, label, count, offset, flags);
}

int tve_imgui_implot_draw_plotbars(int data, const char* label, int count, int offset, float bar_size, bool vertical) {
  return ui::implot_draw_plotbars(data, label, count, offset, bar_size, vertical);
}

int tve_imgui_implot_draw_plotpiechart(int data, float x, float y, float radius, bool unused, const char* label_format,
                                       float start_angle) {
  return ui::implot_draw_plotpiechart(data, x, y, radius, unused, label_format, start_angle);
}

void tve_imgui_implot_plottext(const char* text, float x, float y, bool unused, float offset_x, float offset_y) {
  ui::implot_plottext(text, x, y, unused, offset_x, offset_y);
}

void tve_imgui_implot_push_style_color(int color, float r, float g, float b, float a) {
  ui::implot_push_style_color(color, r, g, b, a);
}

void tve_imgui_implot_pop_style_color(int count) { ui::implot_pop_style_color(count); }
void tve_imgui_implot_push_style_var_1f(int variable, float value) { ui::implot_push_style_var_1f(variable, value); }
void tve_imgui_implot_push_style_var_1i(int variable, int value) { ui::implot_push_style_var_1i(variable, value); }
void tve_imgui_implot_pop_style_var(int count) { ui::implot_pop_style_var(count); }
void tve_imgui_implot_push_colormap(int colormap) { ui::implot_push_colormap(colormap); }
void tve_imgui_implot_pop_colormap(int count) { ui::implot_pop_colormap(count); }
int tve_imgui_implot_is_hovered() { return ui::implot_is_hovered(); }
void tve_imgui_implot_get_mouse_pos(int y_axis, float* x, float* y) { ui::implot_get_mouse_pos(y_axis, x, y); }

void tve_imgui_implot_get_mouse_pos_v2(int x_axis, int y_axis, float* x, float* y) {
  ui::implot_get_mouse_pos_v2(x_axis, y_axis, x, y);
}
