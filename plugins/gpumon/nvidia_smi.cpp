#include "plugins/gpumon/nvidia_smi.h"

#include <cinttypes>

#include "core/runtime/system_text.h"
#include "plugins/gpumon/database.h"
#include "plugins/gpumon/rop_counter.h"
#include "plugins/gpumon/sources.h"

namespace tvc::gpumon {
namespace {

std::optional<std::string> query(const GPU& gpu, const char* field, const char* options = "") {
  return utils::first_line_of_command(
      utils::format("nvidia-smi --id=%d --query-gpu=%s --format=csv,noheader%s", gpu.nv_index, field, options));
}

/// Without its fraction.
std::optional<std::int64_t> query_number(const GPU& gpu, const char* field) {
  return number_in(query(gpu, field, ",nounits"));
}

std::optional<std::uint32_t> query_hex(const GPU& gpu, const char* field, size_t digits) {
  const std::string answer = query(gpu, field).value_or("");
  return answer.starts_with("0x") ? str_to_hex(answer, 2, digits) : std::nullopt;
}

/// A PCI device id comes in the high half of a word, and its vendor's in the low half.
bool read_ids(const GPU& gpu, const char* field, std::uint64_t& vendor, std::uint64_t& device) {
  const auto word = query_hex(gpu, field, 8);
  if (!word) return false;
  vendor = *word & 0xFFFF;
  device = *word >> 16;
  return true;
}

template <size_t N>
bool read_text(const GPU& gpu, const char* field, char (&text)[N]) {
  const auto answer = query(gpu, field);
  return answer && answer != "[N/A]" && utils::copy_text(text, *answer) > 0;
}

void read_identity(GPU& gpu, const Plugin& log) {
  if (read_text(gpu, "name", gpu.name)) log.tracef("  - name: %s", gpu.name);
  if (read_ids(gpu, "pci.device_id", gpu.vendor_id, gpu.device_id)) {
    log.tracef("  - device ID: %04" PRIX64 "-%04" PRIX64, gpu.vendor_id, gpu.device_id);
  }
  if (read_ids(gpu, "pci.sub_device_id", gpu.subvendor_id, gpu.subdevice_id)) {
    log.tracef("  - subdevice ID: %04" PRIX64 "-%04" PRIX64, gpu.subvendor_id, gpu.subdevice_id);
  }
  if (const auto bus = query_hex(gpu, "pci.bus", 2)) {
    gpu.bus_id = static_cast<int>(*bus);
    log.tracef("  - bus ID: %d", gpu.bus_id);
  }
  if (read_text(gpu, "driver_version", gpu.driver)) log.tracef("  - driver: %s", gpu.driver);
  if (read_text(gpu, "vbios_version", gpu.vbios_version)) log.tracef("  - vbios: %s", gpu.vbios_version);
  if (const auto size = query_number(gpu, "memory.total")) {
    gpu.memory_size_mb = *size;
    log.tracef("  - VRAM size: %" PRId64 " MB", *size);
  }
}

/// All but the fan.
void read_sensors(GPU& gpu) {
  take(gpu.core_usage, query_number(gpu, "utilization.gpu"));
  take(gpu.memory_usage, query_number(gpu, "utilization.memory"));
  take(gpu.temperatures[GPU::kCore], query_number(gpu, "temperature.gpu"));
  take(gpu.temperatures[GPU::kMemory], query_number(gpu, "temperature.memory"));
  take_watts(gpu.power, query_number(gpu, "power.draw"));
  take(gpu.core_clock, query_number(gpu, "clocks.current.sm"));
  take(gpu.memory_clock, query_number(gpu, "clocks.current.memory"));
}

void find_sensors(GPU& gpu, const Plugin& log) {
  read_sensors(gpu);
  gpu.has_core_usage = log_reading(log, "core usage", gpu.core_usage.current, "%");
  log_reading(log, "mem usage", gpu.memory_usage.current, "%");
  gpu.has_core_temperature = log_reading(log, "core temperature", gpu.temperatures[GPU::kCore].current, "°C");
  log_reading(log, "mem temperature", gpu.temperatures[GPU::kMemory].current, "°C");
  log_reading(log, "power", gpu.power.current_w, "W");
  log_reading(log, "core clock", gpu.core_clock.current, "MHz");
  log_reading(log, "mem clock", gpu.memory_clock.current, "MHz");
  gpu.monitorable = gpu.has_core_usage || gpu.has_core_temperature;
}

}  // namespace

int linux_nv_smi_init_gpus(GpuList& list, const Plugin& log) {
  const auto count = number_in(utils::first_line_of_command("nvidia-smi --query-gpu=count --format=csv,noheader"));
  log.tracef("scanning NVIDIA GPUs...");
  int index = 0;
  for (; index < count.value_or(0); ++index) {
    GPU* gpu = list.create_gpu();
    if (!gpu) break;
    log.tracef("> GPU %d", index);
    gpu->nv_index = index;
    read_identity(*gpu, log);
    find_sensors(*gpu, log);
    gpu_db_complete(*gpu);
    count_rops(*gpu, log);
  }
  return index;
}

void linux_nv_smi_refresh(GPU& gpu) {
  read_sensors(gpu);
  if (const auto percent = query_number(gpu, "fan.speed")) {
    gpu.fans[0].percent = static_cast<float>(*percent);
    gpu.num_fans = 1;
  }
}

}  // namespace tvc::gpumon
