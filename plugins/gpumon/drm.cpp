#include "plugins/gpumon/drm.h"

#include <cinttypes>
#include <filesystem>

#include "core/runtime/system_text.h"
#include "plugins/gpumon/database.h"
#include "plugins/gpumon/sources.h"

namespace tvc::gpumon {
namespace {

using Value = std::optional<std::int64_t>;

constexpr int kNumCards = 8;
constexpr int kLastInput = 7;  // hwmon counts its inputs from 1.
constexpr int kCoreClockInput = 1, kMemoryClockInput = 2;
constexpr std::int64_t kThousand = 1000, kMillion = 1'000'000;

std::string device_file(int card, const std::string& name) {
  return system_path(utils::format("/sys/class/drm/card%d/device/", card) + name);
}

/// The files hold "0x" and the digits.
std::optional<std::uint32_t> read_id(int card, const char* name, size_t digits = 4) {
  return str_to_hex(utils::first_line_of_file(device_file(card, name)).value_or(""), 2, digits);
}

std::optional<std::string> hwmon_line(const GPU& gpu, const std::string& name) {
  if (gpu.drm_hwmon < 0) return std::nullopt;
  return utils::first_line_of_file(device_file(gpu.drm_card, utils::format("hwmon/hwmon%d/", gpu.drm_hwmon) + name));
}

Value read_input(const GPU& gpu, const char* kind, int input, const char* ending = "input") {
  return input < 0 ? Value() : number_in(hwmon_line(gpu, utils::format("%s%d_%s", kind, input, ending)));
}

Value divided(Value value, std::int64_t divisor) { return value ? Value(*value / divisor) : value; }

Value read_usage(const GPU& gpu) {
  return number_in(utils::first_line_of_file(device_file(gpu.drm_card, "gpu_busy_percent")));
}
Value read_clock(const GPU& gpu, int input) { return divided(read_input(gpu, "freq", input), kMillion); }
Value read_temperature(const GPU& gpu, int input) { return divided(read_input(gpu, "temp", input), kThousand); }

/// Some boards have only an average, or an input that stays at 0.
Value read_power(const GPU& gpu, int input) {
  Value microwatts = read_input(gpu, "power", input);
  if (microwatts.value_or(0) <= 0) {
    if (const Value average = read_input(gpu, "power", input, "average")) microwatts = average;
  }
  return microwatts.value_or(-1) < 0 ? Value() : divided(microwatts, kMillion);
}

int first_input(const GPU& gpu, Value (*read)(const GPU&, int)) {
  for (int input = 1; input <= kLastInput; ++input) {
    if (read(gpu, input)) return input;
  }
  return -1;
}

/// The lowest; the numbers are machine-wide, so they can be any.
int find_hwmon(int card) {
  namespace fs = std::filesystem;
  constexpr std::string_view kPrefix = "hwmon";
  int lowest = -1;
  std::error_code error;
  for (fs::directory_iterator entry(device_file(card, "hwmon"), error), end; entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename();
    if (!name.starts_with(kPrefix) || !utils::first_line_of_file(entry->path() / "name")) continue;
    const int number = utils::leading_number<int>(name.substr(kPrefix.size())).value_or(-1);
    if (number >= 0 && (lowest < 0 || number < lowest)) lowest = number;
  }
  return lowest;
}

Revision read_identity(GPU& gpu, const Plugin& log) {
  const int card = gpu.drm_card;
  gpu.device_id = read_id(card, "device").value_or(0);
  log.tracef("  - device ID: %04" PRIX64 "-%04" PRIX64, gpu.vendor_id, gpu.device_id);
  const Revision revision = read_id(card, "revision", 2);
  gpu.revision_id = revision.value_or(0);
  if (revision) log.tracef("  - revision ID: %02" PRIX64, gpu.revision_id);
  gpu.subvendor_id = read_id(card, "subsystem_vendor").value_or(0);
  gpu.subdevice_id = read_id(card, "subsystem_device").value_or(0);
  log.tracef("  - subdevice ID: %04" PRIX64 "-%04" PRIX64, gpu.subvendor_id, gpu.subdevice_id);
  if (utils::copy_text(gpu.vbios_version, utils::first_line_of_file(device_file(card, "vbios_version")).value_or(""))) {
    log.tracef("  - VBIOS: %s", gpu.vbios_version);
  }
  return revision;
}

void find_sensors(GPU& gpu, const Plugin& log) {
  gpu.drm_temp_sensor = first_input(gpu, read_temperature);
  gpu.drm_power_sensor = first_input(gpu, read_power);
  for (int input = 1; input <= kLastInput; ++input) {
    if (read_input(gpu, "fan", input)) gpu.fans[gpu.num_fans++].drm_input = input;
  }
  linux_drm_refresh(gpu);

  gpu.has_core_usage = log_reading(log, "core usage", gpu.core_usage.current, "%");
  if (utils::copy_text(gpu.driver_name, hwmon_line(gpu, "name").value_or(""))) {
    utils::copy_text(gpu.driver, gpu.driver_name);
    log.tracef("  - driver: %s", gpu.driver);
  }
  log_reading(log, "core clock", gpu.core_clock.current, "MHz");
  log_reading(log, "mem clock", gpu.memory_clock.current, "MHz");
  gpu.has_core_temperature = log_reading(log, "core temperature", gpu.temperatures[GPU::kCore].current, "°C");
  log_reading(log, "power", gpu.power.current_w, "W");
  if (gpu.num_fans > 0) log.tracef("  - num fans: %zu", gpu.num_fans.load());
  for (size_t i = 0; i < gpu.num_fans; ++i) log.tracef("    > fan[%zu] speed: %.0f RPM", i + 1, gpu.fans[i].rpm.load());
  gpu.monitorable = gpu.has_core_usage || gpu.has_core_temperature;
}

}  // namespace

int linux_drm_init_gpus(GpuList& list, bool skip_nvidia, const Plugin& log) {
  log.tracef("DRM: scanning GPUs...");
  int count = 0;
  bool skipped = false;
  for (int card = 0; card < kNumCards; ++card) {
    const std::uint64_t vendor = read_id(card, "vendor").value_or(0);
    if (vendor == 0) continue;
    if (vendor == kVendorNvidia && skip_nvidia) {
      skipped = true;
      continue;
    }
    GPU* gpu = list.create_gpu();
    if (!gpu) break;
    ++count;
    log.tracef("> GPU %d", card);
    gpu->vendor_id = vendor;
    gpu->drm_card = card;
    gpu->drm_hwmon = find_hwmon(card);
    if (gpu->drm_hwmon >= 0) log.tracef("  - hwmon index: %d", gpu->drm_hwmon);
    gpu_db_complete(*gpu, read_identity(*gpu, log));
    find_sensors(*gpu, log);
  }
  if (count == 0) log.tracef(skipped ? "DRM: no GPU other than NVIDIA found." : "DRM: no GPU found.");
  return count;
}

void linux_drm_refresh(GPU& gpu) {
  // A Raspberry Pi has other sources for what is missing here.
  const bool only_source = gpu.vendor_id != kVendorBroadcom;
  const auto store = [&](gpuSensor& sensor, const Value& value) {
    if (!take(sensor, value) && only_source) sensor.current = kNoReading;
  };
  store(gpu.core_clock, read_clock(gpu, kCoreClockInput));
  store(gpu.memory_clock, read_clock(gpu, kMemoryClockInput));
  store(gpu.core_usage, read_usage(gpu));
  store(gpu.temperatures[GPU::kCore], read_temperature(gpu, gpu.drm_temp_sensor));
  if (!take_watts(gpu.power, read_power(gpu, gpu.drm_power_sensor))) {
    gpu.power.current_w = gpu.power.current_raw = kNoReading;
  }
  for (gpuFanSpeed& fan : std::span(gpu.fans, gpu.num_fans.load())) {
    fan.rpm = static_cast<float>(read_input(gpu, "fan", fan.drm_input).value_or(kNoReading));
  }
}

}  // namespace tvc::gpumon
