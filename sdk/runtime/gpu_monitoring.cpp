#include "sdk/runtime/gpu_monitoring.h"

#include <cstring>
#include <mutex>

#include "core/interfaces/gpu_monitor.h"
#include "core/runtime/periodic_thread.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/sensor_logs.h"

namespace {

using tvc::GPU;
using tvc::utils::format;

/// A longer name needs the display's small font.
constexpr size_t kLongestShortName = 31;

/// Made at the first use, so that a host that exits without qz::terminate() stops it before what it uses is gone.
tvc::PeriodicThread& polling_thread() {
  static tvc::PeriodicThread thread;
  return thread;
}

/// Whether the polls print, as they read in turn.
struct Printing {
  std::mutex mutex;
  bool allowed = true;
};

Printing& printing() {
  static Printing state;
  return state;
}

void survey_gpus(tvc::GpuMonitor& monitor) {
  QZ.gpumon_num_active_gpus = 0;
  for (size_t i = 0; i < monitor.get_num_gpus(); ++i) {
    const GPU& gpu = *monitor.get_gpu(i);
    QZ.gpumon_num_active_gpus += gpu.monitorable;
    if (i < std::size(QZ.gpu_usage_available)) QZ.gpu_usage_available[i] = gpu.has_core_usage;
    QZ.gpu_long_name |= std::strlen(gpu.display_name()) > kLongestShortName;
  }
}

void print_readings(size_t index, const GPU& gpu) {
  const float hotspot = gpu.temperatures[GPU::kHotspot].current, watts = gpu.power.current_w;
  std::string after_temperature = watts > 0 ? " " : "";
  if (hotspot != tvc::kNoReading) after_temperature = format(" (hotspot: %.1f degC)", hotspot);
  qz_printfln("GPU %zu (%s) core clock: %.1f MHz, temp: %.1f degC%s, usage: %.1f %%%s", index, gpu.name,
              gpu.core_clock.current.load(), gpu.temperatures[GPU::kCore].current.load(), after_temperature.c_str(),
              gpu.core_usage.current.load(), watts > 0 ? format(", power: %.0f W", watts).c_str() : "");
}

/// Some NVIDIA boards tell their power only as a percentage.
void correct_power(GPU& gpu) {
  tvc::gpuPower& power = gpu.power;
  const float percent = power.percent, default_w = power.default_mw / 1000, limit_percent = power.target_percent;
  if (gpu.vendor_id != tvc::kVendorNvidia || power.current_w != 0) return;
  if (percent > 0 && default_w > 0 && limit_percent > 0) power.current_w = percent * default_w / limit_percent;
}

void follow(QZ_MinMaxValue& value, const tvc::gpuSensor& sensor) {
  if (const float reading = sensor.current; reading != tvc::kNoReading) {
    value.set_value(reading);
  } else {
    value.value = QZ_MinMaxValue::kUnset;
  }
}

std::uint64_t gpumon_thread_pass() {
  if (QZ.gpumon_enabled) {
    gpumon_update_dynamic_data();
    qz_gpumon_update_log_csv();
  }
  return gpumon_get_polling_interval();
}

}  // namespace

bool gpumon_is_plugin_loaded() { return QZ.gpumon_plugin != nullptr; }

void gpumon_set_polling_interval(int milliseconds) {
  if (milliseconds > 0) QZ.hw_monitor_interval = milliseconds;
}

int gpumon_get_polling_interval() { return QZ.hw_monitor_interval; }

int gpumon_start_monitoring_thread() {
  if (!QZ.gpumon_plugin || QZ.gpumon_plugin->get_num_gpus() == 0) return 0;
  survey_gpus(*QZ.gpumon_plugin);
  QZ.gpumon_plugin->update_dynamic_data();
  QZ.gpu_stats.update_entries(QZ.gpumon_plugin);
  if (QZ.gpumon_log_data) qz_gpumon_init_log_csv();
  if (QZ.gpuz_log_data) qz_gpuz_init_log_csv();
  return polling_thread().start(gpumon_thread_pass);
}

int gpumon_stop_monitoring_thread() {
  polling_thread().stop();
  qz_gpumon_close_log_csv();
  return 1;
}

void gpumon_update_dynamic_data() {
  if (!QZ.gpumon_plugin || QZ.gpumon_num_active_gpus == 0) return;
  QZ.gpumon_plugin->update_dynamic_data();
  for (size_t i = 0; i < QZ.gpumon_plugin->get_num_gpus(); ++i) {
    GPU& gpu = *QZ.gpumon_plugin->get_gpu(i);
    if (!gpu.monitorable) continue;
    if (QZ.gpumon_print_monitoring_info) {
      const std::scoped_lock lock(printing().mutex);
      if (printing().allowed) print_readings(i, gpu);
    }
    correct_power(gpu);
    if (QZ.benchmark.done || static_cast<int>(i) != QZ.gpu_index) continue;
    follow(QZ.gpu_temperature, gpu.temperatures[GPU::kCore]);
    follow(QZ.gpu_usage, gpu.core_usage);
    follow(QZ.gpu_core_clock, gpu.core_clock);
  }
}

void gpumon_allow_printing(bool allowed) {
  const std::scoped_lock lock(printing().mutex);
  printing().allowed = allowed;
}

void gpumon_reset_sensors() {
  if (QZ.gpumon_plugin) QZ.gpumon_plugin->reset_gpus_sensors();
  polling_thread().wake();
}

void gpumon_reset_statistics() {
  QZ.gpu_temperature.reset();
  QZ.gpu_usage.reset();
  QZ.gpu_core_clock.reset();
}

int qz_gpumon_get_gpu_temperature_usage(std::size_t gpu, float* temperature, float* usage) {
  const GPU* record = QZ.gpumon_plugin ? QZ.gpumon_plugin->get_gpu(gpu) : nullptr;
  if (!record) return 0;
  if (temperature) *temperature = record->temperatures[GPU::kCore].current;
  if (usage) *usage = record->core_usage.current;
  return 1;
}
