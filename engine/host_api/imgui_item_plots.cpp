#include "engine/host_api/imgui_item_plots.h"

#include "core/ui/item_plots.h"

namespace ui = tvc::imgui;

int tve_imgui_plot_create(const char* title, int* plot) {
  if (!plot) return 0;
  *plot = ui::imgui_plot_create(title);
  return 1;
}

int tve_imgui_plot_kill(int plot) { return ui::imgui_plot_kill(plot); }

int tve_imgui_plot_draw(int plot, const char* label, int count, float width, float height) {
  return ui::imgui_plot_draw(plot, label, count, width, height);
}

int tve_imgui_plot_set_title(int plot, const char* title) { return ui::imgui_plot_set_title(plot, title); }

int tve_imgui_plot_set_color(int plot, const char* name, float r, float g, float b, float a) {
  return ui::imgui_plot_set_color(plot, name, r, g, b, a);
}

int tve_imgui_plot_set_state(int plot, const char* name, bool on) { return ui::imgui_plot_set_state(plot, name, on); }

int tve_imgui_plot_set_axis_param_bool(int plot, int axis, const char* name, bool on) {
  return ui::imgui_plot_set_axis_param_bool(plot, axis, name, on);
}

int tve_imgui_plot_set_axis_param_int(int plot, int axis, const char* name, int value) {
  return ui::imgui_plot_set_axis_param_int(plot, axis, name, value);
}

int tve_imgui_plot_set_axis_param_float(int plot, int axis, const char* name, float value) {
  return ui::imgui_plot_set_axis_param_float(plot, axis, name, value);
}

int tve_imgui_plot_set_axis_label(int plot, int axis, const char* label) {
  return ui::imgui_plot_set_axis_label(plot, axis, label);
}

int tve_imgui_plot_set_axis_color(int plot, int axis, float r, float g, float b, float a) {
  return ui::imgui_plot_set_axis_color(plot, axis, r, g, b, a);
}

int tve_imgui_plot_axis_scroll(int plot, int axis, float current, float span) {
  return ui::imgui_plot_axis_scroll(plot, axis, current, span);
}

int tve_imgui_plot_add_item(int plot, const char* label, int type) {
  return ui::imgui_plot_add_item(plot, label, type);
}

int tve_imgui_plot_item_set_label(int plot, size_t item, const char* label) {
  return ui::imgui_plot_item_set_label(plot, item, label);
}

int tve_imgui_plot_item_set_color(int plot, size_t item, float r, float g, float b, float a) {
  return ui::imgui_plot_item_set_color(plot, item, r, g, b, a);
}

int tve_imgui_plot_item_set_type(int plot, size_t item, int type) {
  return ui::imgui_plot_item_set_type(plot, item, type);
}

int tve_imgui_plot_item_show(int plot, size_t item, bool shown) { return ui::imgui_plot_item_show(plot, item, shown); }

int tve_imgui_plot_item_set_size(int plot, size_t item, float size) {
  return ui::imgui_plot_item_set_size(plot, item, size);
}

int tve_imgui_plot_item_set_data_begin(int plot, size_t item, int first) {
  return ui::imgui_plot_item_set_data_begin(plot, item, first);
}

int tve_imgui_plot_item_add_data(int plot, size_t item, float x, float y) {
  return ui::imgui_plot_item_add_data(plot, item, x, y);
}

int tve_imgui_plot_item_get_size(int plot, size_t item, size_t* count) {
  return ui::imgui_plot_item_get_size(plot, item, count);
}

int tve_imgui_plot_item_clear_data(int plot, size_t item) { return ui::imgui_plot_item_clear_data(plot, item); }

int tve_imgui_plot_item_resize(int plot, size_t item, size_t count) {
  return ui::imgui_plot_item_resize(plot, item, count);
}

int tve_imgui_plot_item_set_data(int plot, size_t item, size_t point, float x, float y) {
  return ui::imgui_plot_item_set_data(plot, item, point, x, y);
}

int tve_imgui_plot_item_roll_point(int plot, size_t item, float x, float y, float span) {
  return ui::imgui_plot_item_roll_point(plot, item, x, y, span);
}

int tve_imgui_plot_item_buffer_point(int plot, size_t item, float x, float y, int max_size) {
  return ui::imgui_plot_item_buffer_point(plot, item, x, y, max_size);
}

int tve_imgui_plot_is_hovered() { return ui::imgui_plot_is_hovered(); }
void tve_imgui_plot_get_mouse_position(float* x, float* y) { ui::imgui_plot_get_mouse_position(x, y); }
