#include <utility>

#include "core/math/vec.h"
#include "core/ui/internal.h"
#include "core/ui/spinners.h"

namespace tvc::imgui {
namespace {

constexpr float kRadius = 18, kGap = 18, kSpeed = 4;
constexpr float kInk[] = {0.4f, 0.7f, 1, 1}, kFaint[] = {0.4f, 0.7f, 1, 0.3f}, kAccent[] = {1, 0.7f, 0.3f, 1};

float g_next_dot = 0;

constexpr std::pair<const char*, void (*)()> kSamples[] = {
    {"ang_eclipse", [] { imspinner_SpinnerAngEclipse("", kRadius, 5, kInk, kSpeed, kPi); }},
    {"ing_yang", [] { imspinner_SpinnerIngYang("", kRadius, 5, false, 0, kInk, kAccent, kSpeed, 2.5f); }},
    {"gooey_balls", [] { imspinner_SpinnerGooeyBalls("", kRadius, kInk, kSpeed); }},
    {"rotate_gooey_balls", [] { imspinner_SpinnerRotateGooeyBalls("", kRadius, 3, kInk, kSpeed, 3); }},
    {"moon_line", [] { imspinner_SpinnerMoonLine("", kRadius, 5, kInk, kFaint, kSpeed, kPi); }},
    {"dots", [] { imspinner_SpinnerDots("", kRadius, 3, kInk, &g_next_dot, kSpeed, 8); }},
    {"ang_no_bg", [] { imspinner_SpinnerAngNoBg("", kRadius, 3, kInk, kFaint, kSpeed, kPi); }},
    {"inc_dots", [] { imspinner_SpinnerIncDots("", kRadius, 3, kInk, kSpeed, 8); }},
    {"rotate_segments", [] { imspinner_SpinnerRotateSegments("", kRadius, 3, kInk, kSpeed, 3, 2); }},
    {"twin_pulsar", [] { imspinner_SpinnerTwinPulsar("", kRadius, 3, kInk, kSpeed, 3); }},
    {"ang_twin", [] { imspinner_SpinnerAngTwin("", kRadius - 6, kRadius, 3, kInk, kFaint, kSpeed, 1, 3); }},
    {"lemniscate", [] { imspinner_SpinnerLemniscate("", kRadius, 3, kInk, kSpeed, kPi); }},
    {"clock", [] { imspinner_SpinnerClock("", kRadius, 3, kInk, kFaint, kSpeed); }},
    {"pulsar", [] { imspinner_SpinnerPulsar("", kRadius, 3, kInk, kSpeed, true); }},
    {"bounce_dots", [] { imspinner_SpinnerBounceDots("", kRadius, 3, kInk, kSpeed, 4); }},
    {"fade_bars", [] { imspinner_SpinnerFadeBars("", 2 * kRadius, kInk, kSpeed, 4, true); }},
    {"inc_scale_dots", [] { imspinner_SpinnerIncScaleDots("", kRadius, 3, kInk, kSpeed, 8); }},
    {"rotate_gear", [] { imspinner_SpinnerRotateGear("", kRadius, 3, kInk, kSpeed, 8); }},
    {"atom", [] { imspinner_SpinnerAtom("", kRadius, 2, kInk, kSpeed, 3); }},
    {"rotated_atom", [] { imspinner_SpinnerRotatedAtom("", kRadius, 1.5f, kInk, kSpeed, 3); }},
    {"bar_chart_sine", [] { imspinner_SpinnerBarChartSine("", kRadius, 3, kInk, kSpeed, 7, 0); }},
    {"fluid", [] { imspinner_SpinnerFluid("", kRadius, kInk, kSpeed, 4); }},
    {"dna_dots", [] { imspinner_SpinnerDnaDots("", kRadius, 3, kInk, kSpeed, 8, 0.5f, false); }},
    {"bounce_ball", [] { imspinner_SpinnerBounceBall("", kRadius, 5, kInk, kSpeed, 2, true); }},
    {"ring_watermarks", [] { imspinner_SpinnerRingWatermarks("", kRadius, 3, kInk, kSpeed, 3); }},
    {"rotate_wheel", [] { imspinner_SpinnerRotateWheel("", kRadius, 2, kInk, kAccent, kSpeed, 8); }},
    {"points_arc_bounce", [] { imspinner_SpinnerPointsArcBounce("", kRadius, 2, kInk, kSpeed, 10, 2, 0.5f); }},
    {"herbert_balls_3d", [] { imspinner_SpinnerHerbertBalls3D("", kRadius, 5, kInk, kSpeed); }},
    {"rotate_segments_pulsar", [] { imspinner_SpinnerRotateSegmentsPulsar("", kRadius, 3, kInk, kSpeed, 3, 2); }},
};

}  // namespace

void imspinner_demo() {
  if (!in_frame()) return;
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, {kGap, kGap});
  for (const auto& [name, show] : kSamples) {
    show();
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", name);
    ImGui::SameLine();
    if (ImGui::GetContentRegionAvail().x < 2 * kRadius) ImGui::NewLine();
  }
  ImGui::NewLine();
  ImGui::PopStyleVar();
}

}  // namespace tvc::imgui
