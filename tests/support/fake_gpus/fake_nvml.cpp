// A stand-in for NVIDIA's management library. Each query reads the file of its name below $TARVON_GPUMON_ROOT/nvml, and
// fails, leaving rubbish in its answer, when there is none. Like an old library it lacks some entry points.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int kNotSupported = 3, kInsufficientSize = 7;

template <typename... Numbers>
int answer(const std::string& name, Numbers*... numbers) {
  std::ifstream file(std::getenv("TARVON_GPUMON_ROOT") + ("/nvml/" + name));
  if ((file >> ... >> *numbers)) return 0;
  ((*numbers = 4242), ...);
  return kNotSupported;
}

int answer(const char* name, int which, unsigned* number) { return answer(name + std::to_string(which), number); }

struct Sample {
  unsigned pid;
  unsigned long long timestamp;
  unsigned sm, memory, encoder, decoder;
};

}  // namespace

extern "C" {

int nvmlDeviceGetCount(unsigned* count) { return answer("count", count); }
int nvmlInit_v2() {
  unsigned count;
  return nvmlDeviceGetCount(&count);
}
int nvmlShutdown() { return 0; }

/// A handle is the device's bus; they fall as the index rises.
int nvmlDeviceGetHandleByIndex(unsigned index, unsigned long* device) { return *device = 99 - index, 0; }
int nvmlDeviceGetPciInfo(unsigned long device, unsigned* words) {
  words[5] = device;
  return answer("pci_id", &words[7]);
}
int nvmlDeviceGetName(void*, char* name, unsigned size) { return std::snprintf(name, size, "Named by NVML"), 0; }
int nvmlDeviceGetArchitecture(void*, unsigned* code) { return answer("architecture", code); }
int nvmlDeviceGetNumGpuCores(void*, unsigned* count) { return answer("cores", count); }
int nvmlDeviceGetMemoryBusWidth(void*, unsigned* bits) { return answer("bus_width", bits); }
int nvmlDeviceGetCudaComputeCapability(void*, int* major, int* minor) { return answer("cuda", major, minor); }
int nvmlDeviceGetTemperature(void*, int sensor, unsigned* value) { return answer("temperature", sensor, value); }
int nvmlDeviceGetTemperatureThreshold(void*, int kind, unsigned* value) { return answer("threshold", kind, value); }
int nvmlDeviceGetNumFans(void*, unsigned* count) { return answer("fans", count); }
int nvmlDeviceGetFanSpeed(void*, unsigned* percent) { return answer("fan0", percent); }
int nvmlDeviceGetFanSpeed_v2(void*, int fan, unsigned* percent) { return answer("fan", fan, percent); }
int nvmlDeviceGetFanSpeedRPM_v2(void*, unsigned* info) {
  return info[0] == 0x100000C ? answer("rpm", info[1], &info[2]) : kNotSupported;
}
int nvmlDeviceGetMaxClockInfo(void*, int clock, unsigned* mhz) { return answer("max_clock", clock, mhz); }
int nvmlDeviceGetClock(void*, int clock, int, unsigned* mhz) { return answer("clock", clock, mhz); }
int nvmlDeviceGetUtilizationRates(void*, unsigned* rates) { return answer("usage", &rates[0], &rates[1]); }
int nvmlDeviceGetPowerUsage(void*, unsigned* milliwatts) { return answer("power", milliwatts); }
int nvmlDeviceGetTotalEnergyConsumption(void*, unsigned long long* energy) { return answer("energy", energy); }
int nvmlDeviceGetEnforcedPowerLimit(void*, unsigned* limit) { return answer("enforced_limit", limit); }
int nvmlDeviceGetPowerManagementDefaultLimit(void*, unsigned* limit) { return answer("default_limit", limit); }
int nvmlDeviceGetPowerManagementLimitConstraints(void*, unsigned* low, unsigned* high) {
  return answer("limits", low, high);
}
int nvmlDeviceGetCurrentClocksThrottleReasons(void*, unsigned long long* mask) { return answer("throttle", mask); }
int nvmlDeviceGetPcieThroughput(void*, int counter, unsigned* kbs) { return answer("pcie", counter, kbs); }
int nvmlDeviceGetProcessUtilization(void*, Sample* samples, unsigned* count, unsigned long long) {
  *count = samples ? 1 : 100;
  if (samples) samples[0] = {321, 5, 60, 7, 0, 0};
  return samples ? 0 : kInsufficientSize;
}
int nvmlSystemGetProcessName(unsigned pid, char* name, unsigned size) {
  return std::snprintf(name, size, "process %u", pid), 0;
}
}
