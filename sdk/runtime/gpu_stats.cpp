#include "sdk/runtime/gpu_stats.h"

#include "core/interfaces/gpu_monitor.h"

using tvc::GPU;

QZ_BenchmarkGPUDataEntry::QZ_BenchmarkGPUDataEntry(const GPU& gpu)
    : gpu_name(gpu.display_name()),
      vendor_id(gpu.vendor_id),
      device_id(gpu.device_id),
      subvendor_id(gpu.subvendor_id),
      subdevice_id(gpu.subdevice_id),
      rev_id(gpu.revision_id),
      core_temp_max(gpu.temperatures[GPU::kCore].max),
      core_usage_max(gpu.core_usage.max),
      core_clock_max(gpu.core_clock.max),
      core_clock_min(gpu.core_clock.min),
      graphics_driver(gpu.driver) {
  switch (vendor_id) {
    case tvc::kVendorNvidia:
      power_max_percent = gpu.power.percent_max;
      [[fallthrough]];
    case tvc::kVendorIntel:
    case tvc::kVendorMooreThreads:
      power_max = gpu.power.current_w_max;
      break;
    case tvc::kVendorAmd:
      amd_overdrive = gpu.amd_overdrive_version;
      if (!gpu.has_amd_power_readings()) break;
      amd_hotspot_temp_max = gpu.temperatures[GPU::kHotspot].max;
      for (const int source : {GPU::kAmdChipPower, GPU::kAmdBoardPower}) {  // The board's, if there are both.
        if (const float watts = gpu.amd_power_readings[source].max; watts > 0) power_max = watts;
      }
  }
}

int QZ_BenchmarkGPUData::update_entries(tvc::GpuMonitor* monitor) {
  if (!monitor || monitor->get_num_gpus() == 0) return 0;
  entries.clear();
  for (size_t i = 0; i < monitor->get_num_gpus(); ++i) entries.emplace_back(*monitor->get_gpu(i));
  return 1;
}
