#include "sdk/runtime/gpu_report.h"

#include <cinttypes>
#include <string>

#include "core/interfaces/gpu_monitor.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"

namespace {

constexpr size_t kHighestGpuIndex = 128;

/// The report is printed as one text, so that the monitoring thread's readings come before or after it, not inside.
class Report {
 public:
  void line(const std::string& text) { text_ += (text_.empty() ? "" : "\n") + text; }

  // Each adds nothing for what is not known.
  void text(const char* label, const char* value) {
    if (*value) line(tvc::utils::format("- %s: %s", label, value));
  }
  void figure(const char* label, double value, const char* unit = "", int decimals = 0) {
    if (value > 0) line(tvc::utils::format("- %s: %.*f%s", label, decimals, value, unit));
  }

  void print() const { qz_println(text_.c_str()); }

 private:
  std::string text_;
};

void gpumon_print_info_by_gpu(Report& report, size_t index) {
  const tvc::GPU* gpu = QZ.gpumon_plugin->get_gpu(index);
  if (!gpu) {
    report.line(tvc::utils::format("GPU %zu: not found", index));
    return;
  }
  report.line(tvc::utils::format("GPU %zu:", index));
  report.text("name", gpu->name);
  report.line(tvc::utils::format("- deviceID: %.4" PRIX64 "-%.4" PRIX64, gpu->vendor_id, gpu->device_id));
  report.text("codename", gpu->codename);
  report.text("bios", gpu->vbios_version);
  report.line(
      tvc::utils::format("- config (cores/TMUs/ROPs): %d / %d / %d", gpu->num_cores, gpu->num_tmus, gpu->num_rops));
  report.figure("raytracing cores", gpu->num_rt_cores);
  report.figure("tensor cores", gpu->num_tensor_cores);
  report.figure("TDP", gpu->tdp_w, " W");
  report.figure("memory", gpu->memory_size_mb, "MB");
  report.figure("bus width", gpu->memory_bus_width, "-bit");
  report.text("memory vendor", gpu->memory_vendor);
  report.figure("core base clock", gpu->core_base_clock, " MHz");
  report.figure("core boost clock", gpu->core_boost_clock, " MHz");
  report.figure("memory boost clock", gpu->memory_boost_clock, " MHz");
  if (gpu->vendor_id == tvc::kVendorNvidia) {
    report.figure("power default", gpu->power.default_percent, " % TDP", 1);
    report.figure("power limit", gpu->power.target_percent, " % TDP", 1);
    report.figure("power max", gpu->power.max_percent, " % TDP", 1);
    report.figure("power min", gpu->power.min_percent, " % TDP", 1);
  }
  report.text("driver", gpu->driver);
}

}  // namespace

void qz_gpumon_print_info(std::size_t gpu) {
  if (!QZ.gpumon_plugin) {
    qz_println("GPU monitoring plugin not loaded");
    return;
  }
  Report report;
  report.line("[ GPU info ]");
  if (QZ.gpumon_plugin->get_num_gpus() == 0) {
    report.line("No GPU found.");
  } else if (gpu <= kHighestGpuIndex) {
    gpumon_print_info_by_gpu(report, gpu);
  } else {
    for (size_t i = 0; i < QZ.gpumon_plugin->get_num_gpus(); ++i) gpumon_print_info_by_gpu(report, i);
  }
  report.print();
}
