#pragma once

// Plots that are put together in every frame: begin one, set it up, draw data series into it, end it. Flags, colours,
// style variables, markers and colour maps are numbered as in ImPlot. Drag to pan, turn the wheel to zoom, draw a box
// with the right button to zoom to it, double click to fit, and click the legend to hide a series.

#include <cstddef>

/// Makes a data series. With a capacity above 0 it keeps only that many of the latest points.
int tve_imgui_implot_create_dataplot(int* data, int capacity);
/// Frees a data series.
int tve_imgui_implot_kill_dataplot(int data);
/// Appends a point, or replaces the oldest of a full series.
int tve_imgui_implot_add_data(int data, float x, float y);
/// The number of points, and the index of the oldest.
void tve_imgui_implot_get_data_size_and_offset(int data, size_t* size, int* offset);
/// Moves a point.
int tve_imgui_implot_set_data(int data, size_t index, float x, float y);
/// Appends a slice for the series' pie chart.
int tve_imgui_implot_add_pie_chart_data(int data, const char* label, float value);

/// Begins a plot and answers whether it is visible; only then call `implot_end_plot`. A size of 0 is the default, and
/// -1 the remaining room.
int tve_imgui_implot_begin_plot_v2(const char* title, float width, float height, int flags);
/// Begins a plot and answers whether it is visible; only then call `implot_end_plot`. A size of 0 is the default, and
/// -1 the remaining room. The labels and the axes' flags have no effect.
int tve_imgui_implot_begin_plot(const char* title, const char* x_label, const char* y_label, float width, float height,
                                int flags, int x_flags, int y_flags, int y2_flags, int y3_flags);
/// Ends the plot.
void tve_imgui_implot_end_plot();
/// Sets the ranges of the plot that begins next: always (condition 1), or once (0 or 2).
void tve_imgui_implot_set_next_plot_limits(float min_x, float max_x, float min_y, float max_y, int condition);

/// Shows and labels an axis: 0 to 2 are x axes and 3 to 5 y axes. Setting up comes before the first series.
void tve_imgui_implot_setup_axis(const char* label, int axis, int flags);
/// Sets the range of the y axis (1) or the x axis (any other number): always (condition 0 or 1), or once (2).
void tve_imgui_implot_setup_axis_limits(int axis, double minimum, double maximum, int condition);
/// Sets the format of the ticks of the y axis (1) or the x axis, with one floating-point conversion.
void tve_imgui_implot_setup_axis_format(int axis, const char* format);
/// Makes the y axis (1) or the x axis linear (0), time in seconds since 1970 (1), logarithmic (2) or logarithmic on
/// both sides of zero (3).
void tve_imgui_implot_setup_axis_scale(int axis, int scale);
/// Places the legend, or the mouse's coordinates: 0 is the centre; add 1 for north, 2 south, 4 west and 8 east.
void tve_imgui_implot_setup_legend(int location, int flags);
void tve_imgui_implot_setup_mouse_text(int location, int flags);
/// Ends the setting up, as the first series does.
void tve_imgui_implot_setup_finish();

/// Sets the look of all series from now on. A colour with an alpha of -1 is taken from the colour map.
void tve_imgui_implot_spec_line_params(float r, float g, float b, float a, float weight);
void tve_imgui_implot_spec_fill_params(float r, float g, float b, float a, float fill_alpha);
void tve_imgui_implot_spec_marker_params(int marker, float size, const float* line_color, const float* fill_color);

/// Draws `count` points (-1 for all) from `offset` on (-1 for the oldest). Only lines heed the flags.
int tve_imgui_implot_draw_plotline(int data, const char* label, int count, int offset, int flags);
int tve_imgui_implot_draw_plotscatter(int data, const char* label, int count, int offset, int flags);
int tve_imgui_implot_draw_plotshaded(int data, const char* label, int count, int offset, int flags);
/// Draws `count` points (-1 for all) from `offset` on (-1 for the oldest) as bars. Standing ones rise to y at x; lying
/// ones reach to x at y.
int tve_imgui_implot_draw_plotbars(int data, const char* label, int count, int offset, float bar_size, bool vertical);
/// Draws the series' slices anticlockwise from an angle in degrees. Values that sum to less than 1 leave a gap.
int tve_imgui_implot_draw_plotpiechart(int data, float x, float y, float radius, bool unused, const char* label_format,
                                       float start_angle);
/// Draws text centred on a point of the plot and moved by some pixels.
void tve_imgui_implot_plottext(const char* text, float x, float y, bool unused, float offset_x, float offset_y);

/// Changes a colour of the plots until the pop.
void tve_imgui_implot_push_style_color(int color, float r, float g, float b, float a);
void tve_imgui_implot_pop_style_color(int count);
/// Changes a style variable of the plots until the pop. One of two numbers gets the value in both.
void tve_imgui_implot_push_style_var_1f(int variable, float value);
void tve_imgui_implot_push_style_var_1i(int variable, int value);
void tve_imgui_implot_pop_style_var(int count);
/// Chooses the colours that series get, 0 to 15, until the pop.
void tve_imgui_implot_push_colormap(int colormap);
void tve_imgui_implot_pop_colormap(int count);

/// Whether the mouse is over the current plot.
int tve_imgui_implot_is_hovered();
/// Where the mouse is in the units of the current plot's axes; a negative number means the first.
void tve_imgui_implot_get_mouse_pos(int y_axis, float* x, float* y);
void tve_imgui_implot_get_mouse_pos_v2(int x_axis, int y_axis, float* x, float* y);
