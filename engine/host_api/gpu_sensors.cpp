#include "engine/host_api/gpu_sensors.h"

#include <algorithm>

#include "engine/host_api/gpu_monitor_lookup.h"

using namespace tve;
using tvc::GPU;
using tvc::GpuMonitor;

namespace {

struct Availability {
  std::string_view name;
  bool GPU::*flag;
};

constexpr Availability kSensors[] = {
    {"core_temperature", &GPU::has_core_temperature},
    {"core_hotspot_temperature", &GPU::has_hotspot_temperature},
    {"core_usage", &GPU::has_core_usage},
    {"fan_speed", &GPU::has_fan_speed},
    {"power", &GPU::has_power},
};

struct Policy {
  const char* name;
  std::atomic<int> tvc::gpuBoostv2::*state;
};

constexpr Policy kPolicies[] = {
    {"power", &tvc::gpuBoostv2::power},
    {"temperature", &tvc::gpuBoostv2::temperature},
    {"voltage", &tvc::gpuBoostv2::voltage},
    {"overvoltage", &tvc::gpuBoostv2::overvoltage},
    {"utilization", &tvc::gpuBoostv2::utilization},
    {"boost_sync", &tvc::gpuBoostv2::boost_sync},
};

}  // namespace

int tve_vsm_update() { return refresh_monitor(&GpuMonitor::update_dynamic_data); }

int tve_vsm_update_v2() { return tve_vsm_update() && tve_vsm_update_nvml(); }

int tve_vsm_update_nvml() { return refresh_monitor(&GpuMonitor::nvml_update_dynamic_data); }

int tve_vsm_start_update_thread(uint64_t interval_ms) {
  return Monitor::call(&GpuMonitor::start_update_thread, interval_ms);
}

int tve_vsm_stop_update_thread() { return Monitor::call(&GpuMonitor::stop_update_thread); }

int tve_vsm_reset_gpus_sensors() { return Monitor::call(&GpuMonitor::reset_gpus_sensors); }

int tve_vsm_is_sensor_available(size_t gpu, const char* name) {
  const Availability* sensor = std::ranges::find(kSensors, tvc::utils::view(name), &Availability::name);
  return sensor != std::end(kSensors) && with_gpu(gpu, [&](const GPU& record) { return record.*sensor->flag; });
}

int tve_vsm_get_clocks(size_t gpu, float* core, float* memory) {
  return with_gpu(gpu, [&](const GPU& record) {
    put(core, record.core_clock.current);
    put(memory, record.memory_clock.current);
  });
}

int tve_vsm_get_base_boost_clocks(size_t gpu, float* core_base, float* core_boost, float* memory_base,
                                  float* memory_boost) {
  return with_gpu(gpu, [&](const GPU& record) {
    put(core_base, record.core_base_clock);
    put(core_boost, record.core_boost_clock);
    put(memory_base, record.memory_base_clock);
    put(memory_boost, record.memory_boost_clock);
  });
}

int tve_vsm_get_clock_voltage_offset(size_t gpu, float* core, float* memory, float* voltage) {
  return with_gpu(gpu, [&](const GPU& record) {
    put(core, record.core_clock_offset);
    put(memory, record.memory_clock_offset);
    put(voltage, record.voltage_offset);
  });
}

int tve_vsm_get_gpu_voltage(size_t gpu, float* volts) {
  return with_gpu(gpu, [&](const GPU& record) { put(volts, record.voltage); });
}

int tve_vsm_get_usages(size_t gpu, float* core, float* memory, float* third, float* fourth) {
  return with_gpu(gpu, [&](const GPU& record) {
    put(core, record.core_usage.current);
    put(memory, record.memory_usage.current);
    put(third, record.extra_usage_1.current);
    put(fourth, record.extra_usage_2.current);
  });
}

int tve_vsm_get_memory_info_v2(size_t gpu, uint64_t* size_mb, uint64_t* free_mb) {
  return with_gpu(gpu, [&](const GPU& record) {
    put(size_mb, record.memory_size_mb);
    put(free_mb, record.memory_free_mb);
  });
}

int tve_vsm_get_vram_usage(size_t gpu, uint64_t* size_mb, uint64_t* used_mb) {
  return with_gpu(gpu, [&](const GPU& record) {
    const uint64_t size = record.memory_size_mb, free = record.memory_free_mb, amd_size = record.vram_total_mb_alt;
    switch (record.vendor_id) {
      case tvc::kVendorAmd:
        put(size_mb, amd_size ? amd_size : size);
        if (amd_size) put(used_mb, record.vram_used_mb_alt);
        return 1;
      case tvc::kVendorIntel:
      case tvc::kVendorMooreThreads:
      case tvc::kVendorNvidia:
        put(size_mb, size);
        put(used_mb, size - std::min(free, size));  // No reading has all bits set.
        return 1;
      default:
        return 0;
    }
  });
}

int tve_vsm_get_num_fans(size_t gpu, uint64_t* count) {
  return with_gpu(gpu, [&](const GPU& record) { put(count, record.num_fans); });
}

int tve_vsm_get_fan_speed(size_t gpu, size_t fan, float* percent, float* rpm) {
  return with_gpu(gpu, [&](const GPU& record) {
    if (fan >= record.num_fans) return 0;
    put(percent, record.fans[fan].percent);
    put(rpm, record.fans[fan].rpm);
    return 1;
  });
}

int tve_vsm_get_temperatures(size_t gpu, float* core, float* memory, float* sensor3, float* sensor4) {
  return with_gpu(gpu, [&](const GPU& record) {
    put(core, record.temperatures[GPU::kCore].current);
    put(memory, record.temperatures[GPU::kMemory].current);
    put(sensor3, record.temperatures[3].current);
    put(sensor4, record.temperatures[4].current);
  });
}

int tve_vsm_get_gpu_temperatures(size_t gpu, float* core, float* hotspot, float* memory, float* sensor8) {
  return with_gpu(gpu, [&](const GPU& record) {
    put(core, record.temperatures[GPU::kCore].current);
    put(hotspot, record.temperatures[GPU::kHotspot].current);
    put(memory, record.temperatures[GPU::kMemory].current);
    if (record.vendor_id == tvc::kVendorAmd) put(sensor8, record.temperatures[8].current);
  });
}

int tve_vsm_amd_rdna_get_temperatures(size_t gpu, float* core, float* memory, float* sensor5) {
  return with_gpu(gpu, [&](const GPU& record) {
    put(core, record.temperatures[GPU::kCore].current);
    put(memory, record.temperatures[GPU::kMemory].current);
    put(sensor5, record.temperatures[5].current);
  });
}

int tve_vsm_amd_rdna_get_temperatures2(size_t gpu, float* sensor6, float* sensor7) {
  return with_gpu(gpu, [&](const GPU& record) {
    put(sensor6, record.temperatures[6].current);
    put(sensor7, record.temperatures[7].current);
  });
}

int tve_vsm_amd_rdna_get_power(size_t gpu, float* board, float* chip, float* third) {
  return with_gpu(gpu, [&](const GPU& record) {
    put(board, record.amd_power_readings[GPU::kAmdBoardPower].current);
    put(chip, record.amd_power_readings[GPU::kAmdChipPower].current);
    put(third, record.amd_power_readings[2].current);
  });
}

int tve_vsm_gpu_power_get_current_value(size_t gpu, float* percent, float* watts) {
  return with_gpu(gpu, [&](const GPU& record) {
    put(percent, record.power.percent);
    put(watts, record.power.current_w);
  });
}

int tve_vsm_gpu_power_get_current_value_v2(size_t gpu, float* raw, float* watts) {
  return with_gpu(gpu, [&](const GPU& record) {
    put(raw, record.power.current_raw);
    put(watts, record.power.current_w);
  });
}

int tve_vsm_gpu_power_get_min_max_default_values(size_t gpu, float* min_percent, float* min_mw, float* max_percent,
                                                 float* max_mw, float* default_percent, float* default_mw) {
  return with_gpu(gpu, [&](const GPU& record) {
    put(min_percent, record.power.min_percent);
    put(min_mw, record.power.min_mw);
    put(max_percent, record.power.max_percent);
    put(max_mw, record.power.max_mw);
    put(default_percent, record.power.default_percent);
    put(default_mw, record.power.default_mw);
  });
}

int tve_vsm_gpu_power_get_power_limit(size_t gpu, float* percent, float* milliwatts) {
  return with_gpu(gpu, [&](const GPU& record) {
    put(percent, record.power.target_percent);
    put(milliwatts, record.power.target_mw);
  });
}

int tve_vsm_get_limiting_policy(size_t gpu, size_t policy, int* limiting, char* name) {
  return policy < std::size(kPolicies) && with_gpu(gpu, [&](const GPU& record) {
           put(limiting, record.limiting_policy.*kPolicies[policy].state);
           put_name(name, kPolicies[policy].name);
         });
}

int tve_vsm_gpu_power_set_power_limit(size_t gpu, float percent) {
  return Monitor::call(&GpuMonitor::gpu_power_set_power_target, gpu, percent);
}

int tve_vsm_geforce_logo_is_illumination_supported(size_t gpu) {
  return Monitor::call(&GpuMonitor::geforce_logo_is_illumination_supported, gpu);
}

int tve_vsm_geforce_logo_set_illumination(size_t gpu, float level) {
  return Monitor::call(&GpuMonitor::geforce_logo_set_illumination, gpu, level);
}

int tve_vsm_geforce_logo_get_illumination(size_t gpu, float* level) {
  return Monitor::call(&GpuMonitor::geforce_logo_get_illumination, gpu, level);
}
