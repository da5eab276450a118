#pragma once

// What the GPU monitor knows about one adapter.
//
// Any thread may read a record while another refreshes it. Plain fields are written only while the GPUs are detected.
// Whatever changes later is atomic or locked, so no value is ever torn, but two values may come from two refreshes.
// Temperatures are in degrees Celsius, clocks in MHz and usages in percent.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/math/vec.h"
#include "core/runtime/thread.h"

namespace tvc {

enum PciVendor : std::uint64_t {
  kVendorAmd = 0x1002,
  kVendorNvidia = 0x10DE,
  kVendorBroadcom = 0x14E4,
  kVendorVmware = 0x15AD,
  kVendorMooreThreads = 0x1ED5,
  kVendorS3 = 0x5333,
  kVendorIntel = 0x8086,
};

/// What a sensor reads while it has no reading.
inline constexpr int kNoReading = -1;

using Reading = std::atomic<float>;

/// A reading with the extremes that it has reached.
struct gpuSensor {
  Reading current = kNoReading, min = kNoReading, max = kNoReading;

  void reset() { current = min = max = kNoReading; }
  /// Stores a reading and widens the extremes.
  void update(float reading) {
    current = reading;
    update_min_max();
  }
  void update_min_max() {
    const float reading = current;
    if (reading == kNoReading) return;
    if (min == kNoReading || min > reading) min = reading;
    if (max == kNoReading || max < reading) max = reading;
  }
};
using gpuTemperature = gpuSensor;

/// Percentages are of the board's TDP.
struct gpuPower {
  Reading percent = kNoReading, percent_max = kNoReading;
  /// Milliwatts from NVIDIA's management library, but watts divided by 1000 from the other sources.
  Reading current_raw = kNoReading;
  // The range of the power limit, and where it stands.
  Reading min_percent = kNoReading, min_mw = kNoReading;
  Reading max_percent = kNoReading, max_mw = kNoReading;
  Reading default_percent = kNoReading, default_mw = kNoReading;
  Reading target_percent = kNoReading, target_mw = kNoReading;
  Reading enforced_mw = kNoReading;
  Reading current_w = kNoReading, current_w_max = kNoReading;

  /// Forgets the readings. The limits stay, since most are read only once.
  void reset() { percent = percent_max = current_raw = current_w = current_w_max = kNoReading; }
  void update_max_in_test() {
    if (percent_max < percent) percent_max = percent.load();
    if (current_w_max < current_w) current_w_max = current_w.load();
  }
};

/// Each is not 0 while that policy limits the GPU.
struct gpuBoostv2 {
  std::atomic<int> power = 0, temperature = 0, voltage = 0, overvoltage = 0, utilization = 0, boost_sync = 0;
};

struct gpuFanSpeed {
  Reading percent = kNoReading, rpm = kNoReading;
  int drm_input = -1;  ///< The number of its hwmon input.
};

struct gpuProcessUtilization {
  std::uint32_t pid = 0;
  char name[256] = {};
  char info[1024] = {};
  std::uint64_t timestamp = 0;  ///< Microseconds.
  std::uint32_t sm_util = 0, mem_util = 0;
};

/// A value too large to be atomic.
template <typename T>
class Guarded {
 public:
  explicit Guarded(T value = {}) : value_(std::move(value)) {}

  void set(T value) {
    const ScopedLock hold(lock_);
    value_ = std::move(value);
  }
  /// Returns what `reader(const T&)` does.
  template <typename Reader>
  auto read(Reader reader) const {
    const ScopedLock hold(lock_);
    return reader(value_);
  }
  T get() const {
    return read([](const T& value) { return value; });
  }

 private:
  mutable ThreadLock lock_;
  T value_;
};

/// Counts and ids are 0 and texts empty while unknown. No source on Linux fills the fields marked "unused": readers
/// pass their defaults on.
struct GPU {
  /// The elements of `temperatures`. The six after these are unused.
  enum Temperature { kCore, kHotspot, kMemory, kNumTemperatures = 9 };
  /// The elements of `amd_power_readings`.
  enum AmdPower { kAmdChipPower, kAmdBoardPower, kNumAmdPowers = 3 };
  static constexpr std::size_t kMaxFans = 16;
  /// A `bus_id` from here on stands for a bus that is not known.
  static constexpr int kPlaceholderBus = 1000;

  /// Forgets the live readings and their extremes.
  void reset_sensors() {
    for (gpuSensor* sensor : {&core_usage, &memory_usage, &extra_usage_1, &extra_usage_2, &core_clock, &memory_clock}) {
      sensor->reset();
    }
    for (gpuSensor& sensor : temperatures) sensor.reset();
    for (gpuSensor& sensor : amd_power_readings) sensor.reset();
    for (gpuFanSpeed& fan : fans) fan.percent = fan.rpm = kNoReading;
    power.reset();
    aux_power.reset();
    energy_mj = aux_power.current = 0;
    nvml_gpu_utilization = nvml_memory_utilization = nvml_temperature = 0;
    nvml_core_clock = nvml_memory_clock = nvml_power_mw = 0;
  }

  const char* display_name() const { return has_marketing_name ? marketing_name : name; }
  std::string driver_text() const {
    return *driver_name && *driver_version ? std::string(driver_name) + ' ' + driver_version : driver;
  }
  std::span<const gpuFanSpeed> present_fans() const { return {fans, num_fans.load()}; }

  bool has_amd_power_readings() const { return vendor_id == kVendorAmd && amd_overdrive_version > 7; }

  /// How many of the model's ROPs this board lacks, for the one architecture where that is known to happen.
  int missing_rops() const {
    constexpr int kAffectedArchitecture = 432;
    return rop_check_code == kAffectedArchitecture && num_rops_db > num_rops ? num_rops_db - num_rops : 0;
  }

  // --- Identity
  std::uint64_t index = 0;  ///< In the order of detection, which sorting the list does not change.
  std::uint64_t vendor_id = 0, device_id = 0, subvendor_id = 0, subdevice_id = 0, revision_id = 0;
  char name[128] = {};
  char codename[128] = {};
  char vbios_version[128] = {};
  char architecture[32] = {};
  char marketing_name[128] = {};  ///< The board's, where `name` is the chip's.
  bool has_marketing_name = false;
  int bus_id = -1;
  int pci_device_number = -1;  ///< Unused.

  // --- Architecture. "_db" is what the database says of the model.
  int num_cores = 0, num_cores_db = 0;
  int num_rt_cores = 0, num_tensor_cores = 0;  ///< Unused.
  int num_tmus = 0, num_rops = 0, num_rops_db = 0;
  int tdp_w = 0;
  bool rebar_supported = false, rebar_enabled = false;  ///< Unused.
  int gpu_type = 0;                                     ///< Unused.

  // --- Memory and driver
  std::uint64_t memory_size_mb = 0;
  std::atomic<std::uint64_t> memory_free_mb = 0;  ///< Unused.
  int memory_bus_width = 0;                       ///< Bits.
  /// The memory's data rate is its base clock times both of these.
  int mem_clock_factor_a = 2, mem_clock_factor_b = 2;
  char memory_type[64] = {}, memory_vendor[64] = {};    ///< Unused.
  char driver[128] = {};                                ///< See driver_text().
  char driver_name[128] = {};                           ///< Of the kernel driver.
  char driver_extra[64] = {}, driver_version[64] = {};  ///< Unused.

  // --- Sensors
  gpuTemperature temperatures[kNumTemperatures];
  bool has_core_temperature = false, has_hotspot_temperature = false, has_core_usage = false;
  bool has_fan_speed = false, has_power = false;
  gpuSensor core_usage, memory_usage;
  gpuSensor extra_usage_1, extra_usage_2;  ///< Unused.
  gpuPower power;
  Reading energy_mj = 0;       ///< Since the driver was loaded.
  gpuSensor aux_power;         ///< Unused.
  gpuBoostv2 limiting_policy;  ///< Unused.
  gpuFanSpeed fans[kMaxFans];
  std::atomic<std::size_t> num_fans = 0;
  gpuSensor core_clock;
  Reading core_base_clock = kNoReading, core_boost_clock = kNoReading, core_clock_offset = 0;
  Reading core_max_clock = kNoReading;
  gpuSensor memory_clock;
  Reading memory_base_clock = kNoReading, memory_boost_clock = kNoReading, memory_clock_offset = 0;
  Reading memory_max_clock = kNoReading;
  Reading voltage = kNoReading, voltage_offset = 0;  ///< Unused.

  Guarded<vec4> color{{0, 1, 0, 1}};  ///< Of its text in the overlay.

  // --- From NVIDIA's management library
  void* nvml_device = nullptr;
  char memory_info[64] = {};  ///< Unused.
  int rop_check_code = -1;    ///< Unused.
  // Of these only `nv_sm_count` is filled.
  std::uint32_t nv_shader_pipe_count = 0, nv_shader_subpipe_count = 0, nv_memory_partition_count = 0;
  std::uint32_t nv_tpc_count = 0, nv_tpc_mask = 0, nv_sm_count = 0, nv_sp_count = 0;
  std::uint32_t nvml_num_cores = 0;
  int cuda_cc_major = 0, cuda_cc_minor = 0;
  int temp_threshold_shutdown = 0, temp_threshold_slowdown = 0, temp_threshold_gpu_max = 0;
  std::atomic<std::uint32_t> pcie_rx_kbs = 0, pcie_tx_kbs = 0;
  std::atomic<std::uint64_t> throttle_reasons = 0;
  std::atomic<const char*> throttle_reason_text = "";  ///< Lasts as long as the record.
  std::atomic<int> nvml_gpu_utilization = kNoReading, nvml_memory_utilization = kNoReading;
  Guarded<std::vector<gpuProcessUtilization>> processes;
  std::atomic<int> nvml_fan_speed = kNoReading, nvml_temperature = kNoReading;
  std::atomic<int> nvml_core_clock = kNoReading, nvml_memory_clock = kNoReading, nvml_power_mw = kNoReading;

  // --- Unused, all of them
  bool overclocked = false;
  int amd_overdrive_version = 0;
  gpuSensor amd_power_readings[kNumAmdPowers];
  int amd_ags_info[5] = {-1, -1, -1, -1, -1};
  int num_eus = 0, num_xe_cores = 0;
  std::uint64_t adlx_supported = 0;
  std::atomic<std::uint32_t> vram_total_mb_alt = 0, vram_used_mb_alt = 0;
  char gpu_type_name[64] = {};

  // --- Where the readings come from; -1 for "not from there"
  bool monitorable = false;  ///< It has a live temperature or usage. Only such GPUs are refreshed and drawn.
  int nv_index = -1;
  int drm_card = -1, drm_hwmon = -1, drm_temp_sensor = -1, drm_power_sensor = -1;
  // These two belong to the refresh.
  int rpi_usage_method = 0;               ///< 1 for debugfs, 2 for the engine's statistics.
  std::uint64_t rpi_usage_state[6] = {};  ///< The last time stamp, then each queue's busy time.
};

}  // namespace tvc
