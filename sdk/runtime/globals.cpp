#include "sdk/runtime/globals.h"

#include <algorithm>

#include "sdk/runtime/demo_run.h"
#include "sdk/runtime/plugins.h"
#include "sdk/runtime/registry.h"
#include "sdk/runtime/window3d.h"

QZ_GlobalData QZ;
tve::AppEngine* TVE = nullptr;

QZ_GlobalData::QZ_GlobalData() = default;
QZ_GlobalData::~QZ_GlobalData() = default;

void QZ_GlobalData::init_benchmark_preset(int width, int height) {
  demo_width = width;
  demo_height = height;
  demo_fullscreen = true;
  msaa_text = "Off";
  duration_ms = benchmark_duration_ms;
  max_time = 0;
  max_frames = 0;
  benchmark.init_preset(width, height, benchmark_duration_ms);
}

void QZ_BenchmarkData::init_preset(int width, int height, std::int64_t duration_ms) {
  enabled = true;
  combined_mode = 0;
  fullscreen = true;
  preset_duration_ms = duration_ms;
  preset_msaa_text = "Off";
  preset_width = width;
  preset_height = height;
  preset_mode = true;
  submit_score = true;
}

bool qz_check_preset_resolution() {
  return std::ranges::any_of(kBenchmarkPresets, [](const QZ_BenchmarkPreset& preset) {
    return preset.width == QZ.benchmark.preset_width && preset.height == QZ.benchmark.preset_height;
  });
}
