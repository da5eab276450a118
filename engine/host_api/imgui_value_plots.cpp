#include "engine/host_api/imgui_value_plots.h"

#include "core/ui/value_plots.h"
#include "engine/host_api/lookup.h"

namespace ui = tvc::imgui;

size_t tve_imgui_plotline_create(const char* label, size_t count) { return ui::plotline_create(label, count); }

void tve_imgui_plotline_set_value1f(size_t plot, size_t index, float value) {
  ui::plotline_set_value1f(plot, index, value);
}

void tve_imgui_plotline_get_value1f(size_t plot, size_t index, float* value) {
  tve::put(value, ui::plotline_get_value1f(plot, index));
}

void tve_imgui_plotline_draw(size_t plot, int histogram, const char* overlay, int offset, float minimum, float maximum,
                             float width, float height) {
  ui::plotline_draw(plot, histogram, overlay, offset, minimum, maximum, width, height);
}

void tve_imgui_plotline_draw_v2(size_t plot, int histogram, const char* overlay, int count, int offset, float minimum,
                                float maximum, float width, float height) {
  ui::plotline_draw_v2(plot, histogram, overlay, count, offset, minimum, maximum, width, height);
}

int tve_imgui_plot2_create(int capacity, int curves, int* plot) {
  if (!plot) return 0;
  *plot = ui::imgui_plot2_create(capacity, curves);
  return 1;
}

int tve_imgui_plot2_kill(int plot) { return ui::imgui_plot2_kill(plot); }
int tve_imgui_plot2_draw(int plot, const char* label) { return ui::imgui_plot2_draw(plot, label); }

int tve_imgui_plot2_set_value(int plot, int curve, int index, float x, float y) {
  return ui::imgui_plot2_set_value(plot, curve, index, x, y);
}

int tve_imgui_plot2_set_count_and_offset(int plot, int count, int offset) {
  return ui::imgui_plot2_set_count_and_offset(plot, count, offset);
}

int tve_imgui_plot2_set_tooltip_format(int plot, const char* format) {
  return ui::imgui_plot2_set_tooltip_format(plot, format);
}

int tve_imgui_plot2_set_overlay_text(int plot, const char* text) {
  return ui::imgui_plot2_set_overlay_text(plot, text);
}

int tve_imgui_plot2_set_color(int plot, int curve, float r, float g, float b, float a) {
  return ui::imgui_plot2_set_color(plot, curve, r, g, b, a);
}

int tve_imgui_plot2_set_scale(int plot, float minimum, float maximum, int type) {
  return ui::imgui_plot2_set_scale(plot, minimum, maximum, type);
}

int tve_imgui_plot2_set_state(int plot, const char* name, bool on) { return ui::imgui_plot2_set_state(plot, name, on); }

int tve_imgui_plot2_set_frame_size(int plot, float width, float height) {
  return ui::imgui_plot2_set_frame_size(plot, width, height);
}

int tve_imgui_plot2_set_line_thickness(int plot, float thickness) {
  return ui::imgui_plot2_set_line_thickness(plot, thickness);
}

int tve_imgui_plot2_set_grid_size_and_subticks(int plot, int axis, float size, int subticks) {
  return ui::imgui_plot2_set_grid_size_and_subticks(plot, axis, size, subticks);
}
