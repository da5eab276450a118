#pragma once

#include <cstdint>

#include "core/runtime/plugin.h"

namespace tvc {

enum ComputeDeviceType { kComputeGpu = 1, kComputeCpu = 2, kComputeNpu = 3 };

/// The outside plug-in "OpenCL" (PLUGIN_TYPE_COMPUTE), which only answers questions. Indices count from 0, and every
/// text buffer holds 128 bytes. The order of the operations is part of the plug-in ABI.
class OpenCLPlugin : public Plugin {
 public:
  virtual int get_num_platforms(unsigned* count) = 0;
  virtual int get_platform_info(unsigned platform, char* vendor, char* name, char* version) = 0;
  virtual int get_num_devices(unsigned platform, unsigned* count) = 0;
  virtual int get_device_info(unsigned platform, unsigned device, char* vendor, char* name, char* version,
                              char* driver_version) = 0;
  /// Writes a ComputeDeviceType.
  virtual int get_device_type(unsigned platform, unsigned device, int* type) = 0;
  virtual int get_device_compute_units_info(unsigned platform, unsigned device, unsigned* compute_units,
                                            unsigned* clock_mhz, unsigned* flops) = 0;
  virtual size_t get_device_num_extensions(unsigned platform, unsigned device) = 0;
  /// The plug-in's own text; null past the end.
  virtual const char* get_device_extension(unsigned platform, unsigned device, size_t index) = 0;
  /// 0 for a name that the plug-in does not know, or null.
  virtual int get_device_cap_1u64(unsigned platform, unsigned device, const char* name, uint64_t* value) = 0;
  virtual int get_device_cap_1i(unsigned platform, unsigned device, const char* name, int* value) = 0;
  virtual int get_device_cap_2i(unsigned platform, unsigned device, const char* name, int* x, int* y) = 0;
  virtual int get_device_cap_3i(unsigned platform, unsigned device, const char* name, int* x, int* y, int* z) = 0;
};

}  // namespace tvc
