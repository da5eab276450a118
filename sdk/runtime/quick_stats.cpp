#include "sdk/runtime/quick_stats.h"

#include <cinttypes>
#include <cstdio>

#include "sdk/runtime/console.h"
#include "sdk/runtime/demo_run.h"
#include "sdk/runtime/globals.h"

namespace {

void print_gpu_statistics(size_t index, const QZ_BenchmarkGPUDataEntry& gpu) {
  const auto line = [](const char* label, float value, const char* unit) {
    if (value >= 0) qz_printfln("  .%s: %.0f%s", label, value, unit);
  };
  qz_printfln("- GPU %zu: %s [%04" PRIX64 "-%04" PRIX64 "]", index, gpu.gpu_name.c_str(), gpu.vendor_id, gpu.device_id);
  line("max temperature", gpu.core_temp_max, "\260C");  // The degree sign of ISO 8859-1.
  line("max usage", gpu.core_usage_max, "%");
  line("max core clock", gpu.core_clock_max, " MHz");
  line("min core clock", gpu.core_clock_min, " MHz");
}

}  // namespace

std::string qz_fps_figure(double fps, bool with_decimals) {
  char figure[64];
  std::snprintf(figure, sizeof figure, with_decimals ? "%f" : fps > 0 && fps < 1 ? "%.2g" : "%.0f", fps);
  return figure;
}

void qz_write_quick_stats(const QZ_DemoRun& demo) {
  qz_println("[ Demo Quick Stats ]");
  qz_printfln("- demo                 : %s (built-in: %s)", demo.screen_name.c_str(), demo.builtin ? "YES" : "NO");
  qz_printfln("- renderer             : %s", demo.renderer_model.c_str());
  qz_printfln("- 3D API               : %s %s", demo.api_name.c_str(), demo.api_version.c_str());
  qz_printfln("- resolution           : %dx%d", demo.width, demo.height);
  qz_printfln("- antialiasing         : %s", demo.msaa.c_str());
  qz_printfln("- %-20s : %" PRId64, QZ.benchmark.enabled ? "SCORE" : "frames", demo.frames);

  const bool finished = QZ.benchmark.done;
  if (finished) {
    qz_printfln("- duration             : %" PRId64 " ms (%f sec)", demo.duration_ms, QZ.benchmark.elapsed_s);
  } else {
    const tvc::utils::SplitTime time = tvc::utils::time_to_day_hour_min_sec(demo.duration_ms / 1000.0);
    qz_printfln("- duration             : %" PRId64 " ms (%dd %.2d:%.2d:%.2d)", demo.duration_ms, time.days, time.hours,
                time.minutes, time.seconds);
  }
  qz_printfln("- FPS (min/avg/max)    : %s / %s / %s", qz_fps_figure(demo.fps_minmax.min, finished).c_str(),
              qz_fps_figure(demo.fps, finished).c_str(), qz_fps_figure(demo.fps_minmax.max, finished).c_str());
  for (size_t i = 0; i < QZ.gpu_stats.entries.size(); ++i) print_gpu_statistics(i, QZ.gpu_stats.entries[i]);
}
