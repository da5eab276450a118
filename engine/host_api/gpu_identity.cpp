#include "engine/host_api/gpu_identity.h"

#include <algorithm>

#include "engine/host_api/gpu_monitor_lookup.h"

using namespace tve;
using tvc::GPU;
using tvc::GpuMonitor;

namespace {

constexpr size_t kShortTextSize = 32;

struct Figure {
  std::string_view key;
  uint32_t (*read)(const GPU&);
};

template <auto Field>
uint32_t field(const GPU& record) {
  return static_cast<uint32_t>(record.*Field);
}

constexpr Figure kFigures[] = {
    {"cores", field<&GPU::num_cores>},
    {"cores-db", field<&GPU::num_cores_db>},
    {"rops", field<&GPU::num_rops>},
    {"rops-db", field<&GPU::num_rops_db>},
    {"tmus", field<&GPU::num_tmus>},
    {"eus", field<&GPU::num_eus>},
    {"xe-cores", field<&GPU::num_xe_cores>},
    {"rt-cores", field<&GPU::num_rt_cores>},
    {"nv_shader_pipe_count", field<&GPU::nv_shader_pipe_count>},
    {"nv_shader_subpipe_count", field<&GPU::nv_shader_subpipe_count>},
    {"nv_memory_partition_count", field<&GPU::nv_memory_partition_count>},
    {"nv_tpc_count", field<&GPU::nv_tpc_count>},
    {"nv_tpc_mask", field<&GPU::nv_tpc_mask>},
    {"nv_sm_count", field<&GPU::nv_sm_count>},
    {"nv_sp_count", field<&GPU::nv_sp_count>},
};

}  // namespace

int tve_vsm_get_num_gpus(uint64_t* count) { return count && LoadingMonitor::ask(count, &GpuMonitor::get_num_gpus); }

int tve_vsm_get_gpu_fullname(size_t gpu, char* name) {
  return name && with_gpu(gpu, [&](const GPU& record) { put_name(name, record.name); });
}

int tve_vsm_get_gpu_marketing_name(size_t gpu, char* name) {
  return name && with_gpu(gpu, [&](const GPU& record) { put_name(name, record.marketing_name); });
}

int tve_vsm_get_gpu_codename(size_t gpu, char* name) {
  return name && with_gpu(gpu, [&](const GPU& record) { put_name(name, record.codename); });
}

int tve_vsm_get_gpu_architecture(size_t gpu, char* name) {
  return with_gpu(gpu, [&](const GPU& record) {
    if (*record.architecture) tvc::utils::copy_text(name, kShortTextSize, record.architecture);
    return *record.architecture != 0;
  });
}

int tve_vsm_get_gpu_name_from_device_id(char* name, uint64_t vendor_id, uint64_t device_id, uint64_t revision_id) {
  const char* found = Monitor::call(&GpuMonitor::get_gpu_name_from_device_id, vendor_id, device_id, revision_id);
  put_name(name, found);
  return name && found;
}

int tve_vsm_get_gpu_driver(size_t gpu, char* driver) {
  return driver && with_gpu(gpu, [&](const GPU& record) {
           if (const std::string text = record.driver_text(); !text.empty()) put_name(driver, text.c_str());
         });
}

int tve_vsm_get_gpu_driver_v2(size_t gpu, char* name, char* version) {
  return tve_vsm_get_gpu_driver_v3(gpu, name, version, nullptr);
}

int tve_vsm_get_gpu_driver_v3(size_t gpu, char* name, char* version, char* extra) {
  return with_gpu(gpu, [&](const GPU& record) {
    put_name(name, record.driver_name);
    put_name(version, *record.driver_version ? record.driver_version : record.driver);
    put_name(extra, record.driver_extra);
  });
}

int tve_vsm_get_gpu_bios(size_t gpu, char* version) {
  return version && with_gpu(gpu, [&](const GPU& record) {
           if (*record.vbios_version) put_name(version, record.vbios_version);
         });
}

int tve_vsm_get_pci_identifiers(size_t gpu, uint64_t* vendor_id, uint64_t* device_id, uint64_t* subvendor_id,
                                uint64_t* subdevice_id) {
  return with_gpu(gpu, [&](const GPU& record) {
    put(vendor_id, record.vendor_id);
    put(device_id, record.device_id);
    put(subvendor_id, record.subvendor_id);
    put(subdevice_id, record.subdevice_id);
  });
}

int tve_vsm_get_gpu_revision_id(size_t gpu, uint64_t* revision_id) {
  return with_gpu(gpu, [&](const GPU& record) { put(revision_id, record.revision_id); });
}

int tve_vsm_get_gpu_bus_id(size_t gpu, int* bus) {
  return bus && with_gpu(gpu, [&](const GPU& record) { put(bus, record.bus_id); });
}

int tve_vsm_get_gpu_pci_device_number(size_t gpu, int* number) {
  return number && with_gpu(gpu, [&](const GPU& record) { put(number, record.pci_device_number); });
}

int tve_vsm_gpu_get_type(size_t gpu, int* type, char* name) {
  return with_gpu(gpu, [&](const GPU& record) {
    put(type, record.gpu_type);
    tvc::utils::copy_text(name, kShortTextSize, record.gpu_type_name);
  });
}

int tve_vsm_gpu_is_overclocked(size_t gpu, int* overclocked) {
  return with_gpu(gpu, [&](const GPU& record) { put(overclocked, record.overclocked); });
}

int tve_vsm_get_gpu_cores(size_t gpu, uint64_t* shader, uint64_t* ray_tracing, uint64_t* tensor,
                          uint64_t* execution_units) {
  return with_gpu(gpu, [&](const GPU& record) {
    put(shader, record.num_cores);
    put(ray_tracing, record.num_rt_cores);
    put(tensor, record.num_tensor_cores);
    put(execution_units, record.num_eus);
  });
}

int tve_vsm_get_gpu_config(size_t gpu, uint64_t* cores, uint64_t* tmus, uint64_t* rops) {
  return with_gpu(gpu, [&](const GPU& record) {
    put(cores, record.num_cores);
    put(tmus, record.num_tmus);
    put(rops, record.num_rops);
  });
}

int tve_vsm_get_gpu_arch_data_u32(size_t gpu, const char* key, uint64_t* value) {
  return with_gpu(gpu, [&](const GPU& record) {
    const Figure* figure = std::ranges::find(kFigures, tvc::utils::view(key), &Figure::key);
    if (figure != std::end(kFigures)) put(value, figure->read(record));
  });
}

int tve_vsm_get_gpu_tdp(size_t gpu, int* watts) {
  return watts && with_gpu(gpu, [&](const GPU& record) { put(watts, record.tdp_w); });
}

int tve_vsm_get_memory_info(size_t gpu, uint64_t* size_mb, char* type, char* vendor, char* info, int* bus_width) {
  return with_gpu(gpu, [&](const GPU& record) {
    put(size_mb, record.memory_size_mb);
    put_name(type, record.memory_type);
    put_name(vendor, record.memory_vendor);
    put_name(info, record.memory_info);
    put(bus_width, record.memory_bus_width);
  });
}

int tve_vsm_resizable_bar_get_info(size_t gpu, int* supported, int* enabled) {
  return with_gpu(gpu, [&](const GPU& record) {
    put(supported, record.rebar_supported);
    put(enabled, record.rebar_enabled);
  });
}

int tve_vsm_amd_get_overdrive_version(size_t gpu, int* version) {
  return with_gpu(gpu, [&](const GPU& record) { put(version, record.amd_overdrive_version); });
}

int tve_vsm_amd_adlx_supported(size_t gpu) {
  return with_gpu(gpu, [&](const GPU& record) { return record.adlx_supported != 0; });
}

int tve_vsm_amd_ags_get_gpu_info(size_t gpu, int* a, int* b, int* c, int* d, int* e) {
  return with_gpu(gpu, [&](const GPU& record) {
    put(a, record.amd_ags_info[0]);
    put(b, record.amd_ags_info[1]);
    put(c, record.amd_ags_info[2]);
    put(d, record.amd_ags_info[3]);
    put(e, record.amd_ags_info[4]);
  });
}

int tve_vsm_get_cpu_name(char* name) {
  return LoadingMonitor::with([&](GpuMonitor& monitor) { put_name(name, monitor.get_cpu_name()); });
}

int tve_vsm_get_cpu_speed_mhz(uint64_t* mhz) { return mhz && LoadingMonitor::ask(mhz, &GpuMonitor::get_cpu_speed_mhz); }

int tve_vsm_get_cpu_mem_size_mb(uint64_t* size_mb) {
  return size_mb && LoadingMonitor::ask(size_mb, &GpuMonitor::get_physical_cpu_mem_mb);
}

int tve_vsm_get_cpu_mem_available_size_mb(uint64_t* size_mb) {
  return size_mb &&
         LoadingMonitor::with([&](GpuMonitor& monitor) { *size_mb = monitor.get_available_cpu_mem_kb() / 1024; });
}

int tve_vsm_get_cpu_logical_cores(uint32_t* count) {
  return LoadingMonitor::ask(count, &GpuMonitor::get_cpu_logical_cores);
}

int tve_vsm_get_cpu_physical_cores(uint32_t* count) {
  return LoadingMonitor::ask(count, &GpuMonitor::get_cpu_physical_cores);
}

int tve_vsm_get_os_name(char* name) {
  return name && LoadingMonitor::with([&](GpuMonitor& monitor) { put_name(name, monitor.get_os_name()); });
}
