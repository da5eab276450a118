#include "sdk/runtime/gpu_report.h"

#include <cinttypes>

#include "core/interfaces/gpu_monitor.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"

namespace {

constexpr size_t kHighestGpuIndex = 128;

// Each prints nothing for what is not known.

void print_text(const char* label, const char* text) {
  if (*text) qz_printfln("- %s: %s", label, text);
}

void print_figure(const char* label, double value, const char* unit = "", int decimals = 0) {
  if (value > 0) qz_printfln("- %s: %.*f%s", label, decimals, value, unit);
}

void gpumon_print_info_by_gpu(size_t index) {
  const tvc::GPU* gpu = QZ.gpumon_plugin->get_gpu(index);
  if (!gpu) {
    qz_printfln("GPU %zu: not found", index);
    return;
  }
  qz_printfln("GPU %zu:", index);
  print_text("name", gpu->name);
  qz_printfln("- deviceID: %.4" PRIX64 "-%.4" PRIX64, gpu->vendor_id, gpu->device_id);
  print_text("codename", gpu->codename);
  print_text("bios", gpu->vbios_version);
  qz_printfln("- config (cores/TMUs/ROPs): %d / %d / %d", gpu->num_cores, gpu->num_tmus, gpu->num_rops);
  print_figure("raytracing cores", gpu->num_rt_cores);
  print_figure("tensor cores", gpu->num_tensor_cores);
  print_figure("TDP", gpu->tdp_w, " W");
  print_figure("memory", gpu->memory_size_mb, "MB");
  print_figure("bus width", gpu->memory_bus_width, "-bit");
  print_text("memory vendor", gpu->memory_vendor);
  print_figure("core base clock", gpu->core_base_clock, " MHz");
  print_figure("core boost clock", gpu->core_boost_clock, " MHz");
  print_figure("memory boost clock", gpu->memory_boost_clock, " MHz");
  if (gpu->vendor_id == tvc::kVendorNvidia) {
    print_figure("power default", gpu->power.default_percent, " % TDP", 1);
    print_figure("power limit", gpu->power.target_percent, " % TDP", 1);
    print_figure("power max", gpu->power.max_percent, " % TDP", 1);
    print_figure("power min", gpu->power.min_percent, " % TDP", 1);
  }
  print_text("driver", gpu->driver);
}

}  // namespace

void qz_gpumon_print_info(std::size_t gpu) {
  if (!QZ.gpumon_plugin) {
    qz_println("GPU monitoring plugin not loaded");
    return;
  }
  qz_println("[ GPU info ]");
  if (QZ.gpumon_plugin->get_num_gpus() == 0) {
    qz_println("No GPU found.");
    return;
  }
  if (gpu <= kHighestGpuIndex) return gpumon_print_info_by_gpu(gpu);
  for (size_t i = 0; i < QZ.gpumon_plugin->get_num_gpus(); ++i) gpumon_print_info_by_gpu(i);
}
