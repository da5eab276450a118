#include "plugins/gpumon/monitor.h"

#include <cinttypes>

#include "core/runtime/dynamic_library.h"
#include "core/runtime/files.h"
#include "core/runtime/system.h"
#include "core/runtime/system_text.h"
#include "plugins/gpumon/database.h"
#include "plugins/gpumon/drm.h"
#include "plugins/gpumon/nvidia_smi.h"
#include "plugins/gpumon/raspberry_pi.h"
#include "plugins/gpumon/sources.h"

namespace tvc::gpumon {

GpuMonitorVSM::GpuMonitorVSM() {
  set_identity(PLUGIN_TYPE_GPU_MONITOR, "GpuMonitor", "GPU monitoring plugin for NVIDIA, AMD and Intel GPUs",
               {0, 1, 0});
}

GpuMonitorVSM::~GpuMonitorVSM() { GpuMonitorVSM::terminate(); }

int GpuMonitorVSM::initialize() {
  if (initialized_) return 1;
  read_system_information();
  init_gpus_linux();
  for (const auto& gpu : gpus_) update_gpu_marketing_name(*gpu);
  gpus_.sort_gpus_by_bus_id();
  log_gpus();
  initialized_ = true;
  return 1;
}

int GpuMonitorVSM::terminate() {
  update_thread_.stop();
  opengl_.extensions.clear();
  nvml_gpus_.clear();
  gpus_.cleanup_gpus_list();
  initialized_ = false;
  return 1;
}

void GpuMonitorVSM::read_system_information() {
  const std::string cpuinfo = system_path("/proc/cpuinfo");
  utils::copy_text(cpu_name_, utils::read_field(cpuinfo, "model name", ':').value_or(""));
  cpu_speed_mhz_ = number_in(utils::read_field(cpuinfo, "cpu MHz", ':')).value_or(0);
  const int64_t memory_kb = number_in(utils::read_field(system_path("/proc/meminfo"), "MemTotal", ':')).value_or(0);
  tracef("Linux x86_64 - CPU name: %s, CPU speed: %" PRIu64 "MHz, RAM: %" PRId64 "MB", cpu_name_, cpu_speed_mhz_,
         memory_kb / 1024);
  utils::copy_text(os_name_, utils::format("%s %s %d-bit", utils::get_platform_name(), utils::get_linux_release(),
                                           utils::get_platform_bitness()));
  tracef("Operating system detected: %s", os_name_);
}

void GpuMonitorVSM::init_gpus_linux() {
  int num_smi_gpus = 0;
  // Some driver packages install the name without a version only with their development files.
  if (DynamicLibrary({"libcuda.so", "libcuda.so.1"})) {
    tracef("NVIDIA CUDA library detected.");
    nvml_gpus_ = nvml_.nvml_initialize(gpus_, *this);
    if (!nvml_gpus_.empty()) return tracef_debug("num GPUs detected by nvidia nvml: %zu", nvml_gpus_.size());
    num_smi_gpus = linux_nv_smi_init_gpus(gpus_, *this);
    if (num_smi_gpus > 0) tracef_debug("num GPUs detected by nvidia-smi: %d", num_smi_gpus);
  }
  const int num_drm_gpus = linux_drm_init_gpus(gpus_, num_smi_gpus > 0, *this);
  if (num_drm_gpus > 0) tracef_debug("num GPUs in DRM: %d", num_drm_gpus);
}

void GpuMonitorVSM::log_gpus() const {
  tracef("Num GPUs detected: %zu", gpus_.size());
  for (size_t i = 0; i < gpus_.size(); ++i) {
    const GPU& gpu = *gpus_.get(i);
    tracef("> GPU%zu", i);
    tracef("  - name: %s", gpu.display_name());
    if (gpu.vendor_id && gpu.device_id) {
      tracef("  - PCI codes: 0x%04" PRIX64 "-0x%04" PRIX64, gpu.vendor_id, gpu.device_id);
    }
    if (gpu.bus_id < GPU::kPlaceholderBus) tracef("  - Bus ID: %d", gpu.bus_id);
    if (*gpu.vbios_version) tracef("  - VBIOS: %s", gpu.vbios_version);
    const float temperature = gpu.temperatures[GPU::kCore].current;
    if (temperature > 0) tracef("  - core temperature: %.0f degC", temperature);
    if (!gpu.driver_text().empty()) tracef("  - driver: %s", gpu.driver_text().c_str());
  }
}

int GpuMonitorVSM::update_dynamic_data() {
  if (gpus_.size() == 0) return 0;
  nvml_update_dynamic_data();
  const ScopedLock hold(refresh_lock_);
  for (const auto& gpu : gpus_) {
    if (!gpu->monitorable || gpu->nvml_device) continue;
    if (gpu->nv_index >= 0) linux_nv_smi_refresh(*gpu);
    if (gpu->drm_card >= 0) linux_drm_refresh(*gpu);
    if (gpu->vendor_id == kVendorBroadcom) linux_arm64_rpi_refresh(*gpu);
  }
  return 1;
}

int GpuMonitorVSM::nvml_update_dynamic_data() {
  if (nvml_gpus_.empty()) return 0;
  const ScopedLock hold(refresh_lock_);
  for (GPU* gpu : nvml_gpus_) nvml_.refresh(*gpu);
  return 1;
}

int GpuMonitorVSM::refresh_with(bool (Nvml::*refresh)(GPU&) const, size_t gpu) {
  GPU* record = nvml_get_gpu(gpu);
  if (!record) return 0;
  const ScopedLock hold(refresh_lock_);
  return (nvml_.*refresh)(*record);
}

int GpuMonitorVSM::start_update_thread(uint64_t interval_ms) {
  if (gpus_.size() == 0) return 0;
  update_interval_ms_ = interval_ms;
  return update_thread_.start([this] {
    update_dynamic_data();
    return update_interval_ms_.load();
  });
}

int GpuMonitorVSM::stop_update_thread() {
  update_thread_.stop();
  return 1;
}

int GpuMonitorVSM::reset_gpus_sensors() {
  for (const auto& gpu : gpus_) gpu->reset_sensors();
  return 1;
}

GPU* GpuMonitorVSM::get_gpu_v2(uint64_t vendor_id, uint64_t device_id, int index) {
  for (const auto& gpu : gpus_) {
    const bool index_fits = index < 0 || gpu->index == static_cast<uint64_t>(index);
    if (gpu->vendor_id == vendor_id && gpu->device_id == device_id && index_fits) return gpu.get();
  }
  return nullptr;
}

const char* GpuMonitorVSM::get_gpu_name_from_device_id(uint64_t vendor_id, uint64_t device_id, uint64_t revision_id) {
  if (vendor_id == kVendorS3) return nullptr;
  const GpuModel* model = gpu_db_find(vendor_id, device_id, revision_id ? Revision(revision_id) : Revision());
  return model ? model->name.c_str() : nullptr;
}

int GpuMonitorVSM::opengl_init(Renderer* renderer, RenderWindow* window) {
  if (renderer) opengl_.read(*renderer, window);
  return renderer || window;
}

const char* GpuMonitorVSM::opengl_get_extension(size_t index) {
  return index < opengl_.extensions.size() ? opengl_.extensions[index].c_str() : nullptr;
}

int GpuMonitorVSM::opengl_get_capability_4i(const char* name, int* x, int* y, int* z, int* w) {
  const auto found = opengl_.limits.find(utils::view(name));
  const OpenGlInfo::Limit limit = found != opengl_.limits.end() ? found->second : OpenGlInfo::Limit();
  if (x) *x = limit.x;
  if (y) *y = limit.y;
  if (z) *z = limit.z;
  if (w) *w = 0;
  return 1;
}

}  // namespace tvc::gpumon

tvc::Plugin* tvc_plugin_create() { return new tvc::gpumon::GpuMonitorVSM; }
void tvc_plugin_destroy(tvc::Plugin* plugin) { delete plugin; }
