#pragma once

#include <cstddef>
#include <cstdint>

// The GPUs' sensors, as of the last refresh. Temperatures are in degrees Celsius, clocks in MHz and usages in percent;
// -1 means that there is no reading. Until the GPU monitor is loaded, as by tve_vsm_get_num_gpus(), and for a GPU that
// does not exist, these return 0 and write nothing.

/// Reads all sensors anew.
int tve_vsm_update();
int tve_vsm_update_v2();

/// Reads only those that NVIDIA's management library serves.
int tve_vsm_update_nvml();

/// Has a thread refresh the sensors, so that frames need not wait for them. A second start changes the interval. 0
/// without a GPU.
int tve_vsm_start_update_thread(uint64_t interval_ms);

/// Stops that thread.
int tve_vsm_stop_update_thread();

/// Forgets all readings and their extremes.
int tve_vsm_reset_gpus_sensors();

/// Answers whether a GPU has the sensor "core_temperature", "core_hotspot_temperature", "core_usage", "fan_speed" or
/// "power".
int tve_vsm_is_sensor_available(size_t gpu, const char* name);

/// Gets the current clocks.
int tve_vsm_get_clocks(size_t gpu, float* core, float* memory);

/// Gets the base and boost clocks.
int tve_vsm_get_base_boost_clocks(size_t gpu, float* core_base, float* core_boost, float* memory_base,
                                  float* memory_boost);

/// Gets how far the clocks and the voltage are set off their defaults.
int tve_vsm_get_clock_voltage_offset(size_t gpu, float* core, float* memory, float* voltage);

/// Gets the core's voltage.
int tve_vsm_get_gpu_voltage(size_t gpu, float* volts);

/// Gets the usage of the core, the memory controller and two further engines.
int tve_vsm_get_usages(size_t gpu, float* core, float* memory, float* third, float* fourth);

/// Gets the size of the video memory and what is free of it.
int tve_vsm_get_memory_info_v2(size_t gpu, uint64_t* size_mb, uint64_t* free_mb);

/// Gets its size and what is used of it. 0 unless the GPU is from AMD, Intel, Moore Threads or NVIDIA.
int tve_vsm_get_vram_usage(size_t gpu, uint64_t* size_mb, uint64_t* used_mb);

/// Counts a GPU's fans.
int tve_vsm_get_num_fans(size_t gpu, uint64_t* count);

/// Gets one fan's speed. 0 when there is no such fan.
int tve_vsm_get_fan_speed(size_t gpu, size_t fan, float* percent, float* rpm);

/// Gets the temperatures of the core, the memory, and the further sensors 3 and 4.
int tve_vsm_get_temperatures(size_t gpu, float* core, float* memory, float* sensor3, float* sensor4);

/// Gets those of the core, its hot spot, the memory and, on AMD GPUs only, sensor 8.
int tve_vsm_get_gpu_temperatures(size_t gpu, float* core, float* hotspot, float* memory, float* sensor8);

/// Gets the temperatures that AMD's RDNA GPUs report.
int tve_vsm_amd_rdna_get_temperatures(size_t gpu, float* core, float* memory, float* sensor5);
int tve_vsm_amd_rdna_get_temperatures2(size_t gpu, float* sensor6, float* sensor7);

/// Gets their power readings in watts.
int tve_vsm_amd_rdna_get_power(size_t gpu, float* board, float* chip, float* third);

/// Gets the board's power in percent of its TDP and in watts.
int tve_vsm_gpu_power_get_current_value(size_t gpu, float* percent, float* watts);

/// Gets it in its source's unit (milliwatts from NVIDIA's management library, else kilowatts) and in watts.
int tve_vsm_gpu_power_get_current_value_v2(size_t gpu, float* raw, float* watts);

/// Gets the lowest, highest and default power limit, each in percent of the TDP and in milliwatts.
int tve_vsm_gpu_power_get_min_max_default_values(size_t gpu, float* min_percent, float* min_mw, float* max_percent,
                                                 float* max_mw, float* default_percent, float* default_mw);

/// Gets the power limit in percent of the TDP and in milliwatts.
int tve_vsm_gpu_power_get_power_limit(size_t gpu, float* percent, float* milliwatts);

/// Tells whether a policy limits the GPU, and names it: 0 "power", 1 "temperature", 2 "voltage", 3 "overvoltage",
/// 4 "utilization", 5 "boost_sync". 0 for another number.
int tve_vsm_get_limiting_policy(size_t gpu, size_t policy, int* limiting, char* name);

/// Sets the power limit in percent of the TDP. Not possible on Linux.
int tve_vsm_gpu_power_set_power_limit(size_t gpu, float percent);

/// The light of a GeForce board's logo, which cannot be reached on Linux.
int tve_vsm_geforce_logo_is_illumination_supported(size_t gpu);
int tve_vsm_geforce_logo_set_illumination(size_t gpu, float level);
int tve_vsm_geforce_logo_get_illumination(size_t gpu, float* level);
