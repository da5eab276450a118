#include "sdk/runtime/presets.h"

#include <algorithm>
#include <cinttypes>
#include <initializer_list>
#include <utility>

#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"

namespace {

constexpr std::pair<int, BenchmarkSetting> kSettings[] = {
    {120, BenchmarkSetting::kShaderPrecision}, {121, BenchmarkSetting::kShaderPrecision},
    {140, BenchmarkSetting::kTessellation},    {141, BenchmarkSetting::kTessellation},
    {160, BenchmarkSetting::kParticles},       {161, BenchmarkSetting::kParticles},
    {172, BenchmarkSetting::kInstances},       {173, BenchmarkSetting::kInstances},
    {250, BenchmarkSetting::kPathTracing},
};

template <class T>
void restrict_to(T& value, std::initializer_list<int> allowed, int otherwise) {
  if (std::ranges::count(allowed, value) == 0) value = otherwise;
}

void trace_instances(const char* step, const QZ_DemoParams& params) {
  qz_tracef("################## QZ_Demo::init() - %s - QZ.demo_params.lumora_num_instances: %d", step,
            int(params.lumora_num_instances));
}

std::string preset_label(const QZ_GlobalData& data) {
  using tvc::utils::format;
  const QZ_DemoParams& params = data.demo_params;
  switch (benchmark_setting_of(data.benchmark.demoid)) {
    case BenchmarkSetting::kShaderPrecision:
      return data.shader_fp64 ? "Preset: FP64 shader" : "Preset: FP32 shader";
    case BenchmarkSetting::kTessellation:
      return format("Preset: %dX tessellation level", params.tessellation_level);
    case BenchmarkSetting::kParticles:
      return format("Preset: %d particles", params.quelvix_num_particles);
    case BenchmarkSetting::kInstances:
      return format("Preset: %" PRId64 " instances", params.lumora_num_instances);
    case BenchmarkSetting::kPathTracing:
      return format("Preset: %s (%ds/%db)", params.path_tracing_preset.c_str(), params.path_tracing_samples,
                    params.path_tracing_bounces);
    case BenchmarkSetting::kNone:
      break;
  }
  return {};
}

}  // namespace

BenchmarkSetting benchmark_setting_of(int benchmark_id) {
  for (const auto& [id, setting] : kSettings) {
    if (id == benchmark_id) return setting;
  }
  return BenchmarkSetting::kNone;
}

bool is_preset_in_force() { return QZ.benchmark.enabled && QZ.benchmark.preset_mode; }

void normalize_preset(QZ_GlobalData& data) {
  QZ_DemoParams& params = data.demo_params;
  params.pyrotex_compressed_textures = false;
  params.pyrotex_vram_test = false;
  params.pyrotex_vram_test_size_gb = 0;
  restrict_to(params.tessellation_level, {8, 16, 32, 64}, 16);
  trace_instances("01", params);
  restrict_to(params.lumora_num_instances, {500'000, 1'000'000, 2'000'000, 4'000'000}, 1'000'000);
  trace_instances("02", params);
  restrict_to(params.quelvix_num_particles, {4'000'000, 8'000'000, 16'000'000}, 4'000'000);
  if (params.path_tracing_preset == "custom") params.path_tracing_preset = "normal";
  qz_tracef("################## QZ_Demo::init() - QZ.benchmark.demoid: %d", data.benchmark.demoid);
  data.benchmark.preset_label = preset_label(data);
}
