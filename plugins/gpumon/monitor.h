#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "core/interfaces/gpu_monitor.h"
#include "core/runtime/periodic_thread.h"
#include "plugins/gpumon/gpu_list.h"
#include "plugins/gpumon/nvml.h"
#include "plugins/gpumon/opengl_info.h"
#include "plugins/gpumon/panel.h"

namespace tvc::gpumon {

/// The GPU monitor for Linux.
class GpuMonitorVSM : public GpuMonitor {
 public:
  GpuMonitorVSM();
  ~GpuMonitorVSM() override;

  int initialize() override;
  int terminate() override;

  int update_dynamic_data() override;
  int start_update_thread(uint64_t interval_ms) override;
  int stop_update_thread() override;

  // In overlay.cpp
  int graph2d_init(Renderer* renderer) override;
  int graph2d_cleanup(Renderer* renderer) override;
  void set_viewport(int x, int y, int width, int height) override;
  Viewport get_viewport() override { return panel_.viewport(); }
  int draw_gpu_info_simplified(Renderer*, RenderWindow*, Font*, int x, int y, int line_step) override;
  int draw_gpu_data_v1(Renderer*, int x, int y, int width, int height, bool show_bars) override;
  int draw_gpu_data_v2(Renderer*, int x, int y, int width, int height, RenderWindow*, Font*) override;
  int draw_gpu_data_v3(Renderer*, int x, int y, int width, int height, Font*, GpuProgram*, Camera*, float scale,
                       int text_x, int text_y, int line_step) override;
  int draw_gpu_data_v4(Renderer*, int x, int y, int width, int height, FreeTypeGLPluginInterface*, Font*, GpuProgram*,
                       Camera*, float scale, int text_x, int text_y, int line_step) override;
  int draw_gpu_data_v5(Renderer*, int x, int y, int width, int height, Font*, GpuProgram*, Camera*, float scale,
                       int text_x, int text_y, int line_step, bool show_usage) override;
  void draw_set_bkg_quad_color(float r, float g, float b, float a) override;
  void draw_set_bkg_quad_vertex_color(size_t vertex, float r, float g, float b, float a) override;
  int set_gpu_data_color(size_t gpu, float r, float g, float b, float a) override;
  int set_cpu_data_color(size_t curve, float r, float g, float b, float a) override;

  size_t get_num_gpus() override { return gpus_.size(); }
  GPU* get_gpu(size_t gpu) override { return gpus_.get(gpu); }
  const char* get_gpu_name_from_device_id(uint64_t vendor_id, uint64_t device_id, uint64_t revision_id) override;
  int reset_gpus_sensors() override;

  const char* get_cpu_name() override { return cpu_name_; }
  uint64_t get_cpu_speed_mhz() override { return cpu_speed_mhz_; }
  const char* get_os_name() override { return os_name_; }

  const char* opengl_get_vendor() override { return opengl_.vendor.c_str(); }
  const char* opengl_get_renderer() override { return opengl_.renderer.c_str(); }
  const char* opengl_get_version() override { return opengl_.version.c_str(); }
  int opengl_get_version_major() override { return opengl_.major; }
  int opengl_get_version_minor() override { return opengl_.minor; }
  size_t opengl_get_num_extensions() override { return opengl_.extensions.size(); }
  const char* opengl_get_extension(size_t index) override;
  int opengl_init(Renderer* renderer, RenderWindow* window) override;
  int opengl_get_capability_4i(const char* name, int* x, int* y, int* z, int* w) override;

  size_t nvml_get_num_gpus() override { return nvml_gpus_.size(); }
  GPU* nvml_get_gpu(size_t gpu) override { return gpu < nvml_gpus_.size() ? nvml_gpus_[gpu] : nullptr; }
  int nvml_update_dynamic_data() override;
  int nvml_update_power_usage(size_t gpu) override { return refresh_with(&Nvml::refresh_power, gpu); }
  int nvml_update_process_utilization(size_t gpu) override { return refresh_with(&Nvml::refresh_processes, gpu); }
  int nvml_get_pcie_throughput(size_t gpu) override { return refresh_with(&Nvml::refresh_pcie_throughput, gpu); }

  /// The first record with these ids, and with that `index` unless it is negative; else null.
  virtual GPU* get_gpu_v2(uint64_t vendor_id, uint64_t device_id, int index);

 private:
  void read_system_information();
  void init_gpus_linux();
  void log_gpus() const;
  int refresh_with(bool (Nvml::*refresh)(GPU&) const, size_t gpu);

  GpuList gpus_;
  std::vector<GPU*> nvml_gpus_;  ///< Also in `gpus_`.
  Nvml nvml_;
  ThreadLock refresh_lock_;  ///< One refresh at a time. Readers never wait for it.
  std::atomic<uint64_t> update_interval_ms_ = 1000;
  PeriodicThread update_thread_;

  char cpu_name_[128] = {};
  uint64_t cpu_speed_mhz_ = 0;
  char os_name_[128] = {};

  Panel panel_;
  OpenGlInfo opengl_;
};

}  // namespace tvc::gpumon
