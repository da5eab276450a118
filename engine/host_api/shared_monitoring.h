#pragma once

// Readings that monitoring tools of other platforms publish in shared memory. No such tool runs on Linux, so
// connecting fails and there is never a GPU; the functions are here so that scripts written for those tools run.

#include <cstddef>
#include <cstdint>

inline constexpr uint64_t kSignatureMahm = 0x4D41484D;
inline constexpr uint64_t kSignatureEphm = 0x4550484D;

/// Would connect to the tool with this signature. Always 0.
int tve_rt_connect(uint64_t signature);
int tve_rt_connect_ma();
int tve_rt_connect_ep();

/// Would disconnect. Always 0.
int tve_rt_disconnect();

/// Would take new readings. Always 0.
int tve_rt_read_gpu_data(uint64_t signature);
int tve_rt_read_gpu_data_ma();
int tve_rt_read_gpu_data_ep();

/// Counts the GPUs: none.
int tve_rt_get_num_gpus(size_t* count);

/// Would get a GPU's name. Always 0.
int tve_rt_get_gpu_name(size_t gpu, char* name);

/// Would get a reading of a GPU. Writes 0 and returns 0.
int tve_rt_get_gpu_core_temperature(size_t gpu, float* value);
int tve_rt_get_gpu_mem_temperature(size_t gpu, float* value);
int tve_rt_get_gpu_vrm_temperature(size_t gpu, float* value);
int tve_rt_get_gpu_core_usage(size_t gpu, float* value);
int tve_rt_get_gpu_mem_usage(size_t gpu, float* value);
int tve_rt_get_gpu_core_clock(size_t gpu, float* value);
int tve_rt_get_gpu_mem_clock(size_t gpu, float* value);
int tve_rt_get_gpu_power(size_t gpu, float* value);
int tve_rt_get_policy_limit_power(size_t gpu, int* limit);
int tve_rt_get_policy_limit_temperature(size_t gpu, int* limit);
int tve_rt_get_policy_limit_voltage(size_t gpu, int* limit);
int tve_rt_get_policy_limit_overvoltage(size_t gpu, int* limit);

/// Would get what limits a GPU. Always 0.
int tve_rt_get_all_policy_limits(size_t gpu, int* power, int* temperature, int* voltage, int* overvoltage);

/// Gets the CPU's readings, which stay 0.
int tve_rt_get_cpu_temperature_and_usage(size_t gpu, float* temperature, float* usage);
