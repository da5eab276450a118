#pragma once

// Plots that keep their axes and their items of points, and are drawn in one call. Axis 0 is x and 1 is y; items count
// from 0. Colours are red, green, blue and alpha from 0 to 1. An unknown id, item, axis or name gives 0.

#include <cstddef>

/// Makes a plot whose axes run from 0 to 100.
int tve_imgui_plot_create(const char* title, int* plot);
/// Frees a plot.
int tve_imgui_plot_kill(int plot);
/// Shows a plot with all its items; the count has no effect. A size of 0 is the default, and -1 the remaining room.
int tve_imgui_plot_draw(int plot, const char* label, int count, float width, float height);

/// Sets the title; an empty one takes no room.
int tve_imgui_plot_set_title(int plot, const char* title);
/// Sets the colour "frame", "background", "border" or "selection".
int tve_imgui_plot_set_color(int plot, const char* name, float r, float g, float b, float a);
/// Switches "show_crosshairs", "show_mouse_pos", "show_legend", "enable_selection" (zoom to a box drawn with the right
/// button) or "enable_controls" (drag to pan, wheel to zoom, double click to fit).
int tve_imgui_plot_set_state(int plot, const char* name, bool on);

/// Switches "show_grid", "show_tick_marks", "show_tick_labels", "adaptive" (as many divisions as fit), "lock_max",
/// "lock_min" or "flip".
int tve_imgui_plot_set_axis_param_bool(int plot, int axis, const char* name, bool on);
/// Sets "divisions", about how many labelled ticks there are, or "subdivisions", the steps between two of them.
int tve_imgui_plot_set_axis_param_int(int plot, int axis, const char* name, int value);
/// Sets "minimum", "maximum" or "zoom_rate".
int tve_imgui_plot_set_axis_param_float(int plot, int axis, const char* name, float value);
/// Sets the text along an axis.
int tve_imgui_plot_set_axis_label(int plot, int axis, const char* label);
/// Sets the colour of an axis' text and grid.
int tve_imgui_plot_set_axis_color(int plot, int axis, float r, float g, float b, float a);
/// Has an axis run from `current - span` to `current`.
int tve_imgui_plot_axis_scroll(int plot, int axis, float current, float span);

/// Adds a yellow line without points and returns its index; -1 for an unknown plot. The type has no effect.
int tve_imgui_plot_add_item(int plot, const char* label, int type);
/// Sets an item's name in the legend.
int tve_imgui_plot_item_set_label(int plot, size_t item, const char* label);
/// Sets an item's colour.
int tve_imgui_plot_item_set_color(int plot, size_t item, float r, float g, float b, float a);
/// Makes an item a line (0), dots (1), standing bars (2) or lying bars (3).
int tve_imgui_plot_item_set_type(int plot, size_t item, int type);
/// Shows or hides an item.
int tve_imgui_plot_item_show(int plot, size_t item, bool shown);
/// Sets the width of a line or the radius of dots, in pixels, or the width of bars in the units of the axis.
int tve_imgui_plot_item_set_size(int plot, size_t item, float size);
/// Sets the point that drawing starts at, wrapped into the item's points.
int tve_imgui_plot_item_set_data_begin(int plot, size_t item, int first);

/// Appends a point.
int tve_imgui_plot_item_add_data(int plot, size_t item, float x, float y);
/// Gets the number of points.
int tve_imgui_plot_item_get_size(int plot, size_t item, size_t* count);
/// Removes all points.
int tve_imgui_plot_item_clear_data(int plot, size_t item);
/// Sets the number of points, at most 16777216; new ones are at the origin.
int tve_imgui_plot_item_resize(int plot, size_t item, size_t count);
/// Moves a point.
int tve_imgui_plot_item_set_data(int plot, size_t item, size_t point, float x, float y);
/// Appends a point at x modulo `span`, and starts afresh whenever that wraps around.
int tve_imgui_plot_item_roll_point(int plot, size_t item, float x, float y, float span);
/// Appends a point, or replaces the oldest once there are `max_size`.
int tve_imgui_plot_item_buffer_point(int plot, size_t item, float x, float y, int max_size);

/// Whether the mouse is over the plot that was drawn last, and where in the units of its axes.
int tve_imgui_plot_is_hovered();
void tve_imgui_plot_get_mouse_position(float* x, float* y);
