#pragma once

#include <imgui.h>

#include <array>
#include <optional>

namespace tvc::plot {

/// The enumerations are numbered as scripts know them.
// clang-format off
enum Color {
  kFrameBg, kPlotBg, kPlotBorder, kLegendBg, kLegendBorder, kLegendText, kTitleText, kInlayText, kAxisText, kAxisGrid,
  kAxisTick, kAxisBg, kAxisBgHovered, kAxisBgActive, kSelection, kCrosshair, kColorCount,
};
enum Variable {
  kDefaultSize, kMinSize, kBorderSize, kMinorAlpha, kMajorTickLength, kMinorTickLength, kMajorTickSize, kMinorTickSize,
  kMajorGridSize, kMinorGridSize, kPlotPadding, kLabelPadding, kLegendPadding, kLegendInnerPadding, kLegendSpacing,
  kMouseTextPadding, kFitPadding = 17, kVariableCount = 20,
};
enum Marker {
  kNoMarker = -2, kAutoMarker, kCircle, kSquare, kDiamond, kUp, kDown, kLeft, kRight, kCross, kPlus, kAsterisk,
  kMarkerCount,
};
// clang-format on
inline constexpr int kColormapCount = 16;

/// The look of a whole plot.
struct Style {
  /// Those that are not set come from the UI's style.
  std::array<std::optional<ImVec4>, kColorCount> colors;
  /// Single numbers are in `x`; those of axes have the x axis' in `x` and the y axis' in `y`.
  std::array<ImVec2, kVariableCount> variables = {{{400, 300},
                                                   {60, 40},
                                                   {1, 1},
                                                   {0.25f, 0.25f},
                                                   {8, 8},
                                                   {4, 4},
                                                   {1, 1},
                                                   {1, 1},
                                                   {1, 1},
                                                   {1, 1},
                                                   {10, 10},
                                                   {5, 5},
                                                   {10, 10},
                                                   {5, 5},
                                                   {5, 0},
                                                   {10, 10}}};
  int colormap = 0;

  ImVec4 color(Color which) const;
  ImU32 packed(Color which) const { return ImGui::GetColorU32(color(which)); }
  ImVec2 operator[](Variable which) const { return variables[which]; }

  /// The colour map's colour for the item at that place in the legend.
  ImVec4 item_color(size_t index) const;
};

/// The look of one item. A colour that is not set follows the one before it, and the line's the colour map.
struct ItemStyle {
  std::optional<ImVec4> line, fill, marker_line, marker_fill;
  float weight = 1;
  float fill_alpha = 1;
  int marker = kNoMarker;
  float marker_size = 4;
};

/// Draws a marker of `size` pixels' radius.
void draw_marker(ImDrawList& list, int marker, ImVec2 center, float size, ImU32 outline, ImU32 fill);

}  // namespace tvc::plot
