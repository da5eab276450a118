#pragma once

// NVIDIA's GPUs through the tool nvidia-smi. Every reading starts a process.

#include "core/runtime/plugin.h"
#include "plugins/gpumon/gpu_list.h"

namespace tvc::gpumon {

/// Lists the GPUs that the tool reports, and returns how many they are.
int linux_nv_smi_init_gpus(GpuList& list, const Plugin& log);

/// A sensor that the tool has no number for keeps its last reading.
void linux_nv_smi_refresh(GPU& gpu);

}  // namespace tvc::gpumon
