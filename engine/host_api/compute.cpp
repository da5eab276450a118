#include "engine/host_api/compute.h"

#include <cstring>

#include "core/interfaces/cuda.h"
#include "core/interfaces/opencl.h"
#include "engine/host_api/bridge.h"

using namespace tve;

namespace {

using tvc::CudaDevice;
using tvc::CudaPlugin;
using tvc::OpenCLPlugin;
using OpenCl = Bridge<OpenCLPlugin, PluginKind::kOpenCl, Access::kLoad>;
using Cuda = Bridge<CudaPlugin, PluginKind::kCuda, Access::kLoad>;

constexpr std::pair<std::string_view, int CudaDevice::*> kNumbers[] = {
    {"simd_width", &CudaDevice::simd_width},
    {"mem_pitch", &CudaDevice::mem_pitch},
    {"registers_per_block", &CudaDevice::registers_per_block},
    {"texture_align", &CudaDevice::texture_align},
    {"core_clock_rate", &CudaDevice::core_clock_rate},
    {"mem_clock_rate", &CudaDevice::mem_clock_rate},
    {"mem_bus_width", &CudaDevice::mem_bus_width},
    {"mem_bandwidth_gbs", &CudaDevice::mem_bandwidth_gbs},
    {"pci_bus_id", &CudaDevice::pci_bus_id},
    {"l2_cache_size", &CudaDevice::l2_cache_size},
    {"async_count", &CudaDevice::async_count},
    {"total_constant_memory", &CudaDevice::total_constant_memory},
    {"shared_mem_per_block", &CudaDevice::shared_mem_per_block},
    {"max_shared_mem_per_sm", &CudaDevice::max_shared_mem_per_sm},
    {"max_threads_per_block", &CudaDevice::max_threads_per_block},
    {"max_threads_per_sm", &CudaDevice::max_threads_per_sm},
    {"warp_size", &CudaDevice::warp_size},
    {"multiprocessor_count", &CudaDevice::multiprocessor_count},
    {"cuda_cores_per_sm", &CudaDevice::cuda_cores_per_sm},
    {"cuda_cores", &CudaDevice::cuda_cores},
};

constexpr std::pair<std::string_view, int (CudaDevice::*)[3]> kTriples[] = {
    {"max_threads_dim", &CudaDevice::max_threads_dim},
    {"max_grid_size", &CudaDevice::max_grid_size},
    {"max_block_dim", &CudaDevice::max_block_dim},
};

template <typename Action>
int with_device(int index, Action action) {
  const CudaDevice* device = Cuda::call(&CudaPlugin::get_device, index);
  if (device) action(*device);
  return device != nullptr;
}

/// Copies a text field into a buffer of the same size.
template <size_t Size>
void put_field(char* out, const char (&field)[Size]) {
  tvc::utils::copy_text(out, Size, {field, strnlen(field, Size)});
}

}  // namespace

tvc::Plugin* tve_opencl_get_plugin() { return OpenCl::plugin(); }

tvc::Plugin* tve_cuda_get_plugin() { return Cuda::plugin(); }

int tve_compute_layer_get_num_platforms(unsigned* count) {
  return OpenCl::with([&](OpenCLPlugin& plugin) {
    unsigned found = 0;
    plugin.get_num_platforms(&found);
    put(count, found);
  });
}

int tve_compute_layer_get_num_devices(unsigned platform, unsigned* count) {
  return OpenCl::with([&](OpenCLPlugin& plugin) { plugin.get_num_devices(platform, count); });
}

int tve_compute_layer_get_platform_info(unsigned platform, char* vendor, char* name, char* version) {
  return OpenCl::with([&](OpenCLPlugin& plugin) { plugin.get_platform_info(platform, vendor, name, version); });
}

int tve_compute_layer_get_device_info(unsigned platform, unsigned device, char* vendor, char* name, char* version,
                                      char* driver_version) {
  return OpenCl::with(
      [&](OpenCLPlugin& plugin) { plugin.get_device_info(platform, device, vendor, name, version, driver_version); });
}

int tve_compute_layer_get_device_type(unsigned platform, unsigned device, int* type) {
  return OpenCl::with([&](OpenCLPlugin& plugin) {
    int found = 0;
    plugin.get_device_type(platform, device, &found);
    put(type, found);
  });
}

int tve_compute_layer_get_device_compute_units_info(unsigned platform, unsigned device, unsigned* compute_units,
                                                    unsigned* clock_mhz, unsigned* flops) {
  return OpenCl::with([&](OpenCLPlugin& plugin) {
    plugin.get_device_compute_units_info(platform, device, compute_units, clock_mhz, flops);
  });
}

int tve_opencl_get_device_num_extensions(unsigned platform, unsigned device, size_t* count) {
  return OpenCl::ask(count, &OpenCLPlugin::get_device_num_extensions, platform, device);
}

int tve_opencl_get_device_extension(unsigned platform, unsigned device, size_t index, char* name) {
  const char* extension = OpenCl::call(&OpenCLPlugin::get_device_extension, platform, device, index);
  put_name(name, extension);
  return extension != nullptr;
}

int tve_opencl_get_device_cap_1u64(unsigned platform, unsigned device, const char* name, uint64_t* value) {
  return OpenCl::call(&OpenCLPlugin::get_device_cap_1u64, platform, device, name, value);
}

int tve_opencl_get_device_cap_1i(unsigned platform, unsigned device, const char* name, int* value) {
  return OpenCl::call(&OpenCLPlugin::get_device_cap_1i, platform, device, name, value);
}

int tve_opencl_get_device_cap_2i(unsigned platform, unsigned device, const char* name, int* x, int* y) {
  return OpenCl::call(&OpenCLPlugin::get_device_cap_2i, platform, device, name, x, y);
}

int tve_opencl_get_device_cap_3i(unsigned platform, unsigned device, const char* name, int* x, int* y, int* z) {
  return OpenCl::call(&OpenCLPlugin::get_device_cap_3i, platform, device, name, x, y, z);
}

int tve_cuda_get_driver_version(int* version) { return Cuda::ask(version, &CudaPlugin::get_driver_version); }

int tve_cuda_get_cuda_version(int* major, int* minor, int* patch) {
  return Cuda::with([&](CudaPlugin& plugin) { plugin.get_cuda_version(major, minor, patch); });
}

int tve_cuda_sm_version_to_num_cores(int major, int minor, int* cores) {
  return Cuda::ask(cores, &CudaPlugin::sm_version_to_num_cores, major, minor);
}

int tve_cuda_get_num_devices(int* count) { return Cuda::ask(count, &CudaPlugin::get_num_devices); }

int tve_cuda_device_get_name(int device, char* name) {
  return with_device(device, [&](const CudaDevice& d) { put_field(name, d.name); });
}

int tve_cuda_device_get_pci_bus_id_string(int device, char* text) {
  return with_device(device, [&](const CudaDevice& d) { put_field(text, d.pci_bus_id_string); });
}

int tve_cuda_device_get_total_memory(int device, unsigned* bytes) {
  return with_device(device, [&](const CudaDevice& d) { put(bytes, d.total_memory); });
}

int tve_cuda_device_get_attribute_1i(int device, const char* name, int* value) {
  return name && with_device(device, [&](const CudaDevice& d) {
           for (const auto& [key, field] : kNumbers) {
             if (key == name) put(value, d.*field);
           }
         });
}

int tve_cuda_device_get_attribute_2i(int device, const char* name, int* major, int* minor) {
  return name && with_device(device, [&](const CudaDevice& d) {
           if (name != std::string_view("compute_capability")) return;
           put(major, d.compute_capability[0]);
           put(minor, d.compute_capability[1]);
         });
}

int tve_cuda_device_get_attribute_3i(int device, const char* name, int* x, int* y, int* z) {
  return name && with_device(device, [&](const CudaDevice& d) {
           for (const auto& [key, field] : kTriples) {
             if (key != name) continue;
             put(x, (d.*field)[0]);
             put(y, (d.*field)[1]);
             put(z, (d.*field)[2]);
           }
         });
}
