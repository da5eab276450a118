// tv_vsm and tv_gpumon, over the real plug-in.

#include <gmock/gmock.h>

#include "core/interfaces/gpu_monitor.h"
#include "engine/host_api/gpu_overlay.h"
#include "engine/host_api/nvml.h"
#include "tests/support/engine/test_engine.h"
#include "tests/support/fake_gpus/fake_gpus.h"

namespace {

class VsmTest : public testing::Test {
 protected:
  void SetUp() override {
    engine->register_plugin_filename("GpuMonitor", "plugin_tvc_gpumon_x64.so");
    ASSERT_TRUE(engine.start_scene(test::scene(test::script("INIT", R"lua(
        function show(...)
          local values = {...}
          for i, v in ipairs(values) do values[i] = math.type(v) == "float" and ("%g"):format(v) or v end
          print("=" .. table.concat(values, ","))
        end)lua"))));
  }

  /// Each case is a call and the values that it gives.
  void expect(test::FakeGpus::Files cases, const std::string& library = "tv_vsm.") {
    for (const auto& [call, values] : cases) {
      engine.run_lua("show(" + library + call + ")");
      EXPECT_THAT(engine.take_prints(), testing::ElementsAre(std::string("=") + values)) << call;
    }
  }

  test::FakeGpus machine;
  test::Engine engine;
};

TEST_F(VsmTest, NothingIsReadUntilThePluginIsLoadedNorOfAGpuThatDoesNotExist) {
  machine.add_nvml();
  expect({{"get_usages(0)", "-1,-1,-1,-1"},
          {"get_gpu_name(0)", ""},
          {"start_update_thread(5)", "0"},
          {"get_num_gpus()", "1"},
          {"get_clocks(1)", "0,0"},
          {"get_gpu_tdp(-1)", "-1"},
          {"get_utilization_nv(1)", "-1,-1"},
          {"get_bus_id_nv(1)", "-1"},
          {"get_fan_speed_v2(0, 2)", "-1,-1"},
          {"get_limiting_policy(0, 6)", "0,"},
          {"is_sensor_available(0, 'Power')", "0"},
          {"is_sensor_available(0)", "0"},
          {"get_gpu_arch_data(0)", "0"},
          {"get_process_info_nv(0, 0)", "0,0,0,,"}});
  char name[128];
  float watts;
  EXPECT_EQ(tve_nvml_gpu_get_name(1, name), 0);
  EXPECT_EQ(tve_nvml_gpu_get_enforced_power_limit(1, &watts), 0);
}

TEST_F(VsmTest, DrmAndTheTool) {
  machine.add_smi();
  machine.add_amdgpu();
  expect({{"get_cpu_name()", "Test CPU 9000"},
          {"get_num_gpus()", "2"},
          {"update()", ""},
          {"get_gpu_name(0)", "NVIDIA GeForce RTX 3080"},
          {"get_gpu_driver_v2(0)", ",535.183.01"},
          {"get_temperatures(0)", "71,-1,-1,-1"},
          {"get_usages(0)", "88,30,-1,-1"},
          {"get_fan_speed(0)", "55,-1"},
          {"gpu_power_get_current_value_v2(0)", "0.187,187"},
          {"get_gpu_commercial_name(1)", "AMD RX 7900 XTX (MBA)"},
          {"get_device_id(1)", "4098,29772,4098,3643"},
          {"get_clocks(1)", "2500,1249"},
          {"get_fan_speed(1)", "-1,1500"},
          {"get_gpu_driver(1)", "amdgpu"},
          {"get_gpu_bios(1)", "113-D7020100-102"},
          {"nvml_get_num_gpus()", "0"}});
  expect({{"init(3)", "1"},
          {"get_num_gpus()", "2"},
          {"driver_settings_get_vsync_status()", "0,-1"},
          {"draw_gpu_data_v3(0, 0, 60, 60, 9, 9, 9, 1, 0, 0, 9)", ""},
          {"draw_gpu_data_v4()", ""},
          {"set_bkg_quad_vertex_color(99, 1, 1, 1, 1)", ""},
          {"set_gpu_data_color(1.9, 1, 0, 0, 1)", ""}},
         "tv_gpumon.");
  EXPECT_EQ(static_cast<tvc::GpuMonitor*>(tve_gpumon_get_plugin())->get_gpu(1)->color.get().x, 1);
}

// The look-up reads the plug-in's own database, so it answers whether or not the machine has GPUs.
constexpr test::FakeGpus::Files kNamesOfDevices = {
    {"get_gpu_name_from_device_id(0x10DE, 0x2206, 0)", "NVIDIA GeForce RTX 3080"},
    {"get_gpu_name_from_device_id(0x1002, 0x7551, 0xC8)", "AMD Radeon AI PRO R9600D"},
    {"get_gpu_name_from_device_id(0x1002, 0x7551, 0)", "AMD Radeon AI PRO R9700"},
    {"get_gpu_name_from_device_id(0x5333, 0x8800, 0)", ""},
    {"get_gpu_name_from_device_id(0x10DE, 0x7FFF, 0)", ""}};

TEST_F(VsmTest, GpuNamesFromDeviceIdsWithoutGpus) {
  expect({{"get_num_gpus()", "0"}});
  expect(kNamesOfDevices);
}

TEST_F(VsmTest, GpuNamesFromDeviceIdsWithAGpu) {
  machine.add_nvml();
  expect({{"get_num_gpus()", "1"}});
  expect(kNamesOfDevices);
}

TEST_F(VsmTest, TheManagementLibrary) {
  machine.add_nvml();
  expect({{"nvml_get_num_gpus()", "1"},
          {"get_gpu_architecture(0)", "Ampere"},
          {"get_bus_id_nv(0)", "99"},
          {"get_cuda_compute_capability_nv(0)", "8,6"},
          {"get_core_temperature_nv(0)", "66"},
          {"get_core_temperature_thresholds_nv(0)", "98,95,93"},
          {"get_max_clock_speeds_nv(0)", "2100,9600"},
          {"get_current_clock_speeds_nv(0)", "1905,9501"},
          {"get_current_power_watts_nv(0)", "215,5000"},
          {"get_power_limit_watts_nv(0)", "300.5"},
          {"get_power_limits_watts_nv(0)", "100,370,320"},
          {"get_pcie_throughput_nv(0)", "22,11"},
          {"get_clocks_throttle_reason_nv(0)", "Software Power Cap"},
          {"get_utilization_nv(0)", "98,41"},
          {"get_fan_speed(0)", "45,1320"},
          {"get_fan_speed_v2(0, 1)", "47,-1"},
          {"is_sensor_available(0, 'power')", "1"},
          {"update_process_utilization_nv(0)", ""},
          {"get_process_count_nv(0)", "1"},
          {"get_process_info_nv(0, 0)", "321,60,7,process 321,"}});
  // A reason as long as the host can write comes out one character short, whichever name the script uses.
  static const std::string long_reason(127, 'r'), pushed(126, 'r');
  static_cast<tvc::GpuMonitor*>(tve_gpumon_get_plugin())->nvml_get_gpu(0)->throttle_reason_text = long_reason.c_str();
  expect({{"get_clocks_throttle_reason_nv(0)", pushed.c_str()},
          {"nvml_get_gpu_clocks_throttle_reason(0)", pushed.c_str()}});
  machine.remove("nvml");
  expect({{"nvml_update()", ""},
          {"get_core_temperature_nv(0)", "-1"},
          {"nvml_get_gpu_fan_speed(0)", "-1"},
          {"get_current_power_watts_nv(0)", "-1,-1"},
          {"get_power_limit_watts_nv(0)", "-1"},
          {"get_utilization_nv(0)", "-1,-1"}});
}

TEST_F(VsmTest, FieldsThatNoSourceFillsComeOutInTheirPlaces) {
  machine.add_amdgpu();
  tvc::GPU& gpu = *static_cast<tvc::GpuMonitor*>(tve_gpumon_get_plugin())->get_gpu(0);
  int next = 0;
  const auto number = [&](auto&... fields) { ((fields = next++), ...); };
  for (tvc::gpuSensor& sensor : gpu.temperatures) number(sensor.current);
  next = 10;
  for (tvc::gpuSensor& sensor : gpu.amd_power_readings) number(sensor.current);
  next = 20;
  tvc::gpuPower& power = gpu.power;
  number(power.min_percent, power.min_mw, power.max_percent, power.max_mw, power.default_percent, power.default_mw,
         power.target_percent, power.target_mw, power.percent, power.current_w);
  number(gpu.num_cores, gpu.num_rt_cores, gpu.num_tensor_cores, gpu.num_eus, gpu.num_tmus, gpu.num_rops,
         gpu.nv_tpc_mask, gpu.memory_size_mb, gpu.memory_free_mb, gpu.memory_bus_width);
  number(gpu.core_base_clock, gpu.core_boost_clock, gpu.memory_base_clock, gpu.memory_boost_clock,
         gpu.core_clock_offset, gpu.memory_clock_offset, gpu.voltage_offset, gpu.voltage, gpu.limiting_policy.voltage);
  expect({{"get_temperatures(0)", "0,2,3,4"},
          {"get_gpu_temperatures_v1(0)", "0,1"},
          {"get_gpu_temperatures_v2(0)", "0,1,2,8"},
          {"amd_get_temperatures_rdna(0)", "0,2,5"},
          {"amd_get_temperatures2_rdna(0)", "6,7"},
          {"amd_get_power_rdna(0)", "11,10"},
          {"amd_get_power2_rdna(0)", "11,10,12"},
          {"get_power_limits_percents(0)", "20,22,24,21,23,25"},
          {"get_power_limit_percents(0)", "26,27"},
          {"get_current_power_percents(0)", "28,29"},
          {"get_gpu_cores(0)", "30"},
          {"get_gpu_rt_tensor_cores(0)", "31,32"},
          {"get_gpu_eus(0)", "33"},
          {"get_gpu_config(0)", "30,34,35"},
          {"get_gpu_arch_data(0, 'nv_tpc_mask')", "36"},
          {"get_memory_info(0)", "37,39,,,"},
          {"get_memory_info_v2(0)", "37,38"},
          {"get_vram_usage(0)", "37,0"},
          {"get_base_boost_clocks(0)", "40,41,42,43"},
          {"get_clock_voltage_offsets(0)", "44,45,46"},
          {"get_gpu_voltage(0)", "47"},
          {"get_all_limiting_policies(0)", "0,0,48,0,0,0"},
          {"get_limiting_policy(0, 2)", "48,voltage"}});
  gpu.vendor_id = tvc::kVendorNvidia;
  gpu.memory_free_mb = 7;
  expect({{"get_gpu_temperatures_v2(0)", "0,1,2,-1"}, {"get_vram_usage(0)", "37,30"}});
}

}  // namespace
