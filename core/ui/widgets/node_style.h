#pragma once

#include <imgui.h>

#include <array>

namespace tvc::imgui {

/// The look of the node editor. Callers address colours and variables by these numbers.
struct NodeStyle {
  /// The first three of nodes, title bars, links and the minimap's nodes are runs: plain, hovered, selected.
  // clang-format off
  enum Color {
    kNode, kNodeHovered, kNodeSelected, kNodeOutline, kTitleBar, kTitleBarHovered, kTitleBarSelected,
    kLink, kLinkHovered, kLinkSelected, kPin, kPinHovered, kBox, kBoxOutline, kGridBackground, kGridLine,
    kGridLinePrimary, kMap, kMapHovered, kMapOutline, kMapOutlineHovered, kMapNode, kMapNodeHovered, kMapNodeSelected,
    kMapNodeOutline, kMapLink, kMapLinkSelected, kMapCanvas, kMapCanvasOutline, kColorCount
  };
  enum Variable {
    kGridSpacing, kCornerRounding, kPadding, kBorderThickness, kLinkThickness, kLinkSegmentsPerLength,
    kLinkHoverDistance, kPinCircleRadius, kPinQuadSide, kPinTriangleSide, kPinLineThickness, kPinHoverRadius,
    kPinOffset, kMapPadding, kMapOffset, kVariableCount
  };

  std::array<ImU32, kColorCount> colors = {
      IM_COL32(44, 48, 58, 255), IM_COL32(54, 59, 71, 255), IM_COL32(58, 64, 78, 255), IM_COL32(96, 104, 122, 255),
      IM_COL32(46, 84, 128, 255), IM_COL32(58, 104, 156, 255), IM_COL32(72, 132, 198, 255),
      IM_COL32(122, 156, 196, 230), IM_COL32(170, 204, 244, 255), IM_COL32(250, 196, 96, 255),
      IM_COL32(122, 170, 226, 255), IM_COL32(214, 232, 255, 255),
      IM_COL32(90, 150, 230, 40), IM_COL32(90, 150, 230, 180),
      IM_COL32(24, 26, 32, 230), IM_COL32(255, 255, 255, 14), IM_COL32(255, 255, 255, 36),
      IM_COL32(12, 14, 18, 170), IM_COL32(12, 14, 18, 220), IM_COL32(130, 138, 154, 110), IM_COL32(130, 138, 154, 220),
      IM_COL32(150, 160, 180, 140), IM_COL32(200, 208, 224, 220), IM_COL32(96, 160, 232, 255),
      IM_COL32(200, 208, 224, 90), IM_COL32(122, 156, 196, 200), IM_COL32(250, 196, 96, 255),
      IM_COL32(255, 255, 255, 18), IM_COL32(255, 255, 255, 140)};
  // clang-format on
  std::array<float, kVariableCount> variables = {24, 4, 8, 1, 2.5f, 0.15f, 6, 4, 7, 10, 1.5f, 10, 0, 6, 6};

  /// The colour `step` places after `first`, with the UI's alpha.
  ImU32 color(Color first, int step = 0) const { return ImGui::GetColorU32(colors[first + step]); }
  float operator[](Variable variable) const { return variables[variable]; }
};

}  // namespace tvc::imgui
