#pragma once

#include <cstddef>
#include <cstdint>

// The GPUs that NVIDIA's management library serves, counted from 0 in its own order, as of the last refresh. Units are
// those of gpu_sensors.h, and -1 means that there is no reading. tve_nvml_get_num_gpus() loads the GPU monitor; the
// others return 0 and write nothing until then, and for a GPU that does not exist.

/// Counts these GPUs.
int tve_nvml_get_num_gpus(int* count);

/// Reads their sensors anew.
int tve_nvml_update();

/// Gets a GPU's name, into 128 characters.
int tve_nvml_gpu_get_name(size_t gpu, char* name);

/// Gets its PCI ids.
int tve_nvml_gpu_get_device_id(size_t gpu, int* vendor_id, int* device_id);

/// Gets its PCI bus.
int tve_nvml_gpu_get_bus_id(size_t gpu, int* bus);

/// Gets the major and the minor number of its CUDA compute capability.
int tve_nvml_gpu_get_cuda_compute_capability(size_t gpu, int* version);

/// Gets the core's temperature.
int tve_nvml_gpu_get_core_temperature(size_t gpu, float* temperature);

/// Gets the temperatures at which it shuts down and slows down, and the highest that it is meant to reach.
int tve_nvml_gpu_get_temperature_thresholds(size_t gpu, float* shutdown, float* slowdown, float* gpu_max);

/// Gets the first fan's speed.
int tve_nvml_gpu_get_fan_speed(size_t gpu, float* percent);

/// Gets the highest or the current clocks.
int tve_nvml_gpu_get_max_clock_speeds(size_t gpu, float* core, float* memory);
int tve_nvml_gpu_get_current_clock_speeds(size_t gpu, float* core, float* memory);

/// Gets the power in whole watts, unless there is no reading, and the energy used since the driver was loaded.
int tve_nvml_gpu_get_current_power(size_t gpu, float* watts, float* millijoules);

/// Gets the power limit in force.
int tve_nvml_gpu_get_enforced_power_limit(size_t gpu, float* watts);

/// Gets the default, lowest and highest power limit in watts.
int tve_nvml_gpu_get_power_management_limits(size_t gpu, float* standard, float* lowest, float* highest);

/// Measures the traffic on the bus now, in KB/s.
int tve_nvml_gpu_get_pcie_throughput(size_t gpu, uint32_t* received, uint32_t* transmitted);

/// Tells what holds the clocks down, into 128 characters.
int tve_nvml_gpu_get_clocks_throttle_reason(size_t gpu, char* reason);

/// Gets the usage of the core and of the memory controller.
int tve_nvml_gpu_get_utilization(size_t gpu, int* core, int* memory);

/// Takes a new list of the processes that use a GPU.
int tve_nvml_update_process_utilization(size_t gpu);

/// Counts the processes of that list.
int tve_nvml_gpu_get_process_count(size_t gpu, uint32_t* count);

/// Describes one of them; `name` holds 256 characters and `info` 1024. 0 past the end of the list.
int tve_nvml_gpu_get_process_info(size_t gpu, uint32_t process, uint32_t* pid, char* name, char* info,
                                  uint32_t* core_usage, uint32_t* memory_usage);
