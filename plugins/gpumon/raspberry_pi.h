#pragma once

// The V3D engine of a Raspberry Pi.

#include <optional>

#include "core/interfaces/gpu_record.h"

namespace tvc::gpumon {

/// The busiest queue's share of the time since the last call for this record, in percent; 0 at the first. From debugfs
/// (v1) or from the engine's statistics (v2).
std::optional<float> linux_arm64_rpi_read_gpu_usage_v1(GPU& gpu);
std::optional<float> linux_arm64_rpi_read_gpu_usage_v2(GPU& gpu);

std::optional<float> linux_arm64_rpi_read_gpu_core_temp();
std::optional<float> linux_arm64_rpi_read_gpu_core_clock();

/// Stores those of the readings above that there are.
void linux_arm64_rpi_refresh(GPU& gpu);

}  // namespace tvc::gpumon
