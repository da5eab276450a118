#include "core/node/node.h"
#include "core/runtime/text.h"
#include "engine/host_api/gpu_identity.h"
#include "engine/host_api/gpu_sensors.h"
#include "engine/host_api/nvml.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

constexpr size_t kNumPolicies = 6;
constexpr size_t kThrottleReasonSize = 127;  ///< Terminator included.

/// Tells for power, temperature, voltage, overvoltage, utilization and boost sync whether it limits the GPU.
void get_all_limiting_policies(size_t gpu, int* limiting) {
  for (size_t i = 0; i < kNumPolicies; ++i) tve_vsm_get_limiting_policy(gpu, i, limiting + i, nullptr);
}

/// Describes the video memory.
void get_memory_info(size_t gpu, uint64_t* size_mb, int* bus_width, char* type, char* vendor, char* info) {
  tve_vsm_get_memory_info(gpu, size_mb, type, vendor, info, bus_width);
}

/// Gets the lowest, highest and default power limit in percent of the TDP, then in milliwatts.
void get_power_limits(size_t gpu, float* min_percent, float* max_percent, float* default_percent, float* min_mw,
                      float* max_mw, float* default_mw) {
  tve_vsm_gpu_power_get_min_max_default_values(gpu, min_percent, min_mw, max_percent, max_mw, default_percent,
                                               default_mw);
}

/// Gets the lowest, highest and default power limit in watts.
void get_power_management_limits(size_t gpu, float* lowest, float* highest, float* standard) {
  tve_nvml_gpu_get_power_management_limits(gpu, standard, lowest, highest);
}

/// Why the GPU's clocks are held back, cut to 126 characters. The host writes up to 127 and a terminator.
void get_clocks_throttle_reason(size_t gpu, char* reason) {
  char full[tvc::Node::kMaxNameLength + 1] = {};
  tve_nvml_gpu_get_clocks_throttle_reason(gpu, full);
  tvc::utils::copy_text(reason, kThrottleReasonSize, full);
}

/// Describes one of the processes that use a GPU.
void get_process_info(size_t gpu, uint32_t process, uint32_t* pid, uint32_t* core_usage, uint32_t* memory_usage,
                      char* name, char* info) {
  tve_nvml_gpu_get_process_info(gpu, process, pid, name, info, core_usage, memory_usage);
}

constexpr luaL_Reg kEntries[] = {
    {"geforce_logo_is_illumination_supported", entry<tve_vsm_geforce_logo_is_illumination_supported, result>},
    {"geforce_logo_set_illumination", entry<tve_vsm_geforce_logo_set_illumination>},
    {"geforce_logo_get_illumination", entry<tve_vsm_geforce_logo_get_illumination>},
    {"get_all_limiting_policies", entry<get_all_limiting_policies, param<2, Outs<kNumPolicies>>>},
    {"get_base_boost_clocks", entry<tve_vsm_get_base_boost_clocks>},
    {"get_clocks", entry<tve_vsm_get_clocks>},
    {"get_clock_voltage_offsets", entry<tve_vsm_get_clock_voltage_offset>},
    {"get_fan_speed", entry<tve_vsm_get_fan_speed, preset<-1>, param<2, Fixed<0>>>},
    {"get_num_fans", entry<tve_vsm_get_num_fans>},
    {"get_fan_speed_v2", entry<tve_vsm_get_fan_speed, preset<-1>>},
    {"get_gpu_codename", entry<tve_vsm_get_gpu_codename>},
    {"get_gpu_cores",
     entry<tve_vsm_get_gpu_cores, param<3, Fixed<nullptr>>, param<4, Fixed<nullptr>>, param<5, Fixed<nullptr>>>},
    {"get_gpu_eus",
     entry<tve_vsm_get_gpu_cores, param<2, Fixed<nullptr>>, param<3, Fixed<nullptr>>, param<4, Fixed<nullptr>>>},
    {"get_gpu_rt_tensor_cores", entry<tve_vsm_get_gpu_cores, param<2, Fixed<nullptr>>, param<5, Fixed<nullptr>>>},
    {"get_gpu_config", entry<tve_vsm_get_gpu_config>},
    {"get_gpu_arch_data", entry<tve_vsm_get_gpu_arch_data_u32>},
    {"get_memory_info", entry<get_memory_info>},
    {"get_memory_info_v2", entry<tve_vsm_get_memory_info_v2>},
    {"get_vram_usage", entry<tve_vsm_get_vram_usage>},
    {"get_gpu_driver", entry<tve_vsm_get_gpu_driver>},
    {"get_gpu_driver_v2", entry<tve_vsm_get_gpu_driver_v2>},
    {"get_gpu_driver_v3", entry<tve_vsm_get_gpu_driver_v3>},
    {"get_gpu_bios", entry<tve_vsm_get_gpu_bios>},
    {"get_gpu_fullname", entry<tve_vsm_get_gpu_fullname>},
    {"get_gpu_name", entry<tve_vsm_get_gpu_fullname>},
    {"get_gpu_commercial_name", entry<tve_vsm_get_gpu_marketing_name>},
    {"get_gpu_voltage", entry<tve_vsm_get_gpu_voltage>},
    {"get_limiting_policy", entry<tve_vsm_get_limiting_policy>},
    {"get_num_gpus", entry<tve_vsm_get_num_gpus>},
    {"get_pci_identifiers", entry<tve_vsm_get_pci_identifiers>},
    {"get_device_id", entry<tve_vsm_get_pci_identifiers>},
    {"get_revision_id", entry<tve_vsm_get_gpu_revision_id>},
    {"get_temperatures", entry<tve_vsm_get_temperatures, preset<-1>>},
    {"get_gpu_temperatures_v1",
     entry<tve_vsm_get_gpu_temperatures, preset<-1>, param<4, Fixed<nullptr>>, param<5, Fixed<nullptr>>>},
    {"get_gpu_temperatures_v2", entry<tve_vsm_get_gpu_temperatures, preset<-1>>},
    {"get_usages", entry<tve_vsm_get_usages, preset<-1>>},
    {"get_gpu_bus_id", entry<tve_vsm_get_gpu_bus_id, preset<-1>>},
    {"get_gpu_pci_device_number", entry<tve_vsm_get_gpu_pci_device_number, preset<-1>>},
    {"get_gpu_tdp", entry<tve_vsm_get_gpu_tdp, preset<-1>>},
    {"get_gpu_type", entry<tve_vsm_gpu_get_type, param<3, Fixed<nullptr>>>},
    {"get_gpu_name_from_device_id", entry<tve_vsm_get_gpu_name_from_device_id, param<2, Int>>},
    {"gpu_is_overclocked", entry<tve_vsm_gpu_is_overclocked>},
    {"is_sensor_available", entry<tve_vsm_is_sensor_available, result>},
    {"gpu_power_get_current_value", entry<tve_vsm_gpu_power_get_current_value, preset<-1>>},
    {"gpu_power_get_current_value_v2", entry<tve_vsm_gpu_power_get_current_value_v2, preset<-1>>},
    {"get_current_power_percents", entry<tve_vsm_gpu_power_get_current_value, preset<-1>>},
    {"gpu_power_get_min_max_default_values", entry<get_power_limits, preset<-1>>},
    {"get_power_limits_percents", entry<get_power_limits, preset<-1>>},
    {"gpu_power_get_power_limit", entry<tve_vsm_gpu_power_get_power_limit, preset<-1>>},
    {"get_power_limit_percents", entry<tve_vsm_gpu_power_get_power_limit, preset<-1>>},
    {"gpu_power_set_power_limit", entry<tve_vsm_gpu_power_set_power_limit>},
    {"reset_gpus_sensors", entry<tve_vsm_reset_gpus_sensors>},
    {"update", entry<tve_vsm_update>},
    {"update_v2", entry<tve_vsm_update_v2>},
    {"update_nvml", entry<tve_vsm_update_nvml>},
    {"amd_get_overdrive_version", entry<tve_vsm_amd_get_overdrive_version>},
    {"amd_get_temperatures_rdna", entry<tve_vsm_amd_rdna_get_temperatures, preset<-1>>},
    {"amd_get_temperatures2_rdna", entry<tve_vsm_amd_rdna_get_temperatures2, preset<-1>>},
    {"amd_get_power_rdna", entry<tve_vsm_amd_rdna_get_power, preset<-1>, param<4, Fixed<nullptr>>>},
    {"amd_get_power2_rdna", entry<tve_vsm_amd_rdna_get_power, preset<-1>>},
    {"amd_ags_get_gpu_info", entry<tve_vsm_amd_ags_get_gpu_info, preset<-1>>},
    {"amd_adlx_supported", entry<tve_vsm_amd_adlx_supported, result>},
    {"get_gpu_architecture", entry<tve_vsm_get_gpu_architecture>},
    {"resizable_bar_get_info", entry<tve_vsm_resizable_bar_get_info>},
    {"get_bus_id_nv", entry<tve_nvml_gpu_get_bus_id, preset<-1>>},
    {"get_cuda_compute_capability_nv", entry<tve_nvml_gpu_get_cuda_compute_capability, param<2, Outs<2>>>},
    {"get_core_temperature_nv", entry<tve_nvml_gpu_get_core_temperature, preset<-1>>},
    {"get_core_temperature_thresholds_nv", entry<tve_nvml_gpu_get_temperature_thresholds, preset<-1>>},
    {"get_max_clock_speeds_nv", entry<tve_nvml_gpu_get_max_clock_speeds, preset<-1>>},
    {"get_current_clock_speeds_nv", entry<tve_nvml_gpu_get_current_clock_speeds, preset<-1>>},
    {"get_current_power_watts_nv", entry<tve_nvml_gpu_get_current_power, preset<-1>>},
    {"get_power_limit_watts_nv", entry<tve_nvml_gpu_get_enforced_power_limit, preset<-1>>},
    {"get_power_management_limits_watts_nv", entry<get_power_management_limits, preset<-1>>},
    {"get_power_limits_watts_nv", entry<get_power_management_limits, preset<-1>>},
    {"get_pcie_throughput_nv", entry<tve_nvml_gpu_get_pcie_throughput>},
    {"get_clocks_throttle_reason_nv", entry<get_clocks_throttle_reason, param<2, Text<kThrottleReasonSize>>>},
    {"get_utilization_nv", entry<tve_nvml_gpu_get_utilization, preset<-1>>},
    {"update_process_utilization_nv", entry<tve_nvml_update_process_utilization>},
    {"get_process_count_nv", entry<tve_nvml_gpu_get_process_count>},
    {"get_process_info_nv", entry<get_process_info, param<6, Text<256>>, param<7, Text<1024>>>},
    {"get_cpu_name", entry<tve_vsm_get_cpu_name>},
    {"get_cpu_mem_size", entry<tve_vsm_get_cpu_mem_size_mb>},
    {"get_cpu_logical_cores", entry<tve_vsm_get_cpu_logical_cores>},
    {"get_cpu_physical_cores", entry<tve_vsm_get_cpu_physical_cores>},
    {"get_os_name", entry<tve_vsm_get_os_name>},
    {"start_update_thread", entry<tve_vsm_start_update_thread, result>},
    {"stop_update_thread", entry<tve_vsm_stop_update_thread>},
    {"_stop_dump_", _stop_dump_},
    {"nvml_update", entry<tve_nvml_update>},
    {"nvml_get_num_gpus", entry<tve_nvml_get_num_gpus>},
    {"nvml_get_gpu_name", entry<tve_nvml_gpu_get_name>},
    {"nvml_get_gpu_device_id", entry<tve_nvml_gpu_get_device_id>},
    {"nvml_get_gpu_bus_id", entry<tve_nvml_gpu_get_bus_id, preset<-1>>},
    {"nvml_get_gpu_cuda_compute_capability", entry<tve_nvml_gpu_get_cuda_compute_capability, param<2, Outs<2>>>},
    {"nvml_get_gpu_core_temperature", entry<tve_nvml_gpu_get_core_temperature, preset<-1>>},
    {"nvml_get_gpu_temperature_thresholds", entry<tve_nvml_gpu_get_temperature_thresholds, preset<-1>>},
    {"nvml_get_gpu_fan_speed", entry<tve_nvml_gpu_get_fan_speed, preset<-1>>},
    {"nvml_get_gpu_max_clock_speeds", entry<tve_nvml_gpu_get_max_clock_speeds, preset<-1>>},
    {"nvml_get_gpu_current_clock_speeds", entry<tve_nvml_gpu_get_current_clock_speeds, preset<-1>>},
    {"nvml_get_gpu_current_power", entry<tve_nvml_gpu_get_current_power, preset<-1>>},
    {"nvml_get_gpu_enforced_power_limit", entry<tve_nvml_gpu_get_enforced_power_limit, preset<-1>>},
    {"nvml_get_gpu_power_management_limits", entry<get_power_management_limits, preset<-1>>},
    {"nvml_get_gpu_pcie_throughput", entry<tve_nvml_gpu_get_pcie_throughput>},
    {"nvml_get_gpu_clocks_throttle_reason", entry<get_clocks_throttle_reason, param<2, Text<kThrottleReasonSize>>>},
    {"nvml_get_gpu_utilization", entry<tve_nvml_gpu_get_utilization, preset<-1>>},
    {"nvml_update_process_utilization", entry<tve_nvml_update_process_utilization>},
    {"nvml_get_gpu_process_count", entry<tve_nvml_gpu_get_process_count>},
    {"nvml_get_gpu_process_info", entry<get_process_info, param<6, Text<256>>, param<7, Text<1024>>>},
};

}  // namespace

const ScriptLibrary LuaLibTveVsm{"vsm", kEntries};

}  // namespace tve
