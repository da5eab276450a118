#include "core/ui/knobs.h"

#include <algorithm>
#include <cmath>

#include "core/math/vec.h"
#include "core/ui/internal.h"

namespace tvc::imgui {
namespace {

enum Variant { kTick = 1, kDot = 2, kWiper = 4, kWiperOnly = 8, kWiperDot = 16, kStepped = 32, kRings = 64 };
enum KnobFlags { kNoTitle = 1, kNoField = 2, kTooltip = 4, kSideways = 8, kUpright = 16 };
enum ToggleFlags { kAnimated = 1, kFrameBorder = 8, kKnobBorder = 16 };

constexpr float kPixelsPerRange = 250;
constexpr float kFirstAngle = 0.75f * kPi, kSweep = 1.5f * kPi;
constexpr int kMaxSteps = 128, kSegments = 40;

/// The face of a knob. Lengths are fractions of its radius, and turns run from 0 to 1 over its range.
struct Dial {
  ImDrawList& list;
  ImVec2 center;
  float radius;

  static float angle(float turn) { return kFirstAngle + kSweep * turn; }
  ImVec2 at(float turn, float out) const {
    return center + ImVec2(std::cos(angle(turn)), std::sin(angle(turn))) * radius * out;
  }
  void disc(ImVec2 where, float size, ImU32 color) const {
    list.AddCircleFilled(where, size * radius, color, kSegments);
  }
  void tick(float turn, float from, float to, float width, ImU32 color) const {
    list.AddLine(at(turn, from), at(turn, to), color, width * radius);
  }
  void arc(float from, float to, float out, float width, ImU32 color) const {
    list.PathArcTo(center, out * radius, angle(from), angle(to), kSegments);
    list.PathStroke(color, ImDrawFlags_None, width * radius);
  }
};

void draw_knob(const Dial& dial, int variant, float turn, int steps) {
  const bool active = ImGui::IsItemActive(), hovered = ImGui::IsItemHovered();
  const ImU32 body = ImGui::GetColorU32(active    ? ImGuiCol_ButtonActive
                                        : hovered ? ImGuiCol_ButtonHovered
                                                  : ImGuiCol_Button);
  const ImU32 track = ImGui::GetColorU32(ImGuiCol_FrameBg), fill = ImGui::GetColorU32(ImGuiCol_SliderGrabActive),
              mark = ImGui::GetColorU32(ImGuiCol_Text);
  switch (variant) {
    case kDot:
      dial.disc(dial.center, 0.85f, body);
      return dial.disc(dial.at(turn, 0.6f), 0.12f, mark);
    case kWiper:
    case kWiperOnly:
    case kWiperDot:
      if (variant != kWiperOnly) dial.disc(dial.center, 0.62f, body);
      dial.arc(0, 1, 0.83f, 0.2f, track);
      dial.arc(0, turn, 0.83f, 0.2f, fill);
      if (variant == kWiperDot) dial.disc(dial.at(turn, 0.83f), 0.15f, mark);
      return;
    case kStepped:
      for (int step = 0; step < steps; ++step)
        dial.tick(step / std::max(1.0f, steps - 1.0f), 0.75f, 0.95f, 0.05f, fill);
      dial.disc(dial.center, 0.62f, body);
      return dial.disc(dial.at(turn, 0.42f), 0.1f, mark);
    case kRings:
      dial.disc(dial.center, 0.28f, body);
      for (const float ring : {0.45f, 0.65f, 0.85f}) dial.arc(ring - 0.45f, ring - 0.45f + turn, ring, 0.1f, fill);
      return;
    default:
      dial.disc(dial.center, 0.85f, body);
      dial.tick(turn, 0.4f, 0.85f, 0.1f, mark);
  }
}

/// Applies the drag of the last item.
bool turn_knob(float& value, float minimum, float maximum, float speed, int flags) {
  if (!ImGui::IsItemActive() || ImGui::IsItemActivated()) return false;
  const ImVec2 moved = ImGui::GetIO().MouseDelta;
  const float distance = (flags & kUpright ? 0 : moved.x) - (flags & kSideways ? 0 : moved.y);
  if (distance == 0) return false;
  const float before = value;
  value = bounded(value + distance * speed, std::min(minimum, maximum), std::max(minimum, maximum));
  return value != before;
}

}  // namespace

bool knob(const char* label, float* value, float minimum, float maximum, float speed, const char* format, int variant,
          float size, int flags, int steps) {
  if (!can_draw(label) || !value || GImGui->CurrentWindow->SkipItems) return false;
  if (!require(std::isfinite(maximum - minimum) && std::isfinite(speed), "the range or the speed is no number"))
    return false;
  flags = std::max(flags, 0);
  format = checked_format(format && *format ? format : nullptr, 1, "%.3f");
  size = size >= 1 ? pixels(size) : 4 * ImGui::GetTextLineHeight();
  if (speed == 0) speed = (maximum - minimum) / kPixelsPerRange;

  ImGui::PushID(label);
  ImGui::BeginGroup();
  GImGui->CurrentWindow->DC.CurrLineTextBaseOffset = 0;  // Knobs side by side keep their titles level.
  const float title_width = ImGui::CalcTextSize(label, nullptr, true).x;
  if (!(flags & kNoTitle) && title_width > 0) {
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, std::floor((size - title_width) / 2)));
    ImGui::TextUnformatted(label, ImGui::FindRenderedTextEnd(label));
  }
  ImGui::InvisibleButton("dial", {size, size});
  bool changed = turn_knob(*value, minimum, maximum, speed, flags);
  draw_knob({*ImGui::GetWindowDrawList(), GImGui->LastItemData.Rect.GetCenter(), size / 2}, variant,
            bounded((*value - minimum) / (maximum - minimum), 0, 1), std::min(steps, kMaxSteps));
  if ((flags & kTooltip) && (ImGui::IsItemHovered() || ImGui::IsItemActive())) ImGui::SetTooltip(format, *value);
  if (!(flags & kNoField)) {
    ImGui::SetNextItemWidth(size);
    changed |= ImGui::DragFloat("##value", value, speed, minimum, maximum, format,
                                ImGuiSliderFlags_AlwaysClamp | ImGuiSliderFlags_NoRoundToFormat);
  }
  ImGui::EndGroup();
  ImGui::PopID();
  return changed;
}

bool toggle(const char* label, bool* value, float width, float height, int flags, float animation_duration,
            float frame_rounding, float knob_rounding) {
  if (!can_draw(label) || !value || GImGui->CurrentWindow->SkipItems) return false;
  flags = std::max(flags, 0);
  height = height >= 1 ? pixels(height) : ImGui::GetFrameHeight();
  width = width >= 1 ? std::max(pixels(width), height) : std::floor(1.8f * height);
  const ImVec2 text = ImGui::CalcTextSize(label, nullptr, true);
  const float gap = text.x > 0 ? ImGui::GetStyle().ItemInnerSpacing.x : 0;
  const bool clicked = ImGui::InvisibleButton(id_of(label), {width + gap + text.x, height});
  *value ^= clicked;

  float slid = *value;
  if ((flags & kAnimated) && animation_duration > 0) {
    float& shown = *ImGui::GetStateStorage()->GetFloatRef(ImHashStr("slid", 0, ImGui::GetItemID()), slid);
    slid = shown = ImLinearSweep(shown, slid, ImGui::GetIO().DeltaTime / animation_duration);
  }

  ImDrawList& list = *ImGui::GetWindowDrawList();
  const auto box = [&](ImVec2 corner, ImVec2 size, float rounding, ImU32 color, bool border) {
    rounding = bounded(rounding, 0, 1) * size.y / 2;
    list.AddRectFilled(corner, corner + size, color, rounding);
    if (border) list.AddRect(corner, corner + size, ImGui::GetColorU32(ImGuiCol_Border), rounding);
  };
  const ImVec2 corner = ImGui::GetItemRectMin();
  const ImVec4 off = ImGui::GetStyleColorVec4(ImGui::IsItemHovered() ? ImGuiCol_FrameBgHovered : ImGuiCol_FrameBg);
  const ImVec4 on = ImGui::GetStyleColorVec4(ImGui::IsItemHovered() ? ImGuiCol_ButtonHovered : ImGuiCol_ButtonActive);
  const float inset = std::ceil(height / 10), side = height - 2 * inset;
  box(corner, {width, height}, frame_rounding, ImGui::GetColorU32(ImLerp(off, on, slid)), flags & kFrameBorder);
  box(corner + ImVec2(inset + slid * (width - height), inset), {side, side}, knob_rounding,
      ImGui::GetColorU32(ImGuiCol_Text), flags & kKnobBorder);
  ImGui::RenderText(corner + ImVec2(width + gap, (height - text.y) / 2), label);
  return clicked;
}

}  // namespace tvc::imgui
