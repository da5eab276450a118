#pragma once

// Asks NVIDIA's kernel driver how many ROPs of a board work, which may be fewer than its model has.

#include <functional>

#include "core/interfaces/gpu_record.h"
#include "core/runtime/plugin.h"

namespace tvc::gpumon {

/// The step that failed.
enum RopStatus {
  kRopOk = 0,
  kRopNoControlNode = -1,
  kRopNoClient = -2,
  kRopNoGpuNode = -3,
  kRopNoDevice = -4,
  kRopNoSubdevice = -5,
  kRopNoAnswer = -6,
};

/// As ioctl().
using DriverRequest = std::function<int(int descriptor, unsigned long request, void* record)>;

/// Writes `rops` only on success.
RopStatus linux_nv_read_rop_counter(int gpu_index, int& rops, const DriverRequest& send);

/// Replaces the record's ROP count by the driver's, and logs the outcome.
void count_rops(GPU& gpu, const Plugin& log);

}  // namespace tvc::gpumon
