// The SDK's monitoring thread, logs and display, over the real plug-in.

#include <gmock/gmock.h>

#include <filesystem>
#include <optional>

#include "core/interfaces/gpu_monitor.h"
#include "core/ui/item_plots.h"
#include "sdk/runtime/gpu_monitoring.h"
#include "tests/cli/program_fixture.h"
#include "tests/support/demo_rig/demo_rig.h"
#include "tests/support/fake_gpus/fake_gpus.h"

namespace test {
namespace {

using testing::AllOf;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

class PyrotexSensorsTest : public ProgramTest {
 protected:
  /// The output of a short run, followed by its sensor log. The interval is an hour, which the exit must not wait out.
  static constexpr const char* kMonitoredRun =
      "--demo pyrotex-gl --width 64 --height 64 --max-time 1 --gpuinfo --gpu-monitor-print --log-gpu-data "
      "--hw-polling-interval 3600000 ";

  std::string monitored_run(const std::string& more = "") {
    std::string text = output_of(kMonitoredRun + more, machine.environment());
    std::error_code none;
    for (const auto& log : std::filesystem::directory_iterator(bin.path("exports"), none)) {
      text += log.path().filename().string() + '\n' + read_file(log.path());
    }
    return text;
  }

  FakeGpus machine;
};

TEST_F(PyrotexSensorsTest, Drm) {
  machine.add_i915();
  machine.add_amdgpu();
  EXPECT_THAT(
      monitored_run(),
      AllOf(ContainsRegex("GPU 1:\n- name: AMD [^\n]*7900"), HasSubstr("- driver: amdgpu"),
            HasSubstr("core clock: 2500.0 MHz, temp: 61.0 degC , usage: 37.0 %, power: 215 W\n"),
            ContainsRegex("_gpu_[0-9]{8}\\.[0-9]{6}\\.csv\ngpu_name, frame, time"),
            HasSubstr(", -1, -1, -1, -1, -1, -1, -1, -1\n"), HasSubstr(", 61, -1, -1, 37, -1, 2500, 1249, 215\n")));
}

TEST_F(PyrotexSensorsTest, ManagementLibrary) {
  machine.add_nvml();
  EXPECT_THAT(monitored_run("--log-gpu-index 0"),
              AllOf(HasSubstr("- name: NVIDIA GeForce RTX 3080\n- deviceID: 10DE-2206\n- codename: GA102\n"
                              "- config (cores/TMUs/ROPs): 8700 / 272 / 96\n- TDP: 320 W\n- bus width: 320-bit\n"),
                    HasSubstr("GPU 0 (NVIDIA GeForce RTX 3080) core clock: 1905.0 MHz, temp: 66.0"),
                    HasSubstr("  .max usage: 98%\n  .max core clock: 1905 MHz\n"), HasSubstr("_gpu_0_"),
                    HasSubstr(", 66, -1, -1, 98, 41, 1905, 9501, 216\n")));
}

TEST_F(PyrotexSensorsTest, Tool) {
  machine.add_smi();
  machine.set("smi/", {{"power.draw", "[N/A]"}});
  EXPECT_THAT(monitored_run(), AllOf(HasSubstr("- memory: 10240MB"), HasSubstr("temp: 71.0 degC, usage: 88.0 %\n"),
                                     HasSubstr(", 71, -1, -1, 88, 30, 1800, 9251, -1\n")));
}

TEST_F(PyrotexSensorsTest, ALogThatCannotBeWrittenFailsTheRun) {
  machine.add_nvml();
  for (const std::string& path : {std::string("/dev/full"), bin.path()}) {
    SCOPED_TRACE(path);
    const Outcome outcome = run(kMonitoredRun + ("--log-gpu-data-filename " + path), machine.environment());
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.output, HasSubstr("The sensor log " + path + " cannot be written.\n"));
  }
}

TEST_F(PyrotexSensorsTest, NoGpu) {
  EXPECT_THAT(monitored_run(),
              AllOf(HasSubstr("[ GPU info ]\nNo GPU found.\n"), Not(HasSubstr("GPU 0")), Not(HasSubstr(".csv"))));
  machine.add_nvml();
  EXPECT_THAT(output_of("--gpuinfo --gpu-index 3", machine.environment()),
              HasSubstr("[ GPU info ]\nGPU 3: not found\n"));
}

TEST_F(PyrotexSensorsTest, TheRunsOwnLinesComeAfterTheMonitorsLast) {
  machine.add_nvml();
  const TempDir broken;
  broken.write("main.xml",
               "<tarvon><window name='w'/><gpu_program name='p'><raw_data_ps>nonsense</raw_data_ps>"
               "</gpu_program></tarvon>");
  // Polls far more often than the run's end takes, so that some would fall after it.
  const std::string options = "--width 64 --height 64 --max-time 1 --gpu-monitor-print --hw-polling-interval 5 ";
  const struct {
    std::string demo;
    const char* first_own_line;
    int status;
  } runs[] = {
      {"--demo pyrotex-gl", "[ Demo Quick Stats ]", 0},
      {"--demofile " + broken.path("main.xml"), "Starting [", 1},  // a demo that does not start
  };
  for (const auto& [demo, first_own_line, status] : runs) {
    const Outcome outcome = run(options + demo, machine.environment());
    EXPECT_EQ(outcome.status, status) << demo;
    const size_t own = outcome.output.find(first_own_line);
    ASSERT_NE(own, outcome.output.npos) << outcome.output;
    EXPECT_THAT(outcome.output.substr(0, own), HasSubstr("GPU 0 (NVIDIA")) << demo;
    EXPECT_THAT(outcome.output.substr(own), Not(HasSubstr("GPU 0 (NVIDIA"))) << demo;
  }
}

class DisplayTest : public testing::Test {
 protected:
  DisplayTest() {
    machine.add_nvml();
    QZ.plugins_to_load = {"plugin_tvc_gpumon"};
    QZ.hw_monitor_interval_gui = 100;
    QZ.hw_monitor_history = 0.45f;
  }

  /// Polls by hand from here on.
  void start() {
    rig.emplace();
    gpumon_stop_monitoring_thread();
    ASSERT_TRUE(QZ.gpumon_plugin);
    ASSERT_TRUE(rig->start("triangle-gl", 1200, 760));
  }

  void poll_and_draw(const char* degrees) {
    machine.set("nvml/", {{"temperature0", degrees}});
    gpumon_update_dynamic_data();
    rig->demo().time_step = 0.1;
    rig->frame(time += 0.1);
  }

  /// The pixels of a rectangle that have one of the display's colours.
  int count(const tvc::vec4& color, int left, int top, int width, int height) const {
    const Rgb wanted{int(color.x * 255), int(color.y * 255), int(color.z * 255)};
    int found = 0;
    for (int y = top; y < top + height; ++y) {
      for (int x = left; x < left + width; ++x) found += rig->pixel(x, y) == wanted;
    }
    return found;
  }

  size_t temperature_points() const {
    const GpuDataPlotStruct& plot = rig->demo().hud.gpu_graphs.plots().at(0);
    size_t points = 0;
    tvc::imgui::imgui_plot_item_get_size(plot.plot_id, plot.temp_item, &points);
    return points;
  }

  FakeGpus machine;
  std::optional<DemoRig> rig;
  double time = 0;
};

TEST_F(DisplayTest, BarsFollowTheReadingsAndGraphsKeepTheirHistory) {
  start();
  gpumon_reset_sensors();  // As at the start of a run; the series must be made all the same.
  rig->frame();
  const tvc::vec4 color = rig->demo().hud.colors.gpu_temp;
  poll_and_draw("30");
  const int cool = count(color, 250, 200, 1, 450);
  for (const char* degrees : {"50", "70", "90", "110"}) poll_and_draw(degrees);
  EXPECT_GT(count(color, 250, 200, 1, 450), cool + 10);
  EXPECT_GT(count(color, 900, 620, 1, 140), 0);
  EXPECT_EQ(temperature_points(), 4);
  EXPECT_EQ(QZ.gpu_temperature.min, 30);
  EXPECT_EQ(QZ.gpu_temperature.max, 110);

  QZ.benchmark.enabled = true;
  poll_and_draw("110");
  EXPECT_EQ(count(color, 900, 620, 1, 140), 0);
}

TEST_F(DisplayTest, TheGpuzTableGrowsWithItsReadings) {
  start();
  const auto covers = [&](int y) {
    poll_and_draw("50");
    poll_and_draw("50");
    return rig->pixel(363, y) != Rgb{51, 51, 51};
  };
  EXPECT_FALSE(covers(100));
  QZ.gpuz = {.present = true, .gpu_clock = 1900};
  EXPECT_TRUE(covers(100));
  EXPECT_FALSE(covers(190));
  QZ.gpuz.gpu_hotspot = QZ.gpuz.board_power = QZ.gpuz.sixteen_pin = 90;
  EXPECT_TRUE(covers(190));
}

TEST_F(DisplayTest, PowerIsWorkedOutFromItsPercentageOnlyWithALimit) {
  start();
  machine.set("nvml/", {{"power", "0"}});
  tvc::gpuPower& power = QZ.gpumon_plugin->get_gpu(0)->power;
  power.percent = 50;
  power.default_mw = 300'000;
  for (const auto& [limit, watts] : {std::pair{-1, 0}, {0, 0}, {100, 150}}) {
    power.target_percent = limit;
    gpumon_update_dynamic_data();
    EXPECT_EQ(power.current_w, watts) << limit;
  }
}

}  // namespace
}  // namespace test
