#include <gmock/gmock.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "plugins/gpumon/monitor.h"
#include "plugins/gpumon/raspberry_pi.h"
#include "plugins/gpumon/rop_counter.h"
#include "tests/support/fake_gpus/fake_gpus.h"
#include "tests/support/log_capture.h"
#include "tests/support/program.h"

namespace tvc::gpumon {
namespace {

using testing::ElementsAre;

std::vector<float> triple(const gpuSensor& sensor) { return {sensor.current, sensor.min, sensor.max}; }

std::vector<float> readings(const GPU& gpu) {
  return {gpu.temperatures[0].current, gpu.core_usage.current, gpu.core_clock.current, gpu.memory_clock.current,
          gpu.power.current_w};
}

class MonitorTest : public testing::Test {
 protected:
  GPU& detect(size_t count = 1) {
    monitor.terminate();
    monitor.initialize();
    if (monitor.get_num_gpus() != count) throw std::runtime_error("detected other GPUs:\n" + log.text());
    return *monitor.get_gpu(0);
  }

  test::FakeGpus machine;
  test::LogCapture log;
  GpuMonitorVSM monitor;
};

TEST_F(MonitorTest, AMachineWithoutGpusStillHasAProcessor) {
  machine.set("nvml/", {{"count", "0"}});
  machine.set("sys/class/drm/card0/device/", {{"vendor", "0x1"}});
  machine.set("sys/class/drm/card1/device/", {{"vendor", "0xnone"}});
  EXPECT_EQ(monitor.initialize(), 1);
  EXPECT_EQ(monitor.get_gpu(0), nullptr);
  EXPECT_EQ(monitor.update_dynamic_data(), 0);
  EXPECT_EQ(monitor.start_update_thread(10), 0);
  EXPECT_EQ(monitor.nvml_update_power_usage(0), 0);
  EXPECT_TRUE(log.contains("DRM: no GPU found."));
  EXPECT_TRUE(log.contains("CPU name: Test CPU 9000, CPU speed: 3400MHz, RAM: 16000MB"));
}

TEST_F(MonitorTest, DrmCardsAreReadAndAVanishedSensorHasNoReading) {
  machine.add_i915();
  machine.add_amdgpu();
  machine.set("sys/class/drm/card0/device/", {{"subsystem_device", "0x0001"}});
  const GPU& intel = detect(2);
  EXPECT_THAT(intel.name, testing::MatchesRegex("Intel .*UHD Graphics 630"));
  EXPECT_TRUE(log.contains("  - subdevice ID: 1028-0001")) << log.text();
  EXPECT_FALSE(intel.monitorable || intel.has_marketing_name);
  EXPECT_THAT(readings(intel), testing::Each(-1));

  const GPU& amd = *monitor.get_gpu(1);
  EXPECT_STREQ(amd.display_name(), "AMD RX 7900 XTX (MBA)");
  EXPECT_EQ(amd.driver_text(), "amdgpu");
  EXPECT_THAT(readings(amd), ElementsAre(61, 37, 2500, 1249, 215));
  EXPECT_EQ(amd.num_fans, 1);
  EXPECT_EQ(amd.fans[0].rpm, 1500);

  machine.set(machine.kAmdSensors, {{"temp1_input", "80000"}});
  monitor.update_dynamic_data();
  machine.remove("sys/class/drm/card1");
  monitor.update_dynamic_data();
  EXPECT_THAT(readings(amd), testing::Each(-1));
  EXPECT_THAT(triple(amd.temperatures[0]), ElementsAre(-1, 61, 80));
  EXPECT_EQ(amd.fans[0].rpm, -1);
}

TEST_F(MonitorTest, TheManagementLibraryHidesOtherAdaptersAndItsFailuresLeaveNoRubbish) {
  machine.add_nvml();
  machine.add_amdgpu();
  const GPU& gpu = detect();
  EXPECT_STREQ(gpu.name, "NVIDIA GeForce RTX 3080");
  EXPECT_THAT((std::vector{gpu.num_cores, gpu.num_cores_db, gpu.num_rops, gpu.tdp_w}),
              ElementsAre(8700, 8704, 96, 320));
  EXPECT_EQ(gpu.nv_sm_count, 0);  // The library lacks that query.
  EXPECT_TRUE(log.contains("ROP counter (from driver): not available (err: -1)"));

  machine.set("nvml/", {{"usage", "50 1"}, {"clock1", "2000"}, {"power", "100000"}, {"throttle", "68"}});
  monitor.update_dynamic_data();
  machine.remove("nvml");
  monitor.update_dynamic_data();
  EXPECT_THAT(triple(gpu.core_usage), ElementsAre(50, 50, 98));
  EXPECT_THAT(triple(gpu.core_clock), ElementsAre(2000, 1905, 2000));
  EXPECT_FLOAT_EQ(gpu.power.current_w_max, 215.7f);
  EXPECT_EQ(gpu.throttle_reasons, 0x44);
  EXPECT_STREQ(gpu.throttle_reason_text, "Unknown");
  EXPECT_THAT((std::vector<int>{gpu.nvml_temperature, gpu.nvml_power_mw, gpu.nvml_gpu_utilization}), testing::Each(-1));

  monitor.reset_gpus_sensors();
  EXPECT_THAT(triple(gpu.core_usage), testing::Each(-1));
  EXPECT_EQ(gpu.power.max_mw, 370000);
}

TEST_F(MonitorTest, SixteenGpusAreKeptAndSortedByBusWithoutRenumbering) {
  machine.add_nvml(20);
  const GPU& first = detect(16);
  EXPECT_EQ(first.bus_id, 84);
  EXPECT_EQ(first.index, 15);
  EXPECT_EQ(monitor.nvml_get_gpu(15), &first);
  EXPECT_EQ(monitor.nvml_get_gpu(16), nullptr);
  EXPECT_EQ(monitor.get_gpu_v2(kVendorNvidia, 0x2206, 14), monitor.get_gpu(1));
}

TEST_F(MonitorTest, TheToolsGpusAreListedOnceAndOnlyNumbersAreReadings) {
  machine.add_smi();
  machine.add_amdgpu();
  machine.set("sys/class/drm/card0/device/", {{"vendor", "0x10de"}});
  GPU& gpu = detect(2);
  monitor.update_dynamic_data();
  EXPECT_THAT(readings(gpu), ElementsAre(71, 88, 1800, 9251, 187));
  EXPECT_THAT((std::vector<int>{gpu.bus_id, int(gpu.subvendor_id), int(gpu.subdevice_id), int(gpu.memory_size_mb)}),
              ElementsAre(10, 0x1462, 0x3897, 10240));
  EXPECT_EQ(gpu.temperatures[GPU::kMemory].current, -1);
  EXPECT_EQ(gpu.fans[0].percent, 55);
  EXPECT_EQ(monitor.get_gpu(1)->bus_id, 1002);

  machine.set("smi/", {{"power.draw", "[N/A]"}, {"utilization.gpu", "[N/A]"}});
  machine.remove("smi/temperature.gpu");
  machine.remove("smi/pci.device_id");
  monitor.update_dynamic_data();
  EXPECT_THAT(readings(gpu), ElementsAre(71, 88, 1800, 9251, 187));
  const GPU& again = detect(2);
  EXPECT_THAT(readings(again), ElementsAre(-1, -1, 1800, 9251, -1));
  EXPECT_EQ(again.vendor_id, 0);
  EXPECT_STREQ(again.name, "Named by the tool");
}

TEST_F(MonitorTest, TheThreadRestartsAndStopsWithoutWaitingOutItsInterval) {
  machine.add_nvml();
  const GPU& gpu = detect();
  for (const char* degrees : {"70", "80"}) {
    machine.set("nvml/", {{"temperature0", degrees}});
    EXPECT_EQ(monitor.start_update_thread(UINT64_MAX), 1);
    EXPECT_EQ(monitor.start_update_thread(UINT64_MAX), 1);
    EXPECT_TRUE(test::eventually([&] { return gpu.nvml_temperature == std::atoi(degrees); }));
    monitor.stop_update_thread();
  }
}

// Tells most under the thread sanitizer.
TEST_F(MonitorTest, SeveralThreadsRefreshAndResetWhileOneReads) {
  machine.add_nvml();
  const GPU& gpu = detect();
  monitor.start_update_thread(0);
  std::atomic<bool> done = false;
  const std::jthread refresher([&] {
    for (int i = 0; i < 200; ++i) {
      monitor.update_dynamic_data();
      monitor.nvml_update_process_utilization(0);
      monitor.reset_gpus_sensors();
    }
    done = true;
  });
  while (!done) {
    EXPECT_THAT(gpu.core_clock.current.load(), testing::AnyOf(-1, 1905));
    EXPECT_STREQ(gpu.throttle_reason_text, "Software Power Cap");
    for (const auto& process : gpu.processes.get()) EXPECT_STREQ(process.name, "process 321");
  }
}

TEST_F(MonitorTest, NamesComeFromTheBuiltInRowsThenFromTheSystemsLists) {
  const struct {
    uint64_t vendor, device, revision;
    const char* name;
  } cases[] = {{0x10DE, 0x2206, 0xA1, "NVIDIA GeForce RTX 3080"},
               {0x10DE, 0x2204, 0, "NVIDIA GeForce RTX 3090"},
               {0x1002, 0x7551, 0, "AMD Radeon AI PRO R9700"},
               {0x1002, 0x7551, 0xC8, "AMD Radeon AI PRO R9600D"},
               {0x1002, 0x73BF, 0xC1, "AMD Radeon RX 6800 XT"},
               {0x1ED5, 0x0201, 0, "Moore Threads MTT S80"},
               {0x5333, 0x8800, 0, nullptr},
               {0x1039, 0x0001, 0, nullptr},
               {0x10DE, 0x1'0000'2206, 0, nullptr}};
  for (const auto& c : cases) EXPECT_STREQ(monitor.get_gpu_name_from_device_id(c.vendor, c.device, c.revision), c.name);

  machine.add_amdgpu();
  machine.set("sys/class/drm/card1/device/", {{"revision", "0xce"}});
  EXPECT_STREQ(detect().marketing_name, "AMD RX 7900 GRE (MBA)");
  machine.set("sys/class/drm/card1/device/", {{"device", "0x1309"}, {"revision", "0x00"}});
  EXPECT_STREQ(detect().display_name(), "AMD Radeon R7 Graphics");
}

TEST_F(MonitorTest, TheRopCounterSpeaksTheDriversRecordsAndNamesTheStepThatFailed) {
  using Words = std::vector<uint32_t>;
  std::vector<Words> sent;
  size_t failing = 0;
  const DriverRequest driver = [&](int, unsigned long request, void* record) {
    auto* words = static_cast<uint32_t*>(record);
    const size_t count = (request >> 16 & 0x3FFF) / 4;
    Words& seen = sent.emplace_back(words, words + count);
    if (count == 1) seen[0] = 0;
    if (count > 1) seen[4] = seen[4] || seen[5], seen[5] = 0;  // Whether there is an address.
    seen.push_back(request);
    if (sent.size() == failing) return count == 1 ? -1 : (words[count == 12 ? 10 : 7] = 0x1F, 0);
    if (request == 0xC020462B) words[2] = 77;
    if (request == 0xC020462A) static_cast<uint32_t**>(record)[2][2] = 168;
    return 0;
  };
  int rops = 5;
  EXPECT_EQ(linux_nv_read_rop_counter(1, rops, driver), -1);
  machine.set("dev/", {{"nvidiactl", ""}, {"nvidia1", ""}});
  EXPECT_EQ(linux_nv_read_rop_counter(0, rops, driver), -3);
  for (failing = 1; failing <= 5; ++failing) {
    sent.clear();
    EXPECT_EQ(linux_nv_read_rop_counter(1, rops, driver), -1 - int(failing));
  }
  EXPECT_EQ(rops, 5);
  sent.clear();
  EXPECT_EQ(linux_nv_read_rop_counter(1, rops, driver), 0);
  EXPECT_EQ(rops, 168);
  EXPECT_THAT(sent, ElementsAre(Words{0, 0, 0, 0, 0, 0, 0, 0, 0xC020462B}, Words{0, 0xC00446C9},
                                Words{77, 77, 0xB1000000, 0x80, 1, 0, 0, 0, 0, 0, 0, 0, 0xC030462B},
                                Words{77, 0xB1000000, 0xB2000000, 0x2080, 1, 0, 0, 0, 0, 0, 0, 0, 0xC030462B},
                                Words{77, 0xB2000000, 0x20801213, 0, 1, 0, 12, 0, 0xC020462A}));
}

TEST_F(MonitorTest, ARaspberryPisCountersAndToolsAreParsed) {
  GPU gpu, old_kernel;
  EXPECT_FALSE(linux_arm64_rpi_read_gpu_usage_v2(gpu));
  const char* statistics = "sys/devices/platform/axi/1002000000.v3d/gpu_stats";
  machine.write(statistics, "queue\ttimestamp\tjobs\truntime\nbin\t1000\t1\t10\nrender\t1000\t1\t500\n");
  EXPECT_EQ(linux_arm64_rpi_read_gpu_usage_v2(gpu), 0);
  machine.write(statistics, "bin\t1001000\t2\t100010\nrender\t1001000\t2\t250500\ncsd\t1001000\t1\t900000\n");
  EXPECT_EQ(linux_arm64_rpi_read_gpu_usage_v2(gpu), 25);

  machine.write("sys/kernel/debug/dri/1/gpu_usage", "timestamp;1000;\nv3d_render;1;100;0;\n");
  linux_arm64_rpi_read_gpu_usage_v1(old_kernel);
  machine.write("sys/kernel/debug/dri/1/gpu_usage", "timestamp;2000;\nnoise\nv3d_render;2;600;0;\n");
  EXPECT_EQ(linux_arm64_rpi_read_gpu_usage_v1(old_kernel), 50);

  const char* clock = "sys/kernel/debug/dri/1002000000.v3d/measure_clock";
  machine.add_tool("vcgencmd", "echo \"temp=48.5'C\"");
  machine.write(clock, "cycles: 960500000 (960.5 MHz)\n");
  EXPECT_EQ(linux_arm64_rpi_read_gpu_core_temp(), 48.5f);
  EXPECT_EQ(linux_arm64_rpi_read_gpu_core_clock(), 960.5f);
  machine.add_tool("vcgencmd", "echo VCHI initialization failed");
  machine.write(clock, "busy\n");
  EXPECT_FALSE(linux_arm64_rpi_read_gpu_core_temp() || linux_arm64_rpi_read_gpu_core_clock());
}

}  // namespace
}  // namespace tvc::gpumon
