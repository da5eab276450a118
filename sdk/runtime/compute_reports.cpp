#include "sdk/runtime/compute_reports.h"

#include <algorithm>
#include <string>

#include "core/interfaces/cuda.h"
#include "core/interfaces/opencl.h"
#include "core/interfaces/physx5.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"

namespace {

constexpr int kOpenClTextSize = 128;
constexpr std::uint64_t kMostCudaDevices = 128;

constexpr struct {
  const char *code, *label;
} kArchitectures[] = {
    {"sm10", "SM10(G80)"},   {"sm12", "SM12(GT200)"}, {"sm13", "SM13(GT260)"},
    {"sm20", "SM20(GF100)"}, {"sm30", "SM30(GK100)"}, {"sm35", "SM35(GK110)"},
    {"sm50", "SM50(GM100)"}, {"sm52", "SM52(GM200)"}, {"sm60", "SM60(GP100)"},
};

/// Gathers lines below a header, and prints them as one text when it goes out of scope.
class Report {
 public:
  explicit Report(const char* header) : text_(header) {}
  ~Report() { qz_println(text_.c_str()); }

  void add(const char* format, ...) TVC_PRINTF(2, 3) {
    va_list values;
    va_start(values, format);
    text_ += '\n' + tvc::utils::vformat(format, values);
    va_end(values);
  }

  /// Adds why the report ends here, and answers false.
  bool fail(const char* reason) {
    add("%s", reason);
    return false;
  }

 private:
  std::string text_;
};

/// Null for a file of the right name that holds another kind of plug-in.
template <class Interface>
Interface* plugin_as(tvc::Plugin* plugin, tvc::PLUGIN_TYPE type) {
  return plugin && plugin->get_type() == type ? static_cast<Interface*>(plugin) : nullptr;
}

const char* yes_or_no(bool answer) { return answer ? "YES" : "NO"; }

/// A buffer for the OpenCL plug-in, terminated even when that fills it.
using OpenClText = char[kOpenClTextSize + 1];

void add_opencl_device(Report& report, tvc::OpenCLPlugin& opencl, unsigned platform, unsigned device) {
  OpenClText vendor{}, name{}, version{}, driver{};
  opencl.get_device_info(platform, device, vendor, name, version, driver);
  report.add("- device %u", device);
  report.add("  - vendor: %s", vendor);
  report.add("  - name: %s", name);
  report.add("  - version: %s", version);
  report.add("  - driver version: %s", driver);

  int type = 0;
  opencl.get_device_type(platform, device, &type);
  if (type == tvc::kComputeGpu) report.add("  - type: GPU");
  if (type == tvc::kComputeCpu) report.add("  - type: CPU");
  if (type == tvc::kComputeNpu) report.add("  - type: NPU");

  unsigned units = 0, clock_mhz = 0, flops = 0;
  opencl.get_device_compute_units_info(platform, device, &units, &clock_mhz, &flops);
  report.add("  - compute units: %u", units);
  report.add("  - clock frequency: %u MHz", clock_mhz);
  report.add("  - flops: %u ", flops);
}

void add_opencl_platform(Report& report, tvc::OpenCLPlugin& opencl, unsigned platform) {
  OpenClText vendor{}, name{}, version{};
  opencl.get_platform_info(platform, vendor, name, version);
  report.add("OpenCL platform %u", platform);
  report.add("- vendor: %s", vendor);
  report.add("- name: %s", name);
  report.add("- version: %s", version);

  unsigned devices = 0;
  opencl.get_num_devices(platform, &devices);
  report.add("- number of devices: %u", devices);
  for (unsigned device = 0; device < devices; ++device) add_opencl_device(report, opencl, platform, device);
}

bool add_cuda_device(Report& report, tvc::CudaPlugin& cuda, int index) {
  const tvc::CudaDevice* device = cuda.get_device(index);
  if (!device) return false;
  const auto add_triple = [&](const char* name, const int(&values)[3]) {
    report.add("- %s: [%d ; %d ; %d]", name, values[0], values[1], values[2]);
  };
  report.add("CUDA device %d", index);
  report.add("- name: %.*s", int(sizeof device->name), device->name);
  report.add("- compute capability: %d.%d", device->compute_capability[0], device->compute_capability[1]);
  report.add("- cuda cores: %d", device->cuda_cores);
  report.add("- cuda cores per SM: %d", device->cuda_cores_per_sm);
  report.add("- multiprocessors (SMs): %d", device->multiprocessor_count);
  report.add("- core clock: %d MHz", device->core_clock_rate / 1000);
  report.add("- memory clock: %d MHz", device->mem_clock_rate / 1000);
  report.add("- memory bus width: %d-bit", device->mem_bus_width);
  report.add("- memory bandwidth: %d GB/s", device->mem_bandwidth_gbs);
  report.add("- pciBusId: %.*s", int(sizeof device->pci_bus_id_string), device->pci_bus_id_string);
  report.add("- total Memory: %u MB", device->total_memory >> 20);
  add_triple("maxThreadsDim", device->max_threads_dim);
  report.add("- SIMDWidth: %d", device->simd_width);
  report.add("- memPitch: %d", device->mem_pitch);
  report.add("- regsPerBlock: %d", device->registers_per_block);
  report.add("- textureAlign: %d", device->texture_align);
  report.add("- pci bus id: %d", device->pci_bus_id);
  report.add("- L2 cache size: %d KB", device->l2_cache_size / 1024);
  report.add("- total constant memory: %d bytes", device->total_constant_memory);
  report.add("- shared_mem_per_block: %d", device->shared_mem_per_block);
  report.add("- max_shared_mem_per_sm: %d", device->max_shared_mem_per_sm);
  report.add("- max_threads_per_block: %d", device->max_threads_per_block);
  report.add("- max_threads_per_sm: %d", device->max_threads_per_sm);
  report.add("- warp_size: %d", device->warp_size);
  add_triple("max_grid_size", device->max_grid_size);
  add_triple("max_block_dim", device->max_block_dim);
  return true;
}

}  // namespace

bool qz_opencl_print_report() {
  Report report("[ OpenCL info ]");
  auto* opencl = plugin_as<tvc::OpenCLPlugin>(QZ.opencl_plugin, tvc::PLUGIN_TYPE_COMPUTE);
  if (!opencl) return report.fail("OpenCL plugin not loaded.");
  unsigned platforms = 0;
  opencl->get_num_platforms(&platforms);
  if (platforms == 0) return report.fail("OpenCL platforms found: 0.");

  report.add("# of OpenCL platforms: %u", platforms);
  for (unsigned platform = 0; platform < platforms; ++platform) add_opencl_platform(report, *opencl, platform);
  return true;
}

bool qz_cuda_print_report(std::uint64_t gpu) {
  Report report("[ CUDA info ]");
  auto* cuda = plugin_as<tvc::CudaPlugin>(QZ.cuda_plugin, tvc::PLUGIN_TYPE_COMPUTE);
  if (!cuda) return report.fail("CUDA plugin not loaded.");
  const int devices = cuda->get_num_devices();
  if (devices <= 0) return report.fail("CUDA devices found: 0.");

  report.add("# of CUDA devices: %d", devices);
  const std::uint64_t listed = std::min<std::uint64_t>(devices, kMostCudaDevices);
  if (gpu < listed) return add_cuda_device(report, *cuda, int(gpu));
  for (int index = 0; index < int(listed); ++index) add_cuda_device(report, *cuda, index);
  return true;
}

bool qz_physx_print_report() {
  Report report("[ PhysX 5 info ]");
  auto* physx = plugin_as<tve::PhysX5Plugin>(QZ.physx_plugin, tvc::PLUGIN_TYPE_PHYSICS);
  if (!physx) return report.fail("PhysX 5 plugin not loaded.");
  if (!physx->read_physx_info()) return report.fail("Unable to read PhysX 5 info.");

  int version[3] = {};
  physx->get_version(version);
  report.add("PhysX API version: %d.%d.%d", version[0], version[1], version[2]);
  if (const char* name = physx->physx_info_get_cuda_gpu_name()) report.add("- CUDA GPU: %s", name);
  report.add("- dedicated GPU : %s", yes_or_no(physx->physx_info_get_cuda_gpu_is_dedicated()));
  report.add("- number of CUDA multiprocessors: %d", physx->physx_info_get_cuda_gpu_num_multiprocessors());
  report.add("- CUDA GPU clock frequency: %d MHz", physx->physx_info_get_cuda_gpu_clock_frequency_khz() / 1000);
  report.add("- CUDA GPU total memory size: %zu MB", physx->physx_info_get_cuda_gpu_total_memory_size_kb() >> 10);
  report.add("- CUDA driver version: %d", physx->physx_info_get_cuda_driver_version());
  for (const auto& [code, label] : kArchitectures) {
    report.add("- %s: %s", label, yes_or_no(physx->physx_info_get_cuda_gpu_support_arch(code)));
  }
  return true;
}
