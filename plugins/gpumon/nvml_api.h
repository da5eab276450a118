#pragma once

// The part of NVIDIA's management library (NVML) that the monitor uses.

#include <dlfcn.h>

#include <cstdint>

namespace tvc::gpumon::nvml {

using Device = void*;

enum Status { kSuccess = 0, kInsufficientSize = 7, kFunctionNotFound = 13 };
enum Sensor { kCoreSensor = 0 };
enum Threshold { kShutdown = 0, kSlowdown = 1, kGpuMax = 3 };
enum Clock { kSmClock = 1, kMemoryClock = 2 };
enum ClockId { kCurrentClock = 0 };
enum PcieCounter { kTransmitted = 0, kReceived = 1 };

struct PciInfo {
  char bus_text[16];
  unsigned domain, bus, device;
  unsigned device_and_vendor;  ///< In the high and the low half.
  unsigned subsystem;
  char rest[32];  ///< As long as in the longest version of the record.
};

struct Attributes {
  unsigned multiprocessors;
  unsigned other_counts[7];
  std::uint64_t memory_mb;
};

struct Utilization {
  unsigned gpu, memory;
};

struct FanSpeedInfo {
  unsigned version = 0x100000C;
  unsigned fan = 0, rpm = 0;
};

struct ProcessSample {
  unsigned pid;
  std::uint64_t timestamp;
  unsigned sm, memory, encoder, decoder;
};

/// An entry point. Where an older library lacks it, every call fails.
template <typename... Parameters>
class Entry {
 public:
  Entry(void* library, const char* name) : function_(reinterpret_cast<Function>(dlsym(library, name))) {}

  bool exists() const { return function_ != nullptr; }
  int status(Parameters... values) const { return function_ ? function_(values...) : kFunctionNotFound; }
  /// Whether the call succeeded.
  bool operator()(Parameters... values) const { return status(values...) == kSuccess; }

 private:
  using Function = int (*)(Parameters...);
  Function function_;
};

/// Made from the handle of the open library.
struct Api {
  using Query = Entry<Device, unsigned*>;

  void* library;
  Entry<> init{library, "nvmlInit"};
  Entry<> init_v2{library, "nvmlInit_v2"};
  Entry<> shutdown{library, "nvmlShutdown"};
  Entry<unsigned*> count{library, "nvmlDeviceGetCount"};
  Entry<unsigned*> count_v2{library, "nvmlDeviceGetCount_v2"};
  Entry<unsigned, Device*> device{library, "nvmlDeviceGetHandleByIndex"};
  Entry<Device, PciInfo*> pci_info{library, "nvmlDeviceGetPciInfo"};
  Entry<Device, char*, unsigned> name{library, "nvmlDeviceGetName"};
  Query architecture{library, "nvmlDeviceGetArchitecture"};
  Query cores{library, "nvmlDeviceGetNumGpuCores"};
  Query bus_width{library, "nvmlDeviceGetMemoryBusWidth"};
  Entry<Device, Attributes*> attributes{library, "nvmlDeviceGetAttributes_v2"};
  Entry<Device, int*, int*> compute_capability{library, "nvmlDeviceGetCudaComputeCapability"};
  Entry<Device, int, unsigned*> temperature{library, "nvmlDeviceGetTemperature"};
  Entry<Device, int, unsigned*> threshold{library, "nvmlDeviceGetTemperatureThreshold"};
  Query num_fans{library, "nvmlDeviceGetNumFans"};
  Query fan_speed{library, "nvmlDeviceGetFanSpeed"};
  Entry<Device, unsigned, unsigned*> fan_speed_v2{library, "nvmlDeviceGetFanSpeed_v2"};
  Entry<Device, FanSpeedInfo*> fan_rpm{library, "nvmlDeviceGetFanSpeedRPM_v2"};
  Entry<Device, int, unsigned*> max_clock{library, "nvmlDeviceGetMaxClockInfo"};
  Entry<Device, int, int, unsigned*> clock{library, "nvmlDeviceGetClock"};
  Entry<Device, Utilization*> utilization{library, "nvmlDeviceGetUtilizationRates"};
  Query power{library, "nvmlDeviceGetPowerUsage"};
  Entry<Device, std::uint64_t*> energy{library, "nvmlDeviceGetTotalEnergyConsumption"};
  Query enforced_limit{library, "nvmlDeviceGetEnforcedPowerLimit"};
  Query default_limit{library, "nvmlDeviceGetPowerManagementDefaultLimit"};
  Entry<Device, unsigned*, unsigned*> limit_range{library, "nvmlDeviceGetPowerManagementLimitConstraints"};
  Entry<Device, std::uint64_t*> throttle_reasons{library, "nvmlDeviceGetCurrentClocksThrottleReasons"};
  Entry<Device, int, unsigned*> pcie_throughput{library, "nvmlDeviceGetPcieThroughput"};
  Entry<Device, ProcessSample*, unsigned*, std::uint64_t> processes{library, "nvmlDeviceGetProcessUtilization"};
  Entry<unsigned, char*, unsigned> process_name{library, "nvmlSystemGetProcessName"};
};

}  // namespace tvc::gpumon::nvml
