#include "core/ui/widgets/orientation_gizmos.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/ui/widgets/transform_gizmo.h"

namespace tvc::imgui {
namespace {

/// Either end of an axis.
struct AxisEnd {
  int axis;
  bool positive;
  vec3 seen;
};

ImVec2 flattened(const vec3& point) { return {point.x, -point.y}; }

/// From back to front.
std::array<AxisEnd, 6> axis_ends(const quat& orientation) {
  std::array<AxisEnd, 6> ends;
  for (int i = 0; i < 6; ++i) ends[i] = {i % 3, i < 3, orientation * kAxes[i % 3] * (i < 3 ? 1 : -1)};
  std::ranges::stable_sort(ends, {}, [](const AxisEnd& end) { return bounded(end.seen.z, -1, 1); });
  return ends;
}

void draw_end(ImDrawList& list, ImVec2 center, float length, float ball, const AxisEnd& end) {
  const ImVec2 tip = center + flattened(end.seen) * length;
  const ImU32 color = ImGui::GetColorU32(kAxisColors[end.axis]);
  if (!end.positive) return list.AddCircle(tip, 0.7f * ball, color, 16, 1.5f);
  list.AddLine(center, tip, color, ball / 3);
  list.AddCircleFilled(tip, ball, color, 16);
  const char name[] = {static_cast<char>('X' + end.axis), 0};
  if (2 * ball >= ImGui::GetFontSize())
    list.AddText(tip - ImGui::CalcTextSize(name) / 2 + ImVec2(1, 0), IM_COL32_BLACK, name);
}

/// The face of a cube that an axis' end points through.
void draw_face(ImDrawList& list, ImVec2 center, float half, const quat& orientation, const AxisEnd& end) {
  const vec3 u = orientation * kAxes[(end.axis + 1) % 3], v = end.seen.cross(u);
  for (const vec3& corner : {u + v, u - v, -u - v, v - u})
    list.PathLineTo(center + flattened(end.seen + corner) * half);
  const float light = 0.35f + 0.5f * end.seen.z;
  list.PathFillConvex(ImGui::GetColorU32({light, light, light, 1}));
}

}  // namespace

void trackball(const char* label, float size, bool single_arrow, quat& orientation) {
  ImGui::InvisibleButton(label, {size, size});
  if (!ImGui::IsItemVisible()) return;
  const float radius = size / 2;
  const ImVec2 moved = ImGui::GetIO().MouseDelta, center = GImGui->LastItemData.Rect.GetCenter();
  if (ImGui::IsItemActive() && !ImGui::IsItemActivated() && ImLengthSqr(moved) > 0) {
    const vec3 axis(moved.y, moved.x, 0);
    orientation = (quat().from_axis_angle(axis, axis.length() / radius * kDegreesPerRadian) * orientation).normalize();
  }

  ImDrawList& list = *ImGui::GetWindowDrawList();
  list.AddCircleFilled(center, radius,
                       ImGui::GetColorU32(ImGui::IsItemHovered() ? ImGuiCol_FrameBgHovered : ImGuiCol_FrameBg), 48);
  const quat shown = quat(orientation).normalize();
  const auto ends = axis_ends(shown);
  const auto draw_axis = [&](const AxisEnd& end, float from) {
    if (!end.positive || (single_arrow && end.axis > 0)) return;
    draw_end(list, center + flattened(end.seen) * radius * from, radius * (0.8f - from), 0.16f * radius, end);
  };
  constexpr float kCube = 0.24f;
  for (int i = 0; i < 3; ++i) draw_axis(ends[i], kCube);
  for (int i = 3; i < 6; ++i) draw_face(list, center, kCube * radius, shown, ends[i]);
  for (int i = 3; i < 6; ++i) draw_axis(ends[i], kCube);
  ImGui::RenderText(ImGui::GetItemRectMin(), label);
}

void view_axes(ImDrawList& list, ImVec2 center, float radius, bool hoverable, float pivot_distance, mat4& view) {
  const float length = 0.8f * radius, ball = 0.18f * radius;
  std::optional<AxisEnd> hovered;
  for (const AxisEnd& end : axis_ends(view.to_quat())) {
    draw_end(list, center, length, ball, end);
    if (ImLengthSqr(center + flattened(end.seen) * length - ImGui::GetMousePos()) < ball * ball) hovered = end;
  }
  if (!hovered || !hoverable || !(pivot_distance > 0)) return;
  list.AddCircle(center + flattened(hovered->seen) * length, ball, IM_COL32_WHITE, 16, 1.5f);
  if (!ImGui::IsMouseClicked(ImGuiMouseButton_Left)) return;

  const vec3 pivot = view.inversed().transform_point({0, 0, -pivot_distance});
  const vec3 outwards = kAxes[hovered->axis] * (hovered->positive ? 1 : -1);
  view.buildRHUVNCameraMatrix(pivot + outwards * pivot_distance, pivot,
                              hovered->axis == 1 ? -kAxisZ * outwards.y : kAxisY);
}

}  // namespace tvc::imgui
