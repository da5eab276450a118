#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/vec.h"
#include "core/runtime/bytes.h"
#include "sdk/runtime/benchmark_data.h"
#include "sdk/runtime/demo_params.h"
#include "sdk/runtime/gpu_stats.h"
#include "sdk/runtime/gpuz_readings.h"
#include "sdk/runtime/min_max_value.h"

namespace tvc {
class GpuMonitor;
class Plugin;
class Renderer;
}  // namespace tvc

namespace tve {
class AppEngine;
}

class QZ_DemoRun;
struct QZ_DemoInfo;
struct QZ_PluginData;
class QZ_Window3D;

enum class QZ_ReportLevel { kQuick = 1, kFull = 2, kSelectedLines = 3 };

/// The SDK's state. Most fields are set by the parameter of their name (see parameters.cpp).
///
/// The main thread writes the plain fields before the threads that read them start, or after they have ended.
/// What changes while several threads run is atomic.
struct QZ_GlobalData {
  /// A `report_gpu_index` that stands for every GPU.
  static constexpr std::uint64_t kAllGpus = 1000;

  QZ_GlobalData();
  ~QZ_GlobalData();

  /// Arms a full-screen benchmark of this size and of `benchmark_duration_ms`.
  void init_benchmark_preset(int width, int height);

  // --- The application
  int app_code = 0;
  std::string app_codename;
  std::string app_vendor;
  std::string app_subvendor;
  std::string app_name;
  std::string app_subname;
  int app_bitness = 64;
  int app_version_major = 0;
  int app_version_minor = 0;
  int app_version_patch = 0;
  int app_version_build = 0;
  int app_version_num = 0;  ///< One byte for each number.
  std::string app_version_str;
  std::string app_version_build_str;  ///< The version and the build date.
  std::string app_build_date;
  std::string app_copyright;
  std::string app_url;
  std::string app_url_short;
  std::string app_to_demo_options;
  std::string command_line;
  bool app_running_from_console = true;
  bool app_quit_requested = false;

  // --- Its look
  bool app_name_display_in_osi = true;
  std::string app_logo_img;
  int app_logo_width = 256;
  int app_logo_height = 256;
  int app_logo_pos_offset_x = 0;
  int app_logo_pos_offset_y = 0;
  std::string app_color_theme = "default";
  std::string app_theme_font1 = "default";
  float app_theme_font1_size = 30;
  bool enable_dpi_awareness = true;
  bool enable_dpi_scaling = true;
  float dpi_scaling = 1;

  // --- Folders, logs and the platform
  bool app_shipment_mode = false;  ///< The application directory is the program's, whatever `app_dir_dev_mode` says.
  std::string app_dir_dev_mode;    ///< Empty for the program's directory.
  std::string app_dir;             ///< Ends with a slash; see qz_get_app_dir().
  std::string app_log_file_name = "_log";
  std::string app_logfile_suffix;
  std::string app_log_file_extension = ".txt";
  std::string app_scripting_log_file_name;
  std::string log_file_path;
  int log_level = 3;
  int log_header_type = 1;
  bool enable_logfile = true;
  bool enable_traces = true;  ///< Anything is printed on the console.
  bool score_logfile_enabled = true;
  /// A score file or sensor log that was asked for could not be written, which fails the run.
  std::atomic<bool> file_unwritten = false;
  bool traces_send_to_console_output = false;
  std::string hw_platform_type;
  std::string platform_name;
  std::string x11_display_name;
  std::string linux_display_server_name;
  bool linux_display_server_x11 = false;
  bool linux_display_server_wayland = false;

  // --- Plug-ins
  bool enable_plugin_vulkan2 = true;
  bool enable_plugin_physx4 = true;
  bool enable_plugin_opencl = true;
  bool enable_plugin_cuda = true;
  bool enable_plugin_gpumon = true;
  bool enable_plugin_imagemagick = true;
  bool plugins_disable_all = false;
  std::vector<std::string> plugins_to_load;  ///< Loaded in spite of `plugins_disable_all`.
  std::vector<QZ_PluginData> plugins;
  // Null while not loaded.
  tvc::Renderer* vulkan_plugin = nullptr;
  tvc::Plugin* physx_plugin = nullptr;
  tvc::Plugin* opencl_plugin = nullptr;
  tvc::Plugin* cuda_plugin = nullptr;
  tvc::GpuMonitor* gpumon_plugin = nullptr;

  // --- The reports printed at start-up
  bool app_print_version = false;
  bool print_demolist = false;
  std::uint64_t report_gpu_index = kAllGpus;
  bool vulkan_print_report = false;
  QZ_ReportLevel vulkan_report_level = QZ_ReportLevel::kQuick;
  std::string vulkan_extension_name;
  bool opengl_print_report = false;
  QZ_ReportLevel opengl_report_level = QZ_ReportLevel::kQuick;
  bool opengl_print_gl_vendor = false;
  bool opengl_print_gl_renderer = false;
  bool opengl_print_gl_version = false;
  bool opengl_print_nvarchinfo = false;
  bool physx_print_report = false;
  bool opencl_print_report = false;
  bool cuda_print_report = false;

  // --- The demo to run, its window and its context. A version or frame count of -1 keeps the demo's own.
  std::string demo_code;
  std::string demo_filename;
  int demo_width = 1280;
  int demo_height = 720;
  bool demo_fullscreen = false;
  bool demo_has_title_bar = true;
  bool resize_3d_window_enabled = true;
  int demo_msaa_samples = 1;
  std::string msaa_text;
  bool demo_msaa_change_allowed = true;
  std::atomic<int> gpu_index = 0;
  bool vsync = false;
  bool vsync_set = false;
  bool opengl_core_profile = false;
  bool opengl_core_profile_set = false;
  int demo_opengl_version_major = -1;
  int demo_opengl_version_minor = -1;
  int demo_vulkan_max_concurrent_frames = -1;
  bool vulkan_enable_validation_layer = false;
  bool offscreen = false;

  // --- What the demos draw
  QZ_DemoParams demo_params;
  std::atomic<bool> render_osi = true;         ///< Toggled by the I key.
  std::atomic<bool> animation_enabled = true;  ///< Toggled by the P key.
  bool enable_demo_options = true;
  bool hud_render_furry_object = true;
  bool glmemory_print_info = false;
  bool shader_fp64 = false;
  std::string webcam_resolution = "p720";
  int webcam_index = 1;
  int osi_quad_width = 500;
  int julia_max_iterations = 120;
  std::uint64_t fractal_flame_points = 4194304;

  // --- How a run ends; 0 for no limit
  double max_time = 0;  ///< Seconds, with their fraction.
  std::uint64_t max_frames = 0;
  std::int64_t duration_ms = 0;            ///< Of a benchmark's timed period.
  std::int64_t benchmark_duration_ms = 0;  ///< The same for presets, and when the above is 0.
  QZ_BenchmarkData benchmark;
  bool demo_print_render_speed = false;
  std::uint64_t frame_sleep_ms = 0;

  // --- Written by the render loop
  std::atomic<bool> demo_ready = false;
  std::atomic<bool> timed_period_started = false;
  std::atomic<std::uint64_t> run_frame_count = 0;  ///< Since the demo became ready.
  std::atomic<double> run_time_s = 0;              ///< Since the loop started.
  std::atomic<double> frame_time_s = 0;
  std::atomic<double> run_average_fps = 0;

  // --- GPU monitoring
  bool gpumon_enabled = true;
  bool gpumon_console_mode = false;  ///< The process monitors without a demo.
  /// Set by qz::init() in console monitoring mode, where a demo's run also ends the application.
  bool console_handler_installed = false;
  bool gpumon_print_info = false;
  bool gpumon_print_monitoring_info = false;
  bool gpumon_log_data = false;
  int gpumon_log_gpu_index = -1;  ///< Negative for every GPU.
  std::string gpu_data_log_filename;
  std::string gpu_data_export_folder = "exports/";
  bool gpuz_print_info = false;
  bool gpuz_log_data = false;
  std::atomic<int> hw_monitor_interval = 1000;  ///< Milliseconds.
  int hw_monitor_interval_gui = 1000;           ///< Milliseconds.
  float hw_monitor_history = 600;
  // Of the GPU `gpu_index`, while the run is not done.
  QZ_MinMaxValue gpu_temperature;
  QZ_MinMaxValue gpu_usage;
  QZ_MinMaxValue gpu_core_clock;
  // Found when the monitoring thread starts.
  int gpumon_num_active_gpus = 0;  ///< Those with live sensors.
  bool gpu_usage_available[16] = {};
  bool gpu_long_name = false;     ///< Some GPU's name needs a small font.
  QZ_BenchmarkGPUData gpu_stats;  ///< Taken again by the render thread at the end of a run.
  QZ_GpuzReadings gpuz;

  // --- The variable graphics load. Durations are in seconds; -1 for no steady phase.
  bool vgl_enabled = false;
  bool hud_vgl_enabled = false;
  bool vgl_initialised = false;
  bool vgl_usage_available = false;
  int vgl_saved_monitor_interval = 0;  ///< Milliseconds to go back to; 0 while the load is off.
  int vgl_gpu_index = 0;
  int vgl_load_mode = 1;  ///< A VglLoadMode.
  float vgl_load_factor_up = 1;
  float vgl_load_factor_down = 0;
  float vgl_load_mode_linear_ramp_up_duration = 30;
  float vgl_load_mode_linear_ramp_down_duration = 0;
  float vgl_load_mode_linear_steady_up_duration = -1;
  float vgl_load_mode_linear_steady_down_duration = 30;
  float vgl_max_playload_counter = 10000;
  float vgl_playload_counter = 0;

  // --- The artifact scanner
  bool artifact_scanner = false;
  float artifact_scanner_interval = 0.1f;  ///< Seconds.
  tvc::vec4 artifact_scanner_radar_color{0.15f, 0.35f, 0.25f, 1};

  // --- Score submission
  bool submit_score_enabled = true;
  std::string app_scores_server_name;
  std::string app_scores_url;
  std::string app_scores_submit_url;
  std::string app_submit_score_user_agent;
  std::string app_submit_score_app_name;
  std::string app_submit_score_screen_name;
  std::string app_submit_score_password;
  bool app_submit_score_password_enabled = false;
  bool app_submit_score_user_comment_enabled = false;

  // --- Accepted for other platforms; nothing here reads them
  bool allow_sleep_mode = false;
  bool allow_screen_saver = false;
  bool allow_monitor_power = false;
  int demo_thread_affinity_mask = 0;
  int demo_thread_core = -1;

  // --- What the main thread owns
  std::vector<std::unique_ptr<QZ_DemoInfo>> demo_registry;
  std::vector<std::unique_ptr<QZ_Window3D>> windows;
  std::vector<std::unique_ptr<QZ_DemoRun>> demos;
  bool tve_core3d_started = false;
  tvc::Bytes main_zip_buffer;  ///< The deciphered container of a scripted demo, which the engine borrows.
  int assets_zip_id = 0;       ///< 0 while the assets archive is not open.
  std::string shmem_name = "qz5a";
};

extern QZ_GlobalData QZ;

/// The engine, from qz::init() to qz::terminate(); otherwise null.
extern tve::AppEngine* TVE;
