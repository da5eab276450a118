#pragma once

// Facts about compute devices, from the outside plug-ins "OpenCL" and "CUDA", which every function loads. Indices
// count from 0, and text buffers hold 128 bytes unless said otherwise.

#include <cstddef>
#include <cstdint>

namespace tvc {
class Plugin;
}

/// The plug-in; null when it is absent.
tvc::Plugin* tve_opencl_get_plugin();
tvc::Plugin* tve_cuda_get_plugin();

/// Counts the OpenCL platforms, or a platform's devices.
int tve_compute_layer_get_num_platforms(unsigned* count);
int tve_compute_layer_get_num_devices(unsigned platform, unsigned* count);

/// Gets the texts that describe a platform or a device.
int tve_compute_layer_get_platform_info(unsigned platform, char* vendor, char* name, char* version);
int tve_compute_layer_get_device_info(unsigned platform, unsigned device, char* vendor, char* name, char* version,
                                      char* driver_version);

/// Gets a device's type: 1 GPU, 2 CPU, 3 NPU.
int tve_compute_layer_get_device_type(unsigned platform, unsigned device, int* type);

/// Gets a device's computing power.
int tve_compute_layer_get_device_compute_units_info(unsigned platform, unsigned device, unsigned* compute_units,
                                                    unsigned* clock_mhz, unsigned* flops);

/// Counts a device's extensions, or names one.
int tve_opencl_get_device_num_extensions(unsigned platform, unsigned device, size_t* count);
int tve_opencl_get_device_extension(unsigned platform, unsigned device, size_t index, char* name);

/// Gets a capability of a device by the name that the plug-in knows it by.
int tve_opencl_get_device_cap_1u64(unsigned platform, unsigned device, const char* name, uint64_t* value);
int tve_opencl_get_device_cap_1i(unsigned platform, unsigned device, const char* name, int* value);
int tve_opencl_get_device_cap_2i(unsigned platform, unsigned device, const char* name, int* x, int* y);
int tve_opencl_get_device_cap_3i(unsigned platform, unsigned device, const char* name, int* x, int* y, int* z);

/// Gets the version of the CUDA driver, or of CUDA.
int tve_cuda_get_driver_version(int* version);
int tve_cuda_get_cuda_version(int* major, int* minor, int* patch);

/// Gets the cores that a multiprocessor of this version has.
int tve_cuda_sm_version_to_num_cores(int major, int minor, int* cores);

/// Counts the CUDA devices.
int tve_cuda_get_num_devices(int* count);

/// Gets a CUDA device's name.
int tve_cuda_device_get_name(int device, char* name);

/// Gets its PCI address, into 256 bytes.
int tve_cuda_device_get_pci_bus_id_string(int device, char* text);

/// Gets its memory in bytes.
int tve_cuda_device_get_total_memory(int device, unsigned* bytes);

/// Gets one number of a device, such as "warp_size" or "cuda_cores". An unknown name writes nothing.
int tve_cuda_device_get_attribute_1i(int device, const char* name, int* value);

/// Gets "compute_capability".
int tve_cuda_device_get_attribute_2i(int device, const char* name, int* major, int* minor);

/// Gets "max_threads_dim", "max_grid_size" or "max_block_dim".
int tve_cuda_device_get_attribute_3i(int device, const char* name, int* x, int* y, int* z);
