#include "engine/host_api/compute.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

/// Gets a CUDA device's memory in megabytes.
void device_get_total_memory(int device, unsigned* megabytes) {
  tve_cuda_device_get_total_memory(device, megabytes);
  *megabytes >>= 20;
}

constexpr luaL_Reg kOpenCLEntries[] = {
    {"get_device_compute_units_info", entry<tve_compute_layer_get_device_compute_units_info>},
    {"get_device_info", entry<tve_compute_layer_get_device_info>},
    {"get_device_type", entry<tve_compute_layer_get_device_type>},
    {"get_num_platforms", entry<tve_compute_layer_get_num_platforms>},
    {"get_num_devices", entry<tve_compute_layer_get_num_devices>},
    {"get_platform_info", entry<tve_compute_layer_get_platform_info>},
    {"get_device_num_extensions", entry<tve_opencl_get_device_num_extensions>},
    {"get_device_extension", entry<tve_opencl_get_device_extension>},
    {"get_device_cap_1u64", entry<tve_opencl_get_device_cap_1u64>},
    {"get_device_cap_1i", entry<tve_opencl_get_device_cap_1i>},
    {"get_device_cap_2i", entry<tve_opencl_get_device_cap_2i>},
    {"get_device_cap_3i", entry<tve_opencl_get_device_cap_3i>},
};

constexpr luaL_Reg kCUDAEntries[] = {
    {"get_driver_version", entry<tve_cuda_get_driver_version>},
    {"get_cuda_version", entry<tve_cuda_get_cuda_version>},
    {"sm_version_to_num_cores", entry<tve_cuda_sm_version_to_num_cores>},
    {"get_num_devices", entry<tve_cuda_get_num_devices>},
    {"device_get_name", entry<tve_cuda_device_get_name>},
    {"device_get_pci_bus_id_string", entry<tve_cuda_device_get_pci_bus_id_string, text_size<256>>},
    {"device_get_total_memory", entry<device_get_total_memory>},
    {"device_get_attribute_1i", entry<tve_cuda_device_get_attribute_1i>},
    {"device_get_attribute_2i", entry<tve_cuda_device_get_attribute_2i>},
    {"device_get_attribute_3i", entry<tve_cuda_device_get_attribute_3i>},
};

}  // namespace

const ScriptLibrary LuaLibTveOpenCL{"opencl", kOpenCLEntries};
const ScriptLibrary LuaLibTveCUDA{"cuda", kCUDAEntries};

}  // namespace tve
