#pragma once

// The UI's colours and metrics. Colours are red, green, blue and alpha from 0 to 1. All of this works between frames
// too.

#include "core/math/vec.h"

namespace tvc::imgui {

/// The colour codes. Some colours have several, and a number that is none of these means the text.
// clang-format off
enum ColorCode : int {
  kColorText = 0, kColorWindowBg, kColorTitleBg, kColorPlotLines, kColorFrameBg, kColorTitleBgActive,
  kColorTitleBgCollapsed, kColorPlotHistogram, kColorPopupBg, kColorButton,
  kColorSeparator = 10, kColorResizeGrip, kColorPlotLinesHovered, kColorPlotHistogramHovered, kColorButtonHovered,
  kColorSeparatorHovered, kColorResizeGripHovered, kColorHeader, kColorHeaderHovered, kColorSliderGrab,
  kColorCheckMark = 20, kColorScrollbarBg, kColorScrollbarGrab, kColorScrollbarGrabHovered,
  kColorTextDisabled = 26, kColorChildBg, kColorBorder, kColorBorderShadow,
  kColorFrameBgHovered = 30, kColorFrameBgActive, kColorMenuBarBg, kColorScrollbarGrabActive, kColorSliderGrabActive,
  kColorButtonActive, kColorHeaderActive, kColorSeparatorActive, kColorResizeGripActive,
  kColorTextSelectedBg = 43, kColorModalWindowDimBg, kColorDragDropTarget, kColorNavCursor, kColorNavWindowingHighlight,
  kColorTab = 49, kColorTabHovered, kColorTabSelected, kColorTabDimmed, kColorTabDimmedSelected, kColorTextLink,
  kColorTableHeaderBg = 55, kColorTableBorderStrong, kColorTableBorderLight, kColorTableRowBg, kColorTableRowBgAlt,
  kColorCheckboxSelectedBg = 60,
};
// clang-format on

/// The `ImGuiCol` of a code in the linked Dear ImGui. The two colours that it lacks follow its last one.
int get_color_index(int code);

/// Sets a colour of the style by its code, 0 to 60.
void set_color(int code, float r, float g, float b, float a);
void set_color(int code, const vec4& color);
void set_color(int code, const float* rgba);
/// Gets a colour of the style by its code.
void get_color(int code, float* rgba);

/// Changes a colour until `pop_style_color`.
void push_style_color(int code, const float* rgba);
void push_style_color(int code, const vec4& color);
/// Takes back one pushed colour.
void pop_style_color();

/// Changes a style variable of one or of two numbers until `pop_style_var`.
void push_style_var_1f(int variable, float value);
void push_style_var_2f(int variable, float x, float y);
/// Takes back that many pushed style variables.
void pop_style_var(int count);

/// Sets the corner radius of "window", "child", "popup", "frame", "scrollbar", "grab" or "tab"; 0 for other names.
int set_rounding(const char* name, float radius);
/// Sets the corner radius of windows, or of the frames around widgets.
void set_window_rounding(float radius);
void set_frame_rounding(float radius);
/// Sets the width of the line around windows, or around widgets.
void set_window_border_size(float size);
void set_frame_border_size(float size);
/// Sets how far tree nodes indent.
void set_indent_spacing(float spacing);
/// The gap between items.
void set_item_spacing(float x, float y);
void get_item_spacing(float* x, float* y);

/// Applies a preset over the current style: "classic", "dark", "light", "light_green", "selvane", "sorrel", "murvit",
/// "fromhue", "cherry", "dark2" or "corporate_grey". Other names change nothing.
void set_style_colors(const char* name);

/// The presets of those names.
void style_light_green();
void style_selvane();
void style_sorrel();
void style_murvit();
void style_fromhue();
void style_cherry();
void style_dark2();
void style_corporate_grey();

}  // namespace tvc::imgui
