#pragma once

#include "core/runtime/plugin.h"

namespace tvc {

/// The layout is part of the plug-in ABI. Sizes are in bytes, and a text that fills its array has no terminator.
struct CudaDevice {
  char name[128];
  char pci_bus_id_string[256];
  unsigned total_memory;
  int max_threads_dim[3];
  int simd_width;
  int mem_pitch;
  int registers_per_block;
  int texture_align;
  int core_clock_rate;  ///< kHz
  int mem_clock_rate;   ///< kHz
  int mem_bus_width;    ///< bits
  int mem_bandwidth_gbs;
  int pci_bus_id;
  int l2_cache_size;
  int async_count;
  int total_constant_memory;
  int shared_mem_per_block;
  int max_shared_mem_per_sm;
  int max_threads_per_block;
  int max_threads_per_sm;
  int warp_size;
  int multiprocessor_count;
  int cuda_cores_per_sm;
  int cuda_cores;
  int max_grid_size[3];
  int max_block_dim[3];
  int compute_capability[2];  ///< major, minor
};
static_assert(sizeof(CudaDevice) == 512);

/// The outside plug-in "CUDA" (PLUGIN_TYPE_COMPUTE), which only answers questions. The order of the operations is part
/// of the plug-in ABI.
class CudaPlugin : public Plugin {
 public:
  virtual int sm_version_to_num_cores(int major, int minor) = 0;
  virtual int get_num_devices() = 0;
  /// The plug-in's own record; null past the end.
  virtual const CudaDevice* get_device(int index) = 0;
  virtual int get_driver_version() = 0;
  virtual int get_cuda_version(int* major, int* minor, int* patch) = 0;
};

}  // namespace tvc
