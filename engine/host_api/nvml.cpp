#include "engine/host_api/nvml.h"

#include "engine/host_api/gpu_monitor_lookup.h"

using namespace tve;
using tvc::GPU;
using tvc::GpuMonitor;

namespace {

template <typename Action>
int with_nvml_gpu(size_t gpu, Action action) {
  return with_gpu(gpu, action, &GpuMonitor::nvml_get_gpu);
}

float to_watts(float milliwatts) { return milliwatts == tvc::kNoReading ? milliwatts : milliwatts / 1000; }

}  // namespace

int tve_nvml_get_num_gpus(int* count) { return LoadingMonitor::ask(count, &GpuMonitor::nvml_get_num_gpus); }

int tve_nvml_update() { return refresh_monitor(&GpuMonitor::nvml_update_dynamic_data); }

int tve_nvml_gpu_get_name(size_t gpu, char* name) {
  return with_nvml_gpu(gpu, [&](const GPU& record) { put_name(name, record.name); });
}

int tve_nvml_gpu_get_device_id(size_t gpu, int* vendor_id, int* device_id) {
  return with_nvml_gpu(gpu, [&](const GPU& record) {
    put(vendor_id, record.vendor_id);
    put(device_id, record.device_id);
  });
}

int tve_nvml_gpu_get_bus_id(size_t gpu, int* bus) {
  return with_nvml_gpu(gpu, [&](const GPU& record) { put(bus, record.bus_id); });
}

int tve_nvml_gpu_get_cuda_compute_capability(size_t gpu, int* version) {
  return version && with_nvml_gpu(gpu, [&](const GPU& record) {
           version[0] = record.cuda_cc_major;
           version[1] = record.cuda_cc_minor;
         });
}

int tve_nvml_gpu_get_core_temperature(size_t gpu, float* temperature) {
  return with_nvml_gpu(gpu, [&](const GPU& record) { put(temperature, record.nvml_temperature); });
}

int tve_nvml_gpu_get_temperature_thresholds(size_t gpu, float* shutdown, float* slowdown, float* gpu_max) {
  return with_nvml_gpu(gpu, [&](const GPU& record) {
    put(shutdown, record.temp_threshold_shutdown);
    put(slowdown, record.temp_threshold_slowdown);
    put(gpu_max, record.temp_threshold_gpu_max);
  });
}

int tve_nvml_gpu_get_fan_speed(size_t gpu, float* percent) {
  return with_nvml_gpu(gpu, [&](const GPU& record) { put(percent, record.nvml_fan_speed); });
}

int tve_nvml_gpu_get_max_clock_speeds(size_t gpu, float* core, float* memory) {
  return with_nvml_gpu(gpu, [&](const GPU& record) {
    put(core, record.core_max_clock);
    put(memory, record.memory_max_clock);
  });
}

int tve_nvml_gpu_get_current_clock_speeds(size_t gpu, float* core, float* memory) {
  return with_nvml_gpu(gpu, [&](const GPU& record) {
    put(core, record.nvml_core_clock);
    put(memory, record.nvml_memory_clock);
  });
}

int tve_nvml_gpu_get_current_power(size_t gpu, float* watts, float* millijoules) {
  return with_nvml_gpu(gpu, [&](const GPU& record) {
    const int milliwatts = record.nvml_power_mw;
    if (milliwatts != tvc::kNoReading) put(watts, milliwatts / 1000);
    put(millijoules, record.energy_mj);
  });
}

int tve_nvml_gpu_get_enforced_power_limit(size_t gpu, float* watts) {
  return with_nvml_gpu(gpu, [&](const GPU& record) { put(watts, to_watts(record.power.enforced_mw)); });
}

int tve_nvml_gpu_get_power_management_limits(size_t gpu, float* standard, float* lowest, float* highest) {
  return with_nvml_gpu(gpu, [&](const GPU& record) {
    put(standard, to_watts(record.power.target_mw));
    put(lowest, to_watts(record.power.min_mw));
    put(highest, to_watts(record.power.max_mw));
  });
}

int tve_nvml_gpu_get_pcie_throughput(size_t gpu, uint32_t* received, uint32_t* transmitted) {
  return Monitor::call(&GpuMonitor::nvml_get_pcie_throughput, gpu) && with_nvml_gpu(gpu, [&](const GPU& record) {
           put(received, record.pcie_rx_kbs);
           put(transmitted, record.pcie_tx_kbs);
         });
}

int tve_nvml_gpu_get_clocks_throttle_reason(size_t gpu, char* reason) {
  return with_nvml_gpu(gpu, [&](const GPU& record) { put_name(reason, record.throttle_reason_text); });
}

int tve_nvml_gpu_get_utilization(size_t gpu, int* core, int* memory) {
  return with_nvml_gpu(gpu, [&](const GPU& record) {
    put(core, record.nvml_gpu_utilization);
    put(memory, record.nvml_memory_utilization);
  });
}

int tve_nvml_update_process_utilization(size_t gpu) {
  return Monitor::call(&GpuMonitor::nvml_update_process_utilization, gpu);
}

int tve_nvml_gpu_get_process_count(size_t gpu, uint32_t* count) {
  return with_nvml_gpu(
      gpu, [&](const GPU& record) { record.processes.read([&](const auto& list) { put(count, list.size()); }); });
}

int tve_nvml_gpu_get_process_info(size_t gpu, uint32_t process, uint32_t* pid, char* name, char* info,
                                  uint32_t* core_usage, uint32_t* memory_usage) {
  return with_nvml_gpu(gpu, [&](const GPU& record) {
    return record.processes.read([&](const auto& list) {
      if (process >= list.size()) return 0;
      const tvc::gpuProcessUtilization& entry = list[process];
      put(pid, entry.pid);
      tvc::utils::copy_text(name, sizeof entry.name, entry.name);
      tvc::utils::copy_text(info, sizeof entry.info, entry.info);
      put(core_usage, entry.sm_util);
      put(memory_usage, entry.mem_util);
      return 1;
    });
  });
}
