#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tvc {
class GpuMonitor;
struct GPU;
}  // namespace tvc

/// What one GPU went through in a run. -1 where it had no reading.
struct QZ_BenchmarkGPUDataEntry {
  QZ_BenchmarkGPUDataEntry() = default;
  explicit QZ_BenchmarkGPUDataEntry(const tvc::GPU& gpu);

  std::string gpu_name;
  std::uint64_t vendor_id = 0, device_id = 0, subvendor_id = 0, subdevice_id = 0, rev_id = 0;
  float core_temp_max = -1, amd_hotspot_temp_max = -1;
  float core_usage_max = -1;
  float core_clock_max = -1, core_clock_min = -1;
  float power_max = -1;          ///< Watts.
  float power_max_percent = -1;  ///< Of the TDP.
  int amd_overdrive = -1;
  std::string graphics_driver;
};

struct QZ_BenchmarkGPUData {
  /// Takes every GPU's extremes as they stand. 0, with nothing changed, without a monitor or a GPU.
  int update_entries(tvc::GpuMonitor* monitor);

  std::vector<QZ_BenchmarkGPUDataEntry> entries;
};
