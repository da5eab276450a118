#pragma once

// The UI's colours and metrics. Colours are red, green, blue and alpha from 0 to 1. All of this works between frames
// too.

/// Sets a colour of the style by its code, 0 to 60.
void tve_imgui_set_color(int code, float r, float g, float b, float a);
/// Gets a colour of the style by its code.
void tve_imgui_get_color(int code, float* rgba);

/// Changes a colour until `pop_style_color`.
void tve_imgui_push_style_color(int code, const float* rgba);
/// Takes back one pushed colour.
void tve_imgui_pop_style_color();

/// Changes a style variable of one or of two numbers until `pop_style_var`.
void tve_imgui_push_style_var_1f(int variable, float value);
void tve_imgui_push_style_var_2f(int variable, float x, float y);
/// Takes back that many pushed style variables.
void tve_imgui_pop_style_var(int count);

/// Sets the corner radius of "window", "child", "popup", "frame", "scrollbar", "grab" or "tab"; 0 for other names.
int tve_imgui_set_rounding(const char* name, float radius);
/// Sets the corner radius of windows, or of the frames around widgets.
void tve_imgui_set_window_rounding(float radius);
void tve_imgui_set_frame_rounding(float radius);
/// Sets the width of the line around windows, or around widgets.
void tve_imgui_set_window_border_size(float size);
void tve_imgui_set_frame_border_size(float size);
/// Sets how far tree nodes indent.
void tve_imgui_set_indent_spacing(float spacing);
/// The gap between items.
void tve_imgui_set_item_spacing(float x, float y);
void tve_imgui_get_item_spacing(float* x, float* y);

/// Applies a preset over the current style: "classic", "dark", "light", "light_green", "selvane", "sorrel", "murvit",
/// "fromhue", "cherry", "dark2" or "corporate_grey". Other names change nothing.
void tve_imgui_set_style_colors(const char* name);
