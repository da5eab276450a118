#include "plugins/gpumon/gpu_list.h"

#include <algorithm>

#include "core/interfaces/gpu_monitor.h"

namespace tvc::gpumon {

GPU* GpuList::create_gpu() {
  if (size() == GpuMonitor::kMaxGpus) return nullptr;
  GPU& gpu = *gpus_.emplace_back(std::make_unique<GPU>());
  gpu.index = size() - 1;
  gpu.bus_id = GPU::kPlaceholderBus + static_cast<int>(size());
  return &gpu;
}

void GpuList::sort_gpus_by_bus_id() {
  std::ranges::stable_sort(gpus_, {}, [](const auto& gpu) { return static_cast<unsigned>(gpu->bus_id); });
}

std::size_t GpuList::get_num_monitorable_gpus() const {
  return std::ranges::count_if(gpus_, [](const auto& gpu) { return gpu->monitorable; });
}

}  // namespace tvc::gpumon
