#pragma once

// Plots of a fixed number of values, which start at 0: bare plot lines, and "plot2" with several curves, a grid and
// a tooltip. Colours are red, green, blue and alpha from 0 to 1. An index outside the values is ignored.

#include <cstddef>

/// Makes a plot line, which lasts until the UI is terminated. Returns its index, or 4294967295 without a label or
/// for a count outside 1 to 16777216.
size_t tve_imgui_plotline_create(const char* label, size_t count);
/// One value of a plot line.
void tve_imgui_plotline_set_value1f(size_t plot, size_t index, float value);
void tve_imgui_plotline_get_value1f(size_t plot, size_t index, float* value);
/// Shows the values as a line or a histogram, starting at `offset` and wrapping around.
void tve_imgui_plotline_draw(size_t plot, int histogram, const char* overlay, int offset, float minimum, float maximum,
                             float width, float height);
/// The same for the first `count` values; -1 is all.
void tve_imgui_plotline_draw_v2(size_t plot, int histogram, const char* overlay, int count, int offset, float minimum,
                                float maximum, float width, float height);

/// Makes a plot of curves that share `capacity` x values. Its id is 0 when either number is below 1.
int tve_imgui_plot2_create(int capacity, int curves, int* plot);
/// Frees a plot.
int tve_imgui_plot2_kill(int plot);
/// Shows a plot.
int tve_imgui_plot2_draw(int plot, const char* label);
/// Sets an x value and a curve's y value there. A plot with one curve takes any curve number.
int tve_imgui_plot2_set_value(int plot, int curve, int index, float x, float y);
/// Has `count` values drawn, starting at `offset` and wrapping around.
int tve_imgui_plot2_set_count_and_offset(int plot, int count, int offset);
/// Sets the tooltip: at most 127 characters, with floating-point conversions for x and y.
int tve_imgui_plot2_set_tooltip_format(int plot, const char* format);
/// Sets a text of at most 127 characters that is shown over the plot.
int tve_imgui_plot2_set_overlay_text(int plot, const char* text);
/// Sets a curve's colour.
int tve_imgui_plot2_set_color(int plot, int curve, float r, float g, float b, float a);
/// Sets the range of the y axis, and whether it is linear (0) or logarithmic (1).
int tve_imgui_plot2_set_scale(int plot, float minimum, float maximum, int type);
/// Switches "show_tooltip", "show_grid_x", "show_grid_y" or "show_selection" (a range marked by dragging).
int tve_imgui_plot2_set_state(int plot, const char* name, bool on);
/// Sets the size in pixels.
int tve_imgui_plot2_set_frame_size(int plot, float width, float height);
/// Sets the width of the curves in pixels.
int tve_imgui_plot2_set_line_thickness(int plot, float thickness);
/// Sets the distance between the grid lines of axis 0 (x) or 1 (y), in its units, and the steps between two of them.
int tve_imgui_plot2_set_grid_size_and_subticks(int plot, int axis, float size, int subticks);
