// The section of the options window that steers the variable graphics load.

#include "core/ui/facade.h"
#include "sdk/demos/demo.h"
#include "sdk/demos/hud/hud.h"
#include "sdk/demos/hud/widgets.h"
#include "sdk/runtime/globals.h"

namespace imgui = tvc::imgui;
using namespace hud;

namespace {

constexpr float kLinear = 1;
// In seconds.
constexpr float kLongestDuration = 300, kStepDuration = 30, kForEver = -1;

constexpr const char* kRampUpId = "##_osi_vgl_load_mode_linear_ramp_up_duration";
constexpr const char* kRampDownId = "##_osi_vgl_load_mode_linear_ramp_down_duration";
constexpr const char* kSteadyUpId = "##_osi_vgl_load_mode_linear_steady_up_duration";
constexpr const char* kSteadyDownId = "##_osi_vgl_load_mode_linear_steady_down_duration";

constexpr struct {
  const char* label;
  VglLoadMode mode;
} kModes[] = {
    {"STEADY##vgl_load_mode_steady", kVglSteady},
    {"PERIODIC STEP (30sec./30sec.)##vgl_load_mode_pstep", kVglPeriodicStep},
    {"VARIABLE PERIODIC STEP##vgl_load_mode_variable_pstep", kVglVariablePeriodicStep},
    {"LINEAR RAMP##vgl_load_mode_linear", kVglLinearRamp},
    {"WAVY##vgl_load_mode_wavy", kVglWavy},
};

void choose_mode() {
  imgui::text("Load mode");
  for (const auto& [label, mode] : kModes) {
    if (!imgui::radio_button(label, QZ.vgl_load_mode == mode)) continue;
    QZ.vgl_load_mode = mode;
    float& steady_up = QZ.vgl_load_mode_linear_steady_up_duration;
    if (mode == kVglVariablePeriodicStep && steady_up == kForEver) steady_up = kStepDuration;
  }
}

void factor_slider(const char* caption, const char* id, float& factor) {
  imgui::text(caption);
  const float percent = factor * 100, chosen = imgui::slider_1f(id, percent, 0, 100, kLinear, "%.0f%%");
  if (chosen != percent) factor = chosen / 100;
}

void factor_sliders() {
  factor_slider("Load factor up", "##_osi_vgl_load_factor_up", QZ.vgl_load_factor_up);
  factor_slider("Load factor down", "##_osi_vgl_load_factor_down", QZ.vgl_load_factor_down);
}

void duration_slider(const char* caption, const char* id, float& seconds, float least) {
  imgui::text(caption);
  seconds = imgui::slider_1f(id, seconds, least, kLongestDuration, kLinear, "%.0f sec.");
}

void ramp_sliders() {
  duration_slider("Ramp up duration (in sec.)", kRampUpId, QZ.vgl_load_mode_linear_ramp_up_duration, 0);
  duration_slider("Ramp down duration (in sec.)", kRampDownId, QZ.vgl_load_mode_linear_ramp_down_duration, 0);
  duration_slider("Steady up duration (in sec. ; infinite=-1)", kSteadyUpId, QZ.vgl_load_mode_linear_steady_up_duration,
                  kForEver);
  duration_slider("Steady down duration (in sec. ; infinite=-1)", kSteadyDownId,
                  QZ.vgl_load_mode_linear_steady_down_duration, kForEver);
}

void step_sliders() {
  duration_slider("Steady up duration (in sec.)", kSteadyUpId, QZ.vgl_load_mode_linear_steady_up_duration, 0);
  duration_slider("Steady down duration (in sec.", kSteadyDownId, QZ.vgl_load_mode_linear_steady_down_duration, 0);
}

/// All or nothing, in turns.
void fix_step_settings() {
  QZ.vgl_load_factor_up = 1;
  QZ.vgl_load_factor_down = 0;
  QZ.vgl_load_mode_linear_ramp_up_duration = QZ.vgl_load_mode_linear_ramp_down_duration = 0;
  QZ.vgl_load_mode_linear_steady_up_duration = QZ.vgl_load_mode_linear_steady_down_duration = kStepDuration;
}

void draw_phase(const VariableLoad& load) {
  imgui::text(load.is_phase_up() ? "Steady up time" : "Steady down time");
  const float fraction = load.steady_duration() > 0 ? load.steady_time() / load.steady_duration() : 0;
  imgui::progress_bar(fraction, -1, 16, Line("%.0fs (%.0f%%)", load.steady_time(), fraction * 100));
}

}  // namespace

void Hud::draw_variable_load() {
  if (!QZ.vgl_enabled || !VariableLoad::vgl_is_valid() || !QZ.gpu_usage_available[QZ.vgl_gpu_index]) return;
  gap();
  imgui::separator();
  imgui::text("VARIABLE LOADING");
  if (imgui::checkbox("Enable", QZ.hud_vgl_enabled) != QZ.hud_vgl_enabled) {
    QZ.hud_vgl_enabled = !QZ.hud_vgl_enabled;
    VariableLoad::vgl_update_monitoring_interval();
  }
  if (!QZ.hud_vgl_enabled) return;
  imgui::spacing();
  choose_mode();
  imgui::spacing();
  switch (QZ.vgl_load_mode) {
    case kVglSteady:
      factor_sliders();
      break;
    case kVglPeriodicStep:
      fix_step_settings();
      draw_phase(demo_.variable_load);
      break;
    case kVglLinearRamp:
      imgui::spacing();
      factor_sliders();
      ramp_sliders();
      break;
    case kVglVariablePeriodicStep:
      factor_sliders();
      step_sliders();
      draw_phase(demo_.variable_load);
      break;
  }
}
