#include "tests/support/fake_gpus/fake_gpus.h"

#include <cstdlib>
#include <filesystem>

namespace test {
namespace {

std::string library_folder() { return build_path("tests/support/fake_gpus/"); }

}  // namespace

FakeGpus::FakeGpus()
    : original_path_(std::getenv("PATH")),
      cuda_(library_folder() + "libcuda.so.1"),
      nvml_(library_folder() + "libnvidia-ml.so") {
  setenv("TARVON_GPUMON_ROOT", path().c_str(), 1);
  setenv("PATH", (path("bin:") + original_path_).c_str(), 1);
  write("proc/cpuinfo", "processor\t: 0\nmodel\t\t: 33\nmodel name\t: Test CPU 9000\ncpu MHz\t\t: 3400.750\n");
  write("proc/meminfo", "MemTotal:       16384000 kB\nMemFree:          100 kB\n");
  add_tool("nvidia-smi", R"(for a; do case $a in --query-gpu=*) field=${a#*=};; esac; done
    cat "$TARVON_GPUMON_ROOT/smi/$field" 2>/dev/null || { echo "NVIDIA-SMI has failed"; exit 9; })");
}

FakeGpus::~FakeGpus() {
  unsetenv("TARVON_GPUMON_ROOT");
  setenv("PATH", original_path_.c_str(), 1);
}

std::vector<std::string> FakeGpus::environment() const { return {"LD_LIBRARY_PATH=" + library_folder()}; }

void FakeGpus::set(const std::string& folder, Files files) const {
  for (const auto& [name, line] : files) {
    // In one step, since a monitoring thread may be reading.
    const std::string draft = write(folder + name + ".new", std::string(line) + '\n');
    std::filesystem::rename(draft, path(folder + name));
  }
}

void FakeGpus::remove(const std::string& name) const { std::filesystem::remove_all(path(name)); }

void FakeGpus::add_tool(const std::string& name, const std::string& script) const {
  std::filesystem::permissions(write("bin/" + name, "#!/bin/sh\n" + script + '\n'), std::filesystem::perms::owner_all);
}

// clang-format off
void FakeGpus::add_amdgpu() const {
  set("sys/class/drm/card1/device/", {
      {"vendor", "0x1002"}, {"device", "0x744c"}, {"subsystem_vendor", "0x1002"}, {"subsystem_device", "0x0e3b"},
      {"revision", "0xc8"}, {"vbios_version", "113-D7020100-102"}, {"gpu_busy_percent", "37"}});
  set(kAmdSensors, {
      {"name", "amdgpu"}, {"freq1_input", "2500000000"}, {"freq2_input", "1249000000"}, {"temp1_input", "61500"},
      {"temp2_input", "75000"}, {"power1_input", "0"}, {"power1_average", "215000000"}, {"fan2_input", "1500"}});
}

void FakeGpus::add_i915() const {
  set("sys/class/drm/card0/", {{"gt_cur_freq_mhz", "350"}});
  set("sys/class/drm/card0/device/", {
      {"vendor", "0x8086"}, {"device", "0x3e92"}, {"subsystem_vendor", "0x1028"}, {"subsystem_device", "0x0869"},
      {"revision", "0x00"}});
}

void FakeGpus::add_nvml(int count) const {
  set("nvml/", {
      {"count", std::to_string(count).c_str()}, {"pci_id", std::to_string(0x220610DE).c_str()}, {"architecture", "7"},
      {"cores", "8700"}, {"bus_width", "320"}, {"cuda", "8 6"}, {"temperature0", "66"}, {"threshold0", "98"},
      {"threshold1", "95"}, {"threshold3", "93"}, {"fans", "2"}, {"fan0", "45"}, {"fan1", "47"}, {"rpm0", "1320"},
      {"max_clock1", "2100"}, {"max_clock2", "9600"}, {"clock1", "1905"}, {"clock2", "9501"}, {"usage", "98 41"},
      {"power", "215700"}, {"energy", "5000"}, {"enforced_limit", "300500"}, {"default_limit", "320000"},
      {"limits", "100000 370000"}, {"throttle", "4"}, {"pcie0", "11"}, {"pcie1", "22"}});
}

void FakeGpus::add_smi(int count) const {
  set("smi/", {
      {"count", std::to_string(count).c_str()}, {"name", "Named by the tool"}, {"driver_version", "535.183.01"},
      {"vbios_version", "94.02.42.00.A9"}, {"pci.device_id", "0x220610DE"}, {"pci.sub_device_id", "0x38971462"},
      {"pci.bus", "0x0A"}, {"memory.total", "10240"}, {"utilization.gpu", "88"}, {"utilization.memory", "30"},
      {"temperature.gpu", "71"}, {"temperature.memory", "N/A"}, {"power.draw", "187.45"}, {"fan.speed", "55"},
      {"clocks.current.sm", "1800"}, {"clocks.current.memory", "9251"}});
}
// clang-format on

}  // namespace test
