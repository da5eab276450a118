#include "plugins/gpumon/nvml.h"

#include <algorithm>

#include "plugins/gpumon/database.h"
#include "plugins/gpumon/rop_counter.h"
#include "plugins/gpumon/sources.h"

namespace tvc::gpumon {
namespace {

struct Named {
  std::uint64_t code;
  const char* name;
};

constexpr Named kArchitectures[] = {{2, "Kepler"}, {3, "Maxwell"},      {4, "Pascal"}, {5, "Volta"},     {6, "Turing"},
                                    {7, "Ampere"}, {8, "Ada Lovelace"}, {9, "Hopper"}, {10, "Blackwell"}};

constexpr Named kThrottleReasons[] = {{0, "None"},
                                      {0x1, "GPU Idle"},
                                      {0x2, "Applications Clocks Setting"},
                                      {0x4, "Software Power Cap"},
                                      {0x8, "Hardware Slowdown"},
                                      {0x10, "Sync Boost"},
                                      {0x20, "Software Thermal Slowdown"},
                                      {0x40, "Hardware Thermal Slowdown"},
                                      {0x80, "Hardware Power Brake Slowdown"},
                                      {0x100, "Display Clock Setting"}};

const char* name_of(std::span<const Named> names, std::uint64_t code, const char* otherwise) {
  const auto found = std::ranges::find(names, code, &Named::code);
  return found != names.end() ? found->name : otherwise;
}

/// The answer of a query whose last parameter receives it.
template <typename Answer = unsigned, typename Query, typename... Arguments>
std::optional<Answer> ask(const Query& query, Arguments... arguments) {
  Answer answer{};
  return query(arguments..., &answer) ? std::optional(answer) : std::nullopt;
}

template <typename Number, typename Answer>
Number or_no_reading(const std::optional<Answer>& answer) {
  return answer ? static_cast<Number>(*answer) : kNoReading;
}

}  // namespace

unsigned Nvml::open() {
  void* library = dlopen("libnvidia-ml.so", RTLD_LAZY);
  if (!library) library = dlopen("libnvidia-ml.so.1", RTLD_LAZY);
  if (!library) return 0;
  const nvml::Api& api = api_.emplace(library);
  if (!api.shutdown.exists() || !(api.init_v2.exists() ? api.init_v2() : api.init())) return 0;
  const unsigned count = ask(api.count_v2.exists() ? api.count_v2 : api.count).value_or(0);
  if (count == 0) nvml_terminate();
  return count;
}

void Nvml::nvml_terminate() {
  api_->shutdown();
  dlclose(api_->library);
  api_.reset();
}

std::vector<GPU*> Nvml::nvml_initialize(GpuList& list, const Plugin& log) {
  std::vector<GPU*> found;
  for (unsigned index = 0, count = open(); index < count; ++index) {
    const auto device = ask<nvml::Device>(api_->device, index);
    if (!device) continue;
    GPU* gpu = list.create_gpu();
    if (!gpu) break;
    found.push_back(gpu);
    gpu->nv_index = static_cast<int>(index);
    gpu->nvml_device = *device;
    read_identity(*gpu);
    read_limits(*gpu);
    find_sensors(*gpu);
    gpu_db_complete(*gpu);
    count_rops(*gpu, log);
  }
  return found;
}

void Nvml::read_identity(GPU& gpu) const {
  const nvml::Device device = gpu.nvml_device;
  if (const auto pci = ask<nvml::PciInfo>(api_->pci_info, device)) {
    gpu.vendor_id = pci->device_and_vendor & 0xFFFF;
    gpu.device_id = pci->device_and_vendor >> 16;
    gpu.bus_id = static_cast<int>(pci->bus);
  }
  if (char name[sizeof gpu.name] = {}; api_->name(device, name, sizeof name - 1)) utils::copy_text(gpu.name, name);
  utils::copy_text(gpu.architecture, name_of(kArchitectures, ask(api_->architecture, device).value_or(0), ""));
  gpu.nvml_num_cores = ask(api_->cores, device).value_or(0);
  gpu.num_cores = static_cast<int>(gpu.nvml_num_cores);
  gpu.memory_bus_width = static_cast<int>(ask(api_->bus_width, device).value_or(0));
  if (const auto figures = ask<nvml::Attributes>(api_->attributes, device)) gpu.nv_sm_count = figures->multiprocessors;
  if (int major = 0, minor = 0; api_->compute_capability(device, &major, &minor)) {
    gpu.cuda_cc_major = major;
    gpu.cuda_cc_minor = minor;
  }
}

void Nvml::read_limits(GPU& gpu) const {
  const nvml::Device device = gpu.nvml_device;
  gpu.temp_threshold_shutdown = or_no_reading<int>(ask(api_->threshold, device, nvml::kShutdown));
  gpu.temp_threshold_slowdown = or_no_reading<int>(ask(api_->threshold, device, nvml::kSlowdown));
  gpu.temp_threshold_gpu_max = or_no_reading<int>(ask(api_->threshold, device, nvml::kGpuMax));
  gpu.power.target_mw = or_no_reading<float>(ask(api_->default_limit, device));
  if (unsigned lowest = 0, highest = 0; api_->limit_range(device, &lowest, &highest)) {
    gpu.power.min_mw = static_cast<float>(lowest);
    gpu.power.max_mw = static_cast<float>(highest);
  }
}

void Nvml::find_fans(GPU& gpu) const {
  const nvml::Device device = gpu.nvml_device;
  if (!api_->num_fans.exists() || !api_->fan_speed_v2.exists()) {
    gpu.num_fans = ask(api_->fan_speed, device) ? 1 : 0;
    return;
  }
  gpu.num_fans = std::min<size_t>(ask(api_->num_fans, device).value_or(0), GPU::kMaxFans);
  for (unsigned i = 0; i < gpu.num_fans; ++i) {
    gpu.fans[i].percent = or_no_reading<float>(ask(api_->fan_speed_v2, device, i));
    if (nvml::FanSpeedInfo info{.fan = i}; api_->fan_rpm(device, &info)) gpu.fans[i].rpm = static_cast<float>(info.rpm);
  }
}

void Nvml::find_sensors(GPU& gpu) const {
  find_fans(gpu);
  refresh(gpu);
  gpu.nvml_fan_speed = static_cast<int>(gpu.fans[0].percent);
  gpu.has_fan_speed = gpu.num_fans > 0;
  gpu.has_core_temperature = gpu.nvml_temperature != kNoReading;
  gpu.has_core_usage = gpu.nvml_gpu_utilization != kNoReading;
  gpu.has_power = gpu.nvml_power_mw != kNoReading;
  gpu.monitorable = gpu.has_core_temperature || gpu.has_core_usage;
}

void Nvml::refresh(GPU& gpu) const {
  const auto temperature = ask(api_->temperature, gpu.nvml_device, nvml::kCoreSensor);
  gpu.nvml_temperature = or_no_reading<int>(temperature);
  take(gpu.temperatures[GPU::kCore], temperature);

  const auto fan = ask(api_->fan_speed, gpu.nvml_device);
  gpu.nvml_fan_speed = or_no_reading<int>(fan);
  if (fan) gpu.fans[0].percent = static_cast<float>(*fan);

  refresh_clocks(gpu);
  refresh_power(gpu);
  refresh_usage(gpu);
  if (const auto reasons = ask<std::uint64_t>(api_->throttle_reasons, gpu.nvml_device)) {
    gpu.throttle_reasons = *reasons;
    gpu.throttle_reason_text = name_of(kThrottleReasons, *reasons, "Unknown");
  }
}

void Nvml::refresh_clocks(GPU& gpu) const {
  const auto read = [&](nvml::Clock clock, Reading& max, Reading& boost, gpuSensor& sensor, std::atomic<int>& raw) {
    const auto highest = ask(api_->max_clock, gpu.nvml_device, clock);
    max = or_no_reading<float>(highest);
    if (highest) boost = static_cast<float>(*highest);
    const auto current = ask(api_->clock, gpu.nvml_device, clock, nvml::kCurrentClock);
    if (take(sensor, current)) raw = static_cast<int>(*current);
  };
  read(nvml::kSmClock, gpu.core_max_clock, gpu.core_boost_clock, gpu.core_clock, gpu.nvml_core_clock);
  read(nvml::kMemoryClock, gpu.memory_max_clock, gpu.memory_boost_clock, gpu.memory_clock, gpu.nvml_memory_clock);
}

void Nvml::refresh_usage(GPU& gpu) const {
  const auto usage = ask<nvml::Utilization>(api_->utilization, gpu.nvml_device);
  gpu.nvml_gpu_utilization = usage ? static_cast<int>(usage->gpu) : kNoReading;
  gpu.nvml_memory_utilization = usage ? static_cast<int>(usage->memory) : kNoReading;
  if (!usage) return;
  gpu.core_usage.update(static_cast<float>(usage->gpu));
  gpu.memory_usage.update(static_cast<float>(usage->memory));
}

bool Nvml::refresh_power(GPU& gpu) const {
  const auto milliwatts = ask(api_->power, gpu.nvml_device);
  gpu.nvml_power_mw = or_no_reading<int>(milliwatts);
  if (milliwatts) {
    gpu.power.current_raw = static_cast<float>(*milliwatts);
    gpu.power.current_w = static_cast<float>(*milliwatts) / 1000;
    gpu.power.update_max_in_test();
  }
  gpu.energy_mj = or_no_reading<float>(ask<std::uint64_t>(api_->energy, gpu.nvml_device));
  gpu.power.enforced_mw = or_no_reading<float>(ask(api_->enforced_limit, gpu.nvml_device));
  return api_->power.exists();
}

bool Nvml::refresh_pcie_throughput(GPU& gpu) const {
  if (const auto sent = ask(api_->pcie_throughput, gpu.nvml_device, nvml::kTransmitted)) gpu.pcie_tx_kbs = *sent;
  if (const auto received = ask(api_->pcie_throughput, gpu.nvml_device, nvml::kReceived)) gpu.pcie_rx_kbs = *received;
  return api_->pcie_throughput.exists();
}

bool Nvml::refresh_processes(GPU& gpu) const {
  unsigned count = 0;
  const int status = api_->processes.status(gpu.nvml_device, nullptr, &count, 0);
  if (status != nvml::kSuccess && status != nvml::kInsufficientSize) return false;
  if (count == 0) return true;
  std::vector<nvml::ProcessSample> samples(count);
  if (!api_->processes(gpu.nvml_device, samples.data(), &count, 0)) return false;
  samples.resize(std::min<size_t>(count, samples.size()));  // The first answer is only an upper bound.

  std::vector<gpuProcessUtilization> processes;
  for (const nvml::ProcessSample& sample : samples) {
    processes.push_back(
        {.pid = sample.pid, .timestamp = sample.timestamp, .sm_util = sample.sm, .mem_util = sample.memory});
    auto& name = processes.back().name;
    if (!api_->process_name(sample.pid, name, sizeof name - 1)) name[0] = 0;
  }
  gpu.processes.set(std::move(processes));
  return true;
}

}  // namespace tvc::gpumon
