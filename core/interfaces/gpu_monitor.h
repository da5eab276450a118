#pragma once

#include <cstddef>
#include <cstdint>

#include "core/interfaces/gpu_record.h"
#include "core/math/viewport.h"
#include "core/runtime/plugin.h"

namespace tvc {

class Camera;
class Font;
class FreeTypeGLPluginInterface;
class GpuProgram;
class Renderer;
class RenderWindow;

/// The plug-in "GpuMonitor" (PLUGIN_TYPE_GPU_MONITOR). `initialize` detects the GPUs, and their records last until
/// `terminate`. Between the two, any thread may refresh, reset and read them; drawing and the OpenGL snapshot belong to
/// the renderer's thread.
///
/// The order of the operations is part of the plug-in ABI. Those with a body here have no meaning on Linux: they
/// answer 0 and write nothing.
class GpuMonitor : public Plugin {
 public:
  static constexpr size_t kMaxGpus = 16;

  /// Reads all sensors anew, which can take a good part of a second. 0 without a GPU.
  virtual int update_dynamic_data() = 0;
  virtual int update_dynamic_data_rt(uint64_t /*source*/) { return 0; }
  /// Refreshes at once and then after each pause. A second start only changes the interval. 0 without a GPU.
  virtual int start_update_thread(uint64_t interval_ms) = 0;
  virtual int stop_update_thread() = 0;

  // --- The overlay, on OpenGL. Its rectangle counts from the bottom left of the viewport.

  /// 0 when no GPU has live sensors.
  virtual int graph2d_init(Renderer* renderer) = 0;
  virtual int graph2d_cleanup(Renderer* renderer) = 0;
  virtual void set_viewport(int x, int y, int width, int height) = 0;
  virtual Viewport get_viewport() = 0;
  /// A line for each GPU in the window system's font. Needs no `graph2d_init`.
  virtual int draw_gpu_info_simplified(Renderer*, RenderWindow*, Font*, int x, int y, int line_step) = 0;
  /// The panel: a tinted grid with axes, and a usage bar for each GPU.
  virtual int draw_gpu_data_v1(Renderer*, int x, int y, int width, int height, bool show_bars) = 0;
  // The panel with each GPU's temperature and usage: in the window system's font (v2), a BMFont (v3), through the
  // FreeType plug-in (v4) or in a TrueType font (v5, which places the text itself). Without a font there is no text.
  virtual int draw_gpu_data_v2(Renderer*, int x, int y, int width, int height, RenderWindow*, Font*) = 0;
  virtual int draw_gpu_data_v3(Renderer*, int x, int y, int width, int height, Font*, GpuProgram*, Camera*, float scale,
                               int text_x, int text_y, int line_step) = 0;
  virtual int draw_gpu_data_v4(Renderer*, int x, int y, int width, int height, FreeTypeGLPluginInterface*, Font*,
                               GpuProgram*, Camera*, float scale, int text_x, int text_y, int line_step) = 0;
  virtual int draw_gpu_data_v5(Renderer*, int x, int y, int width, int height, Font*, GpuProgram*, Camera*, float scale,
                               int text_x, int text_y, int line_step, bool show_usage) = 0;
  virtual void draw_set_bkg_quad_color(float r, float g, float b, float a) = 0;
  virtual void draw_set_bkg_quad_vertex_color(size_t vertex, float r, float g, float b, float a) = 0;
  /// These two answer 0 whatever they did.
  virtual int set_gpu_data_color(size_t gpu, float r, float g, float b, float a) = 0;
  virtual int set_cpu_data_color(size_t curve, float r, float g, float b, float a) = 0;

  // --- The GPUs, in the order of their PCI buses

  virtual size_t get_num_gpus() = 0;
  /// Null past the end.
  virtual GPU* get_gpu(size_t gpu) = 0;
  /// A revision of 0 stands for any. Null for an unknown device.
  virtual const char* get_gpu_name_from_device_id(uint64_t vendor_id, uint64_t device_id, uint64_t revision_id) = 0;
  virtual int reset_gpus_sensors() = 0;

  virtual int gpu_power_set_power_target(size_t /*gpu*/, float /*percent*/) { return 0; }
  virtual int geforce_logo_is_illumination_supported(size_t /*gpu*/) { return 0; }
  virtual int geforce_logo_set_illumination(size_t /*gpu*/, float) { return 0; }
  virtual int geforce_logo_get_illumination(size_t /*gpu*/, float*) { return 0; }
  virtual int driver_settings_get_vsync_status(int*) { return 0; }
  virtual int driver_settings_set_vsync_status(int) { return 0; }

  // --- The machine, as `initialize` found it

  virtual const char* get_cpu_name() = 0;
  virtual uint64_t get_cpu_speed_mhz() = 0;
  virtual uint64_t get_cpu_mem_kb() { return 0; }
  virtual uint64_t get_physical_cpu_mem_mb() { return 0; }
  virtual uint64_t get_available_cpu_mem_kb() { return 0; }
  virtual uint32_t get_cpu_logical_cores() { return 0; }
  virtual uint32_t get_cpu_physical_cores() { return 0; }
  virtual const char* get_os_name() = 0;

  // --- An OpenGL context, as `opengl_init` found it

  virtual const char* opengl_get_vendor() = 0;
  virtual const char* opengl_get_renderer() = 0;
  virtual const char* opengl_get_version() = 0;
  virtual int opengl_get_version_major() = 0;
  virtual int opengl_get_version_minor() = 0;
  virtual size_t opengl_get_num_extensions() = 0;
  /// Null past the end.
  virtual const char* opengl_get_extension(size_t index) = 0;
  /// The extensions are read only with a window. 0 when both are null.
  virtual int opengl_init(Renderer* renderer, RenderWindow* window) = 0;
  /// A limit such as "GL_MAX_SAMPLES". Only those of compute work groups have a `y` and a `z`. Unknown names read 0.
  virtual int opengl_get_capability_4i(const char* name, int* x, int* y, int* z, int* w) = 0;

  // --- Another monitoring program's shared memory. `source` is its four-character signature.

  virtual int rt_init(uint64_t /*source*/) { return 0; }
  virtual int rt_cleanup() { return 0; }
  virtual int rt_connect(uint64_t /*source*/) { return 0; }
  virtual int rt_disconnect() { return 0; }
  virtual int rt_read_gpu_data(size_t /*gpu*/) { return 0; }
  virtual int rt_init_gpus_list() { return 0; }
  virtual int rt_get_num_gpus(size_t*) { return 0; }
  virtual int rt_get_gpu_name(size_t /*gpu*/, char*) { return 0; }
  virtual int rt_get_gpu_core_temperature(size_t /*gpu*/, float*) { return 0; }
  virtual int rt_get_gpu_mem_temperature(size_t /*gpu*/, float*) { return 0; }
  virtual int rt_get_gpu_vrm_temperature(size_t /*gpu*/, float*) { return 0; }
  virtual int rt_get_gpu_core_usage(size_t /*gpu*/, float*) { return 0; }
  virtual int rt_get_gpu_mem_usage(size_t /*gpu*/, float*) { return 0; }
  virtual int rt_get_gpu_core_clock(size_t /*gpu*/, float*) { return 0; }
  virtual int rt_get_gpu_mem_clock(size_t /*gpu*/, float*) { return 0; }
  virtual int rt_get_gpu_power(size_t /*gpu*/, float*) { return 0; }
  virtual int rt_get_gpu_abs_power(size_t /*gpu*/, float*) { return 0; }
  virtual int rt_get_gpu_rel_power(size_t /*gpu*/, float*) { return 0; }
  virtual int rt_get_policy_limit_power(size_t /*gpu*/, int*) { return 0; }
  virtual int rt_get_policy_limit_temperature(size_t /*gpu*/, int*) { return 0; }
  virtual int rt_get_policy_limit_voltage(size_t /*gpu*/, int*) { return 0; }
  virtual int rt_get_policy_limit_overvoltage(size_t /*gpu*/, int*) { return 0; }
  virtual int rt_get_all_policy_limits(size_t /*gpu*/, int*, int*, int*, int*) { return 0; }
  virtual int rt_get_cpu_temperature_and_usage(size_t /*cpu*/, float* /*temperature*/, float* /*usage*/) { return 0; }

  // --- The GPUs that NVIDIA's management library serves, in its own order. They are in the list above too.

  virtual size_t nvml_get_num_gpus() = 0;
  virtual GPU* nvml_get_gpu(size_t gpu) = 0;
  virtual int nvml_update_dynamic_data() = 0;
  // Each refreshes a part of one record; 0 when there is no such GPU or the library lacks the query.
  virtual int nvml_update_power_usage(size_t gpu) = 0;
  virtual int nvml_update_process_utilization(size_t gpu) = 0;
  virtual int nvml_get_pcie_throughput(size_t gpu) = 0;
};

}  // namespace tvc
