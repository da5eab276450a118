#include "sdk/demos/variable_load.h"

#include <algorithm>
#include <cmath>

#include "core/interfaces/gpu_monitor.h"
#include "core/math/mat4.h"
#include "core/math/random.h"
#include "sdk/demos/demo.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/gpu_monitoring.h"

namespace {

// Usages, in percent.
constexpr float kFullLoad = 95;  ///< A target above it runs no payload.
constexpr float kDeadBand = 1;   ///< Nearer to the usage that is wanted than this, nothing is corrected.

constexpr int kPollingIntervalMs = 100;
constexpr float kSettlingTime = 0.2f;  ///< Seconds between corrections, on top of the polling interval.
constexpr float kWaveSpeed = 0.1f;     ///< Radians per second.
/// Where floats stop counting in ones; minutes of work, and safe to convert to an int.
constexpr float kMaxWorkUnits = 1 << 24;

bool is_switched_on() { return QZ.vgl_enabled && QZ.hud_vgl_enabled; }

/// In percent; negative when it is unknown.
float usage_of(size_t gpu) {
  const tvc::GPU* record = QZ.gpumon_plugin ? QZ.gpumon_plugin->get_gpu(gpu) : nullptr;
  return record ? record->core_usage.current.load() : tvc::kNoReading;
}

/// Whether the settings ask for the full load for ever.
bool needs_no_steering() {
  const bool never_moves =
      QZ.vgl_load_mode_linear_ramp_up_duration == 0 && QZ.vgl_load_mode_linear_steady_up_duration == -1;
  return 100 * QZ.vgl_load_factor_up > kFullLoad &&
         (QZ.vgl_load_mode == kVglSteady || (QZ.vgl_load_mode == kVglLinearRamp && never_moves));
}

/// Swings between 0 and the up factor, in percent.
float wave_target(float time) { return 100 * QZ.vgl_load_factor_up * (1 + std::sin(kWaveSpeed * time)) / 2; }

/// The change of the payload counter for a usage that is `excess` percent too high. Rarer readings get larger steps.
float correction(float excess) {
  const float steps_to_maximum = gpumon_get_polling_interval() <= 500 ? 10 : 5;
  return QZ.vgl_max_playload_counter / steps_to_maximum * excess / 100;
}

/// The arithmetic of a work unit. Only the time that it takes matters.
float burn(float angle, float time, float random) {
  const float x1 = angle * time + random, x2 = angle * time - random, x3 = angle * time + 3.0 * random;
  float sum = std::sin(x1) * std::cos(x1) + std::sin(x2) * std::cos(x2) + std::sin(x3) * std::cos(x2 - 0.4f) +
              std::sin(x3 + random) * std::cos(x3 + random);
  // Volatile, or the compiler would work the exponentials out once, and the control loop would lose its leverage.
  const volatile float linear = angle + random, square = angle + random * random;
  constexpr int kRounds = 92;
  for (int i = 0; i < kRounds; ++i) {
    sum += 0.013 * (std::exp(linear) + std::exp(-linear)) / 2;
    sum += 0.011 * (std::exp(square) - std::exp(-square)) / 2;
  }
  return sum;
}

}  // namespace

bool VariableLoad::vgl_init() {
  if (QZ.vgl_initialised) return true;
  QZ.vgl_initialised = true;
  if (!QZ.gpumon_plugin) {
    QZ.vgl_enabled = false;
    return false;
  }
  for (size_t gpu = 0; gpu < QZ.gpumon_plugin->get_num_gpus(); ++gpu) QZ.vgl_usage_available |= usage_of(gpu) >= 0;
  vgl_update_monitoring_interval();
  return true;
}

bool VariableLoad::vgl_is_valid() { return QZ.vgl_initialised && QZ.vgl_usage_available; }

void VariableLoad::vgl_update_monitoring_interval() {
  int& saved = QZ.vgl_saved_monitor_interval;
  if (is_switched_on()) {
    if (saved == 0) saved = gpumon_get_polling_interval();
    gpumon_set_polling_interval(kPollingIntervalMs);
  } else if (saved != 0) {
    gpumon_set_polling_interval(saved);
    saved = 0;
  }
}

void VariableLoad::vgl_set_load_mode(int mode) { QZ.vgl_load_mode = mode; }
int VariableLoad::vgl_get_load_mode() { return QZ.vgl_load_mode; }
void VariableLoad::vgl_set_load_factor_up(float factor) { QZ.vgl_load_factor_up = std::clamp(factor, 0.0f, 1.0f); }
float VariableLoad::vgl_get_load_factor_up() { return QZ.vgl_load_factor_up; }
void VariableLoad::vgl_set_load_factor_down(float factor) { QZ.vgl_load_factor_down = std::clamp(factor, 0.0f, 1.0f); }
float VariableLoad::vgl_get_load_factor_down() { return QZ.vgl_load_factor_down; }

bool VariableLoad::variable_graphics_load_run() {
  vgl_init();
  if (!is_switched_on() || QZ.vgl_max_playload_counter == 0) return false;
  if (needs_no_steering()) return true;
  const float usage = usage_of(QZ.vgl_gpu_index);
  if (usage < 0) return false;
  if (const int units = steer(usage, float(demo_.get_time_step()))) vgl_cpu_payload_run(units, time_);
  return true;
}

int VariableLoad::steer(float usage, float dt) {
  time_ += dt;
  const bool slot = take_update_slot();
  const int mode = QZ.vgl_load_mode;
  const bool phased = mode == kVglLinearRamp || mode == kVglPeriodicStep || mode == kVglVariablePeriodicStep;
  if (!phased && mode != kVglSteady && mode != kVglWavy) return 0;

  const float share = phased ? advance_phase(dt) : 1;
  const float wanted = mode == kVglWavy ? wave_target(time_) : share * phase_target();
  float& counter = QZ.vgl_playload_counter;
  if (slot && std::abs(usage - wanted) >= kDeadBand) {
    const bool sheer_drop = phased && !phase_up_ && QZ.vgl_load_mode_linear_ramp_down_duration == 0;
    counter = sheer_drop ? QZ.vgl_max_playload_counter : counter + correction(usage - wanted);
  }
  if (phased && wanted > kFullLoad) counter = 0;
  counter = std::fmin(std::fmax(counter, 0.0f), QZ.vgl_max_playload_counter);
  return int(std::fmin(counter, kMaxWorkUnits));
}

bool VariableLoad::take_update_slot() {
  if (time_ - last_update_time_ < kSettlingTime + 0.001f * gpumon_get_polling_interval()) return false;
  last_update_time_ = time_;
  return true;
}

float VariableLoad::phase_target() const { return 100 * (phase_up_ ? QZ.vgl_load_factor_up : QZ.vgl_load_factor_down); }

float VariableLoad::steady_duration() const {
  return phase_up_ ? QZ.vgl_load_mode_linear_steady_up_duration : QZ.vgl_load_mode_linear_steady_down_duration;
}

float VariableLoad::advance_phase(float dt) {
  const float ramp = phase_up_ ? QZ.vgl_load_mode_linear_ramp_up_duration : QZ.vgl_load_mode_linear_ramp_down_duration;
  if (ramp > 0 && ramp > ramp_time_) {
    ramp_time_ += dt;
    steady_start_time_ = time_;
    return QZ.vgl_load_mode == kVglLinearRamp ? ramp_time_ / (1 + ramp) : 1;
  }
  if (QZ.vgl_load_mode_linear_steady_up_duration < 0 || steady_duration() < 0) return 1;
  steady_time_ += dt;
  if (time_ - steady_start_time_ <= steady_duration()) return 1;
  steady_time_ = ramp_time_ = 0;
  steady_start_time_ = time_;
  phase_up_ = !phase_up_;
  return 0;
}

void VariableLoad::vgl_cpu_payload_run(int count, float time) {
  using tvc::Math::random_uniform_real;
  tvc::mat4 a, b;
  for (tvc::mat4* matrix : {&a, &b}) std::generate_n(matrix->ptr(), 16, [] { return random_uniform_real(0, 10); });

  volatile float result = 0;  // Nothing reads it, yet the work must be done.
  float sum = 0;
  for (int i = 0; i < count; ++i) {
    const float random = random_uniform_real(0, 6.28f);
    sum += burn(6.2831855f * i / count, time, random);
    const float scale = std::sqrt(std::abs((a * b).inversed().ptr()[0]));
    result = result + std::sqrt(std::abs(0.02f + sum + random)) * scale *
                          std::sqrt(std::abs(std::sin(3.1415956f * random) + random));
  }
}
