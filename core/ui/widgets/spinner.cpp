#include "core/ui/widgets/spinner.h"

#include <algorithm>

namespace tvc::imgui {
namespace {

constexpr float kLargest = 4096;
/// The phase starts again here, before a float gets too coarse for it. Most animations are back at their start then.
constexpr double kLongestPhase = 5040 * 2 * 3.14159265358979323846;
constexpr float kPiecesPerRadian = 8;

}  // namespace

Spinner::Spinner(const char* label, float wanted_radius, float wanted_thickness, const float* rgba, float speed,
                 Caller caller)
    : radius(bounded(wanted_radius, 0, kLargest)), thickness(bounded(wanted_thickness, 0, kLargest)) {
  if (!can_draw(label, caller) || !rgba || radius < 1) return;
  ImGui::Dummy(ImVec2(2 * radius, 2 * (radius + ImGui::GetStyle().FramePadding.y)));
  if (GImGui->CurrentWindow->SkipItems || !ImGui::IsItemVisible()) return;
  list_ = ImGui::GetWindowDrawList();
  center_ = GImGui->LastItemData.Rect.GetCenter();
  color_ = unit_color(rgba);
  phase = std::fmod(ImGui::GetTime() * pixels(speed), kLongestPhase);
}

Spinner Spinner::in(const float* rgba) const {
  Spinner other = *this;
  other.color_ = rgba ? unit_color(rgba) : ImVec4();
  return other;
}

void Spinner::dot(ImVec2 at, float size, float opacity) const {
  list_->AddCircleFilled(on_screen(at), size, color(opacity), static_cast<int>(bounded(3 * size, 8, 32)));
}

void Spinner::line(ImVec2 from, ImVec2 to, float width, float opacity) const {
  list_->PathLineTo(on_screen(from));
  list_->PathLineTo(on_screen(to));
  list_->PathStroke(color(opacity * std::min(width, 1.0f)), ImDrawFlags_None, width);
}

void Spinner::arc(float distance, float from, float sweep, float width, float opacity) const {
  sweep = bounded(sweep, -kTurn, kTurn);
  list_->PathArcTo(center_, distance * radius, from, from + sweep,
                   1 + static_cast<int>(std::abs(sweep) * kPiecesPerRadian));
  list_->PathStroke(color(opacity), ImDrawFlags_None, width);
}

}  // namespace tvc::imgui
