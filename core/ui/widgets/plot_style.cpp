#include "core/ui/widgets/plot_style.h"

#include <cmath>

#include "core/math/vec.h"
#include "core/ui/internal.h"

namespace tvc::plot {
namespace {

/// What each colour is when it is not set: one of the UI's, at a fraction of its alpha.
constexpr std::pair<ImGuiCol, float> kDefaultColors[kColorCount] = {
    {ImGuiCol_FrameBg, 1},
    {ImGuiCol_WindowBg, 1},
    {ImGuiCol_Border, 1},
    {ImGuiCol_PopupBg, 1},
    {ImGuiCol_Border, 1},
    {ImGuiCol_Text, 1},
    {ImGuiCol_Text, 1},
    {ImGuiCol_Text, 1},
    {ImGuiCol_Text, 1},
    {ImGuiCol_Text, 0.25f},
    {ImGuiCol_Text, 0.25f},
    {ImGuiCol_Text, 0},
    {ImGuiCol_ButtonHovered, 0.5f},
    {ImGuiCol_ButtonActive, 0.5f},
    {ImGuiCol_DragDropTarget, 1},
    {ImGuiCol_Text, 0.5f},
};

// The first four maps walk round the hues at a saturation and a value; "paired" stays on each hue for two colours.
constexpr int kPaired = 3;
constexpr float kHueMaps[][2] = {{0.6f, 0.85f}, {0.85f, 0.7f}, {0.3f, 0.97f}, {0.8f, 0.8f}};

// The others are gradients through five colours, 0xRRGGBB.
constexpr int kGradientSteps = 9;
constexpr unsigned kGradients[][5] = {
    {0x440154, 0x3B528B, 0x21918C, 0x5EC962, 0xFDE725},  // viridis
    {0x0D0887, 0x7E03A8, 0xCC4778, 0xF89540, 0xF0F921},  // plasma
    {0x500000, 0xC00000, 0xFF6000, 0xFFE000, 0xFFFFFF},  // hot
    {0x00FFFF, 0x40C0FF, 0x8080FF, 0xC040FF, 0xFF00FF},  // cool
    {0x502828, 0xA06868, 0xD0A890, 0xE8E4B8, 0xFFFFFF},  // pink
    {0x0000C0, 0x00C0FF, 0x80FF80, 0xFFC000, 0xC00000},  // jet
    {0xE0D8E0, 0x6078B8, 0x301838, 0xB05850, 0xD8C0B8},  // twilight
    {0x780820, 0xE08068, 0xF8F8F8, 0x68A8D0, 0x083868},  // red to blue
    {0x583008, 0xD0A050, 0xF4F4F4, 0x58B0A8, 0x004030},  // brown to blue-green
    {0x900050, 0xE898C8, 0xF8F8F8, 0x98C860, 0x286418},  // pink to yellow-green
    {0xA00040, 0xF89050, 0xFFFFC0, 0x88D0A0, 0x6050A0},  // spectral
    {0xFFFFFF, 0xC8C8C8, 0x909090, 0x505050, 0x000000},  // greys
};
static_assert(std::size(kHueMaps) + std::size(kGradients) == kColormapCount);

ImVec4 from_hex(unsigned rgb) { return ImColor(int(rgb >> 16), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)); }

/// Every marker is a regular polygon, or the spokes to its corners.
constexpr struct {
  int corners;
  float degrees;  ///< Of the first corner, clockwise from the right.
  bool spokes;
} kMarkers[kMarkerCount] = {{10, 0, false},  {4, 45, false}, {4, 0, false}, {3, -90, false}, {3, 90, false},
                            {3, 180, false}, {3, 0, false},  {4, 45, true}, {4, 0, true},    {6, 90, true}};

}  // namespace

ImVec4 Style::color(Color which) const {
  const auto [source, alpha] = kDefaultColors[which];
  return colors[which].value_or(ImGui::GetStyleColorVec4(source) * ImVec4(1, 1, 1, alpha));
}

ImVec4 Style::item_color(size_t index) const {
  if (colormap < std::ssize(kHueMaps)) {
    constexpr float kBlue = 0.59f, kGoldenTurn = 0.381966f;
    const bool pale = colormap == kPaired && index % 2 == 0;
    const float hue = std::fmod(kBlue + kGoldenTurn * (colormap == kPaired ? index / 2 : index), 1.0f);
    return ImColor::HSV(hue, pale ? 0.3f : kHueMaps[colormap][0], kHueMaps[colormap][1]);
  }
  const auto& stops = kGradients[colormap - std::size(kHueMaps)];
  const size_t step = index % kGradientSteps;
  return ImLerp(from_hex(stops[step / 2]), from_hex(stops[(step + 1) / 2]), 0.5f);
}

void draw_marker(ImDrawList& list, int marker, ImVec2 center, float size, ImU32 outline, ImU32 fill) {
  const auto& shape = kMarkers[marker];
  ImVec2 corners[kMarkers[kCircle].corners];
  for (int i = 0; i < shape.corners; ++i) {
    const float angle = shape.degrees * kRadiansPerDegree + 2 * kPi * i / shape.corners;
    corners[i] = center + ImVec2(std::cos(angle), std::sin(angle)) * size;
    if (shape.spokes) list.AddLine(center, corners[i], outline);
  }
  if (shape.spokes) return;
  list.AddConvexPolyFilled(corners, shape.corners, fill);
  list.AddPolyline(corners, shape.corners, outline, ImDrawFlags_Closed, 1);
}

}  // namespace tvc::plot
