#pragma once

// GPUs of any maker through the kernel's files below /sys/class/drm.

#include "core/runtime/plugin.h"
#include "plugins/gpumon/gpu_list.h"

namespace tvc::gpumon {

/// Lists the cards 0 to 7, and returns how many it added.
int linux_drm_init_gpus(GpuList& list, bool skip_nvidia, const Plugin& log);

/// A sensor whose file is gone has no reading, rather than one frozen for the rest of a run; its extremes stay.
void linux_drm_refresh(GPU& gpu);

}  // namespace tvc::gpumon
