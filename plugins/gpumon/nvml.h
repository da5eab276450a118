#pragma once

#include <optional>
#include <vector>

#include "core/runtime/plugin.h"
#include "plugins/gpumon/gpu_list.h"
#include "plugins/gpumon/nvml_api.h"

namespace tvc::gpumon {

/// NVIDIA's GPUs through its management library. The refreshes take a record that `nvml_initialize` has listed.
class Nvml {
 public:
  /// Opens the library and lists its devices, which it returns in the library's order. A library that has devices stays
  /// open until the process ends.
  std::vector<GPU*> nvml_initialize(GpuList& list, const Plugin& log);

  void refresh(GPU& gpu) const;
  // These are false when the library cannot answer.
  bool refresh_power(GPU& gpu) const;
  bool refresh_pcie_throughput(GPU& gpu) const;
  bool refresh_processes(GPU& gpu) const;

 private:
  /// Returns the number of devices.
  unsigned open();
  void nvml_terminate();
  void read_identity(GPU& gpu) const;
  void read_limits(GPU& gpu) const;
  void find_fans(GPU& gpu) const;
  void find_sensors(GPU& gpu) const;
  void refresh_clocks(GPU& gpu) const;
  void refresh_usage(GPU& gpu) const;

  std::optional<nvml::Api> api_;
};

}  // namespace tvc::gpumon
