#pragma once

#include <cstddef>

// The thread that polls the GPU monitor while the SDK runs, for the display, the console and the sensor logs.

bool gpumon_is_plugin_loaded();

/// The pause after each poll, from the next one on. Values below 1 are ignored.
void gpumon_set_polling_interval(int milliseconds);
int gpumon_get_polling_interval();

/// Notes in `QZ` what the GPUs offer, opens the logs that are asked for, and starts polling at once. 0 without the
/// plug-in or a GPU.
int gpumon_start_monitoring_thread();
/// Does not wait for the end of a pause. Closes the logs.
int gpumon_stop_monitoring_thread();

/// One poll: refreshes the sensors, prints them if that is asked for, and follows the selected GPU's extremes.
void gpumon_update_dynamic_data();
/// Whether polls may print their readings (at first they may), so that the lines of a run's end come last. Waits for
/// a poll that is printing.
void gpumon_allow_printing(bool allowed);

/// Has the plug-in forget its readings and extremes, and the thread take new ones without delay.
void gpumon_reset_sensors();
/// Forgets the selected GPU's extremes in `QZ`.
void gpumon_reset_statistics();

/// The pointers may be null. 0 when there is no such GPU.
int qz_gpumon_get_gpu_temperature_usage(std::size_t gpu, float* temperature, float* usage);
