#pragma once

class QZ_Demo;

/// The values of the parameter "vgl_load_mode". Any other runs no payload.
enum VglLoadMode {
  kVglSteady = 1,
  kVglLinearRamp = 2,
  kVglWavy = 3,
  kVglPeriodicStep = 4,
  kVglVariablePeriodicStep = 5,
};

/// The variable graphics load (VGL) holds the GPU's usage at a level, or moves it along a ramp, steps or a wave. It can
/// only lower it: CPU work before each frame, the payload, leaves the GPU idle, and a control loop sizes that work by
/// the usage that the GPU monitor reports.
///
/// The settings and the payload counter are in `QZ` and outlast a demo. The clock and the phase start afresh with each.
class VariableLoad {
 public:
  explicit VariableLoad(QZ_Demo& demo) : demo_(demo) {}

  /// Decides, once in a process, whether the load can run. False when that finds no GPU monitor.
  static bool vgl_init();
  /// Whether some GPU reported its usage then.
  static bool vgl_is_valid();
  /// Has the sensors read often while the load is on, and as before when it is off. Call it after switching.
  static void vgl_update_monitoring_interval();

  static void vgl_set_load_mode(int mode);
  static int vgl_get_load_mode();
  /// The target usage in the up and in the down phase, clamped to 0..1.
  static void vgl_set_load_factor_up(float factor);
  static float vgl_get_load_factor_up();
  static void vgl_set_load_factor_down(float factor);
  static float vgl_get_load_factor_down();

  /// Steers, and runs the frame's payload. False while the load is off or the GPU's usage is unknown.
  bool variable_graphics_load_run();
  /// One step of the control loop, `dt` seconds after the last, for a usage in percent. Gives the frame's work units.
  int steer(float usage, float dt);
  /// Keeps the CPU busy in proportion to `count`.
  static void vgl_cpu_payload_run(int count, float time);

  bool is_phase_up() const { return phase_up_; }
  /// Seconds spent in the steady part of the phase, and how many it lasts; negative for ever.
  float steady_time() const { return steady_time_; }
  float steady_duration() const;

 private:
  /// In percent.
  float phase_target() const;
  /// Moves through the ramp and the steady part of the phases, and gives the share of the target that is wanted now.
  float advance_phase(float dt);
  /// True at most once in the time that the sensors need to show the last correction.
  bool take_update_slot();

  QZ_Demo& demo_;
  // In seconds of the demo's animation.
  float time_ = 0;
  float last_update_time_ = 0;
  float ramp_time_ = 0;
  float steady_start_time_ = 0;
  float steady_time_ = 0;
  bool phase_up_ = true;
};
