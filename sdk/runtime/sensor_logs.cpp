#include "sdk/runtime/sensor_logs.h"

#include <cinttypes>
#include <filesystem>

#include "core/interfaces/gpu_monitor.h"
#include "core/runtime/files.h"
#include "core/runtime/timer.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/startup.h"

namespace {

using tvc::GPU;

constexpr const char* kMonitorHeader =
    "gpu_name, frame, time, dt, fps, gpu_temp, gpu_hotspot, vram_temp, gpu_usage, vram_usage, gpu_core_clock, "
    "vram_clock, gpu_power\n";
constexpr const char* kGpuzHeader =
    "frame, time, dt, fps, core_clock, mem_clock, core_temp, core_usage, core_vddc, power, power_watts, "
    "chip_power_draw, board_power_draw\n";

tvc::File gpumon_csv_file;
std::string gpumon_csv_path;

std::string export_path(const std::string& prefix) {
  const std::string folder = qz_get_app_dir() + QZ.gpu_data_export_folder;
  std::error_code shown_by_the_opening;
  std::filesystem::create_directories(folder, shown_by_the_opening);
  return folder + prefix + tvc::utils::date_to_str_v1() + ".csv";
}

/// Flushes, since the last rows before a machine locks up are the ones that matter. False when the disk is full.
bool append(const tvc::File& file, const std::string& text) {
  return std::fputs(text.c_str(), file.get()) >= 0 && std::fflush(file.get()) == 0;
}

void report_unwritten(const std::string& path) { qz_report_unwritten("sensor log", path); }

/// Null when it cannot be written, which is reported.
tvc::File open_log(const std::string& path, const char* header) {
  const bool is_new = !tvc::utils::file_check(path);
  tvc::File file = tvc::utils::file_open(path, "a");
  if (file && (!is_new || append(file, header))) return file;
  report_unwritten(path);
  return nullptr;
}

/// An empty line for no GPU.
std::string row_of(const GPU* gpu) {
  if (!gpu) return "\n";
  std::string row = tvc::utils::format("%s, %" PRIu64 ", %.3f, %.6f, %.0f", gpu->name, QZ.run_frame_count.load(),
                                       QZ.run_time_s.load(), QZ.frame_time_s.load(), QZ.run_average_fps.load());
  for (const tvc::gpuSensor* sensor :
       {&gpu->temperatures[GPU::kCore], &gpu->temperatures[GPU::kHotspot], &gpu->temperatures[GPU::kMemory],
        &gpu->core_usage, &gpu->memory_usage, &gpu->core_clock, &gpu->memory_clock}) {
    row += tvc::utils::format(", %.0f", sensor->current.load());
  }
  return row + tvc::utils::format(", %.0f\n", gpu->power.current_w.load());
}

}  // namespace

int qz_gpumon_init_log_csv() {
  if (QZ.gpumon_num_active_gpus == 0) return 0;
  if (gpumon_csv_file) return 1;
  const std::string index = QZ.gpumon_log_gpu_index >= 0 ? std::to_string(QZ.gpumon_log_gpu_index) + "_" : "";
  const std::string& chosen = QZ.gpu_data_log_filename;
  gpumon_csv_path = chosen.empty() ? export_path("_gpu_" + index) : chosen;
  gpumon_csv_file = open_log(gpumon_csv_path, kMonitorHeader);
  return gpumon_csv_file != nullptr;
}

int qz_gpumon_update_log_csv() {
  if (!gpumon_csv_file) return 0;
  tvc::GpuMonitor& monitor = *QZ.gpumon_plugin;
  std::string rows;
  if (QZ.gpumon_log_gpu_index >= 0) {
    rows = row_of(monitor.get_gpu(QZ.gpumon_log_gpu_index));
  } else {
    for (size_t i = 0; i < monitor.get_num_gpus(); ++i) rows += row_of(monitor.get_gpu(i));
  }
  if (append(gpumon_csv_file, rows)) return 1;
  // Rows after a gap would tell a wrong story; the log ends here.
  report_unwritten(gpumon_csv_path);
  gpumon_csv_file.reset();
  return 0;
}

int qz_gpumon_close_log_csv() {
  gpumon_csv_file.reset();
  return 1;
}

int qz_gpuz_init_log_csv() { return open_log(export_path("_gpuz_"), kGpuzHeader) != nullptr; }
