#include "sdk/runtime/demo_create_params.h"
#include "sdk/runtime/registry.h"
#include "tests/sdk/runtime/sdk_fixture.h"

namespace {

using Parameters = SdkTest;

TEST_F(Parameters, AKeyMustMatchExactlyAndHaveItsType) {
  for (const char* key : {"Offscreen", "offscreen ", "offscree", "", "demo_width", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(qz::app_set_param_bool(key, true), 0);
  }
  EXPECT_FALSE(QZ.offscreen);
  EXPECT_EQ(qz::app_set_param_bool("offscreen", true), 1);
  EXPECT_TRUE(QZ.offscreen);
  EXPECT_EQ(qz::app_set_param_str("app_name", nullptr), 0);
}

TEST_F(Parameters, ValuesAreClampedOrRefused) {
  qz::app_set_param_1f("vgl_load_factor_up", 1.7f);
  qz::app_set_param_1f("vgl_load_mode_linear_steady_down_duration", -5);
  qz::app_set_param_1f("vgl_load_mode_linear_ramp_up_duration", -5);
  qz::app_set_param_1i("hw_monitor_interval", 0);
  qz::app_set_param_str("gpu_data_export_folder", "out");
  EXPECT_EQ(QZ.vgl_load_factor_up, 1);
  EXPECT_EQ(QZ.vgl_load_mode_linear_steady_down_duration, -1);
  EXPECT_EQ(QZ.vgl_load_mode_linear_ramp_up_duration, 0);
  EXPECT_EQ(QZ.hw_monitor_interval, 1000);
  EXPECT_EQ(QZ.gpu_data_export_folder, "out/");
  EXPECT_EQ(qz::app_set_param_1i("benchmark_duration_ms", 0), 0);

  qz::app_set_param_1i("demo_msaa_samples", 4);
  qz::app_set_param_1i("demo_msaa_samples", 3);
  EXPECT_EQ(QZ.msaa_text, "4X MSAA");
  qz::app_set_param_bool("demo_msaa_change_allowed", false);
  EXPECT_EQ(qz::app_set_param_1i("demo_msaa_samples", 8), 0);
  EXPECT_EQ(QZ.demo_msaa_samples, 3);
}

TEST_F(Parameters, APresetReplacesTheSizeAndTheLimits) {
  qz::app_set_param_1i("benchmark_duration_ms", 60000);
  qz::app_set_param_1i("max_frames", 5);
  EXPECT_EQ(qz::app_set_param_bool("benchmark_preset_3440x1440", false), 1);
  EXPECT_FALSE(QZ.benchmark.enabled || qz_check_preset_resolution());

  qz::app_set_param_bool("benchmark_preset_3440x1440", true);
  EXPECT_TRUE(QZ.benchmark.enabled && QZ.benchmark.preset_mode && QZ.demo_fullscreen && qz_check_preset_resolution());
  EXPECT_EQ(std::tuple(QZ.demo_width, QZ.demo_height, QZ.duration_ms, QZ.max_frames),
            std::tuple(3440, 1440, 60000, 0u));
  QZ.benchmark.preset_height = 1080;
  EXPECT_FALSE(qz_check_preset_resolution());
}

TEST_F(Parameters, TheVersionAndTheBuildDateJoinInEitherOrder) {
  qz::app_set_param_str("app_build_date", "today");
  qz::app_set_param_4i("app_version", 2, 11, 0, 4);
  EXPECT_EQ(QZ.app_version_num, 0x020B0004);
  EXPECT_EQ(QZ.app_version_build_str, "2.11.0.4 build today");
  qz::app_set_param_str("app_build_date", "later");
  EXPECT_EQ(QZ.app_version_build_str, "2.11.0.4 build later");
}

TEST_F(Parameters, APathTracingPresetIsFoundInsideTheText) {
  EXPECT_EQ(qz::demo_set_param_str("path_tracing_preset", "nightmare, or just hard"), 1);
  EXPECT_EQ(QZ.demo_params.path_tracing_samples, 32);
  EXPECT_EQ(qz::demo_set_param_str("path_tracing_preset", "other"), 0);
  EXPECT_EQ(QZ.demo_params.path_tracing_preset, "custom");
  EXPECT_EQ(QZ.demo_params.path_tracing_samples, 32);
}

TEST_F(Parameters, StealthModeSilencesEverything) {
  qz::app_set_param_bool("opengl_print_quick_report", true);
  EXPECT_EQ(qz::app_set_param_bool("stealth_mode", true), 0);
  EXPECT_EQ(printed([] { qz::init(nullptr), qz::printfln("%d", 1); }), "");
  EXPECT_FALSE(std::filesystem::exists(dir.path("_log.txt")));

  qz::app_set_param_bool("enable_traces", true);
  EXPECT_TRUE(QZ.score_logfile_enabled && !QZ.opengl_print_report);
  EXPECT_EQ(printed([] { qz::println("100%s"), qz::println(); }), "100%s\n\n");
  EXPECT_EQ(printed([] { qz::printfln("%9000d", 1); }), std::string(8191, ' ') + "\n");
}

TEST_F(Parameters, TheDemoNameDecidesOverAFileAndOverBenchmarking) {
  add_demo("scripted", "demos/a.xml");
  add_demo("native");
  qz_demolist_get("native")->benchmark_allowed = false;
  qz::app_set_param_bool("benchmark_enabled", true);

  EXPECT_EQ(qz::app_set_param_str("demo_name", "scripted"), 1);
  EXPECT_EQ(QZ.demo_filename, dir.path("demos/a.xml"));
  EXPECT_EQ(qz::app_set_param_str("demo_name", "unknown"), 0);
  EXPECT_EQ(QZ.demo_code, "scripted");
  EXPECT_TRUE(QZ.benchmark.enabled);

  qz::app_set_param_str("demo_name", "native");
  EXPECT_EQ(QZ.demo_filename, "");
  EXPECT_FALSE(QZ.benchmark.enabled);
}

}  // namespace

TEST(GlobalState, StartsWithTheDocumentedDefaultsAndStatisticsUnset) {
  const QZ_GlobalData fresh;
  EXPECT_EQ(fresh.demo_width, 1280);
  EXPECT_EQ(fresh.demo_height, 720);
  EXPECT_EQ(fresh.shmem_name, "qz5a");
  EXPECT_EQ(fresh.benchmark.warmup_s, 5.0);
  EXPECT_TRUE(fresh.benchmark.display_score);
  EXPECT_EQ(fresh.benchmark.preset_msaa_text, "Off");
  EXPECT_EQ(fresh.report_gpu_index, 1000u);
  for (const QZ_MinMaxValue* value : {&fresh.gpu_temperature, &fresh.gpu_usage, &fresh.gpu_core_clock}) {
    EXPECT_EQ(value->min, -1);
    EXPECT_EQ(value->max, -1);
    EXPECT_EQ(value->value, -1);
  }
}

TEST(GlobalState, ARunningStatisticWidensAndTakesMinusOneForUnset) {
  QZ_MinMaxValue reading;
  struct Step {
    float value, min, max;
  };
  // A reading of -1 reads as no minimum, so the next reading becomes the minimum too.
  for (const Step& step : {Step{30, 30, 30}, Step{20, 20, 30}, Step{45, 20, 45}, Step{-1, -1, 45}, Step{50, 50, 50}}) {
    reading.set_value(step.value);
    EXPECT_EQ(reading.value, step.value);
    EXPECT_EQ(reading.min, step.min) << step.value;
    EXPECT_EQ(reading.max, step.max) << step.value;
  }
  reading.reset();
  EXPECT_EQ(reading.max, -1);
}

TEST(GlobalState, ACreationRequestCopiesTheContextButNotWhichDemo) {
  QZ_DemoCreateParams target{.code = "mine", .type = qz::kScriptedDemo};
  const QZ_DemoCreateParams source{.width = 640, .gl_version_major = 4, .code = "other"};
  target.copy(&source);
  EXPECT_EQ(target.width, 640);
  EXPECT_EQ(target.gl_version_major, 4);
  EXPECT_EQ(target.code, "mine");
  EXPECT_EQ(target.type, qz::kScriptedDemo);
}
