#pragma once

// How host functions reach the GPU monitor and its records.

#include "core/interfaces/gpu_monitor.h"
#include "engine/host_api/bridge.h"

namespace tve {

using Monitor = Bridge<tvc::GpuMonitor, PluginKind::kGpuMonitor, Access::kIfLoaded>;
using LoadingMonitor = Bridge<tvc::GpuMonitor, PluginKind::kGpuMonitor, Access::kLoad>;

/// `action(const tvc::GPU&)`, with results as in lookup.h. `list` is the operation that finds the record.
template <typename Action>
int with_gpu(size_t index, Action action, tvc::GPU* (tvc::GpuMonitor::*list)(size_t) = &tvc::GpuMonitor::get_gpu) {
  const tvc::GPU* gpu = Monitor::call(list, index);
  return detail::act(action, gpu, gpu);
}

/// Calls one of the monitor's refreshes. Unlike those, it answers 1 whenever there is a monitor.
inline int refresh_monitor(int (tvc::GpuMonitor::*refresh)()) {
  return Monitor::with([&](tvc::GpuMonitor& monitor) { (monitor.*refresh)(); });
}

}  // namespace tve
