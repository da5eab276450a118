// The variable graphics load, in a closed loop with a simulated GPU, and in a demo with the real GPU monitor.

#include "sdk/demos/variable_load.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sdk/demos/triangle_gl.h"
#include "tests/support/demo_rig/demo_rig.h"
#include "tests/support/fake_gpus/fake_gpus.h"

namespace {

/// A GPU that needs 5 ms for a frame and idles during the payload. Its sensor is read ten times a second.
class SimulatedGpu : public testing::Test {
 protected:
  static constexpr float kGpuTime = 0.005f, kWorkUnitTime = 5e-6f, kSensorInterval = 0.1f;
  static constexpr float kLeastUsage = 100 * kGpuTime / (kGpuTime + 10'000 * kWorkUnitTime);

  SimulatedGpu() { QZ.hw_monitor_interval = 100; }

  /// Runs on to that second, and gives the usage there.
  float usage_at(float seconds) {
    while (time_ < seconds) {
      frame_time_ = kGpuTime + load.steer(reading_, frame_time_) * kWorkUnitTime;
      time_ += frame_time_;
      if (time_ - reading_time_ < kSensorInterval) continue;
      reading_ = std::round(100 * kGpuTime / frame_time_);
      reading_time_ = time_;
    }
    return reading_;
  }

  QZ_Demo_TriangleGL demo;
  VariableLoad load{demo};

 private:
  double time_ = 0, reading_time_ = 0;
  float frame_time_ = kGpuTime, reading_ = 100;
};

TEST_F(SimulatedGpu, SteadyHoldsTheTarget) {
  for (float seconds = 0; const float percent : {50, 80, 30}) {
    VariableLoad::vgl_set_load_factor_up(percent / 100);
    EXPECT_NEAR(usage_at(seconds += 30), percent, 1);
    EXPECT_NEAR(usage_at(seconds += 5), percent, 1);
  }
}

TEST_F(SimulatedGpu, LinearRampClimbsToTheTargetAndStays) {
  QZ.vgl_load_mode = kVglLinearRamp;
  QZ.vgl_load_mode_linear_ramp_up_duration = 200;
  // The GPU starts at the usage where the ramp ends, which must not pass for having arrived.
  for (const float seconds : {100, 140, 180}) EXPECT_NEAR(usage_at(seconds), seconds / 2, 3) << seconds;
  EXPECT_EQ(usage_at(205), 100);
  EXPECT_EQ(usage_at(400), 100);
}

TEST_F(SimulatedGpu, WavyFollowsASine) {
  QZ.vgl_load_mode = kVglWavy;
  QZ.vgl_load_factor_up = 0.8f;
  // The loop is slow at a low usage, so it is judged on the upper half of each wave.
  constexpr float kPeriod = 62.83f;
  for (const float start : {kPeriod, 2 * kPeriod}) {
    EXPECT_NEAR(usage_at(start + 0.3f * kPeriod), 78, 4);
    EXPECT_NEAR(usage_at(start + 0.5f * kPeriod), 40, 8);
    EXPECT_LT(usage_at(start + 0.8f * kPeriod), 20);
  }
}

TEST_F(SimulatedGpu, PeriodicStepAlternatesBetweenAllAndTheLeast) {
  QZ.vgl_load_mode = kVglPeriodicStep;
  QZ.vgl_load_mode_linear_ramp_up_duration = 0;
  QZ.vgl_load_mode_linear_steady_up_duration = 30;
  for (const float start : {0, 60}) {
    for (const float seconds : {1, 29}) EXPECT_EQ(usage_at(start + seconds), 100);
    for (const float seconds : {31, 59}) EXPECT_NEAR(usage_at(start + seconds), kLeastUsage, 1);
    EXPECT_FALSE(load.is_phase_up());
    EXPECT_NEAR(load.steady_time(), 29, 0.5);
  }
}

TEST_F(SimulatedGpu, VariableStepAlternatesBetweenTheTwoFactors) {
  QZ.vgl_load_mode = kVglVariablePeriodicStep;
  QZ.vgl_load_factor_up = 0.8f;
  QZ.vgl_load_factor_down = 0.4f;
  QZ.vgl_load_mode_linear_ramp_up_duration = QZ.vgl_load_mode_linear_ramp_down_duration = 5;
  QZ.vgl_load_mode_linear_steady_up_duration = 15;
  QZ.vgl_load_mode_linear_steady_down_duration = 35;
  for (const float start : {0, 60}) {
    EXPECT_NEAR(usage_at(start + 19), 80, 1);
    EXPECT_NEAR(usage_at(start + 59), 40, 1);
  }
}

TEST_F(SimulatedGpu, CorrectsOnceInASlotAndNotForNoise) {
  QZ.vgl_load_factor_up = 0.5f;
  EXPECT_EQ(load.steer(62, 0.25f), 0);
  EXPECT_NEAR(load.steer(62, 0.25f), 120, 1);
  EXPECT_NEAR(load.steer(62, 0), 120, 1) << "a stopped clock";
  EXPECT_NEAR(load.steer(50.9f, 1), 120, 1);
  QZ.hw_monitor_interval = 1000;
  EXPECT_NEAR(load.steer(62, 1.5f), 360, 1) << "rare readings";
  QZ.vgl_load_mode = 6;
  EXPECT_EQ(load.steer(100, 5), 0);
}

struct Machine : test::FakeGpus {
  Machine() {
    add_amdgpu();  // At 37 %.
    QZ.plugins_to_load = {"plugin_tvc_gpumon"};
    qz::app_set_param_1i("hw_monitor_interval", 250);
  }
};

class MonitoredDemo : public testing::Test, Machine, public test::DemoRig {
 protected:
  /// How far a frame moves the payload counter.
  float correction() {
    const float before = QZ.vgl_playload_counter;
    demo().time_step = 1;
    frame();
    demo().time_step = 0;
    return QZ.vgl_playload_counter - before;
  }
};

TEST_F(MonitoredDemo, LeavesThePollingIntervalAloneWhileTheLoadIsOff) {
  ASSERT_TRUE(start("triangle-gl", 64, 64));
  EXPECT_TRUE(VariableLoad::vgl_is_valid());
  EXPECT_EQ(QZ.hw_monitor_interval, 250);
  EXPECT_FALSE(demo().variable_load.variable_graphics_load_run());
}

TEST_F(MonitoredDemo, SteersByTheSensorWhileItsCheckBoxIsOn) {
  qz::app_set_param_bool("vgl_enabled", true);
  QZ.vgl_load_factor_up = 0.25f;
  ASSERT_TRUE(start("triangle-gl", 1000, 700));
  EXPECT_EQ(QZ.hw_monitor_interval, 100);
  EXPECT_NEAR(correction(), 120, 0.1);

  constexpr int kBoxX = 658, kBoxY = 185;
  click(kBoxX, kBoxY);
  EXPECT_EQ(QZ.hw_monitor_interval, 250);
  EXPECT_EQ(correction(), 0);
  click(kBoxX, kBoxY);
  EXPECT_EQ(QZ.hw_monitor_interval, 100);
  EXPECT_NEAR(correction(), 120, 0.1);

  QZ.vgl_gpu_index = 1;
  EXPECT_EQ(correction(), 0) << "a GPU without a reading";
}

TEST(VariableLoad, IsSwitchedOffWithoutAGpuMonitor) {
  qz::app_set_param_bool("vgl_enabled", true);
  EXPECT_FALSE(VariableLoad::vgl_init());
  EXPECT_FALSE(QZ.vgl_enabled || VariableLoad::vgl_is_valid());
}

}  // namespace
