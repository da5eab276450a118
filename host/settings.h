#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace host {

/// How one version of Python is set up.
struct PythonSettings {
  bool load = true;
  std::string home;
  std::string home_rel;  ///< has no effect
  std::string path;
};

/// Settings that switches and init0.xml accept, for the sake of existing command lines and files, but that have no
/// effect on this platform.
struct StoredSettings {
  std::string app_icon_filename;
  std::string demo_dylib_name;
  std::string demo_dylib_filename;
  std::string error_scene;
  bool allow_screen_saver = false;
  bool check_opengl_support = true;
  bool demofile_abs_path = false;
  bool disable_quit_button = false;
  bool dpi_awareness = true;
  bool gui = true;
  bool high_performance_gpu = true;
  bool joystick = true;
  bool load_fbx = true;
  bool load_opencl = true;
  bool load_physx3 = true;
  bool log_temperature = false;
  bool menu_bar = true;
  bool osx_hdpi = false;
  bool print_num_frames_console = false;
  bool single_instance = false;
  bool start_tcpip_server = false;
  bool threaded_rendering = true;  ///< the scene's first window decides
  bool update_gpu_data = false;
  int boxes_transparency = 255;
  std::uint64_t polling_interval_micro_sec = 1000000;
};

/// What the user has asked for: the defaults, overridden by conf.xml, then init0.xml, then the command line.
struct HostSettings : StoredSettings {
  /// A number that leaves the choice to the scene.
  static constexpr int kNotGiven = -1;
  static constexpr int kFirstPython3 = 7;
  static constexpr int kLastPython3 = 14;

  PythonSettings& python3(int minor) { return python3_versions[minor - kFirstPython3]; }
  /// Whether nobody may be there to close a message box.
  bool is_unattended() const { return benchmark || benchmark_max_frames > 0; }

  bool help_requested = false;
  std::string demofile;
  std::string default_scene;                ///< the demo when none is given
  bool scripting_error_level_high = false;  ///< a script error after the first frame brings the error screen too
  bool check_version = true;
  std::int64_t lts = 0;  ///< a time stamp in seconds since the epoch, kept in conf.xml

  // The log
  bool traces_enabled = true;
  int trace_level = 3;
  int traces_header_type = 2;
  bool console_output = false;
  bool append_date_to_log_file = false;
  bool log_file_in_temp_folder = false;
  bool clear_tracefile_at_demo_loading = true;
  bool log_framerate = false;
  bool glinfo = false;
  std::string logfile_suffix;

  // Windows
  std::string x_display_name;
  int width = 640;  ///< what "/width" means without a number
  int height = 480;
  int width_override = kNotGiven;
  int height_override = kNotGiven;
  bool window_offsets_enabled = false;
  int window_offset_x = kNotGiven;
  int window_offset_y = kNotGiven;
  bool fullscreen_forced = false;  ///< `fullscreen` overrides the scene
  bool fullscreen = false;
  float dpi_scale = kNotGiven;
  std::string msaa;

  // Renderers
  int opengl_check_major = kNotGiven;  ///< the version below which the program refuses to run
  int opengl_check_minor = kNotGiven;
  int gl_version_major = kNotGiven;
  int gl_version_minor = kNotGiven;
  int gl_core_profile = kNotGiven;
  int gl_debug_profile = kNotGiven;
  int gl_forward_compatible = kNotGiven;
  int gl_context_no_error = kNotGiven;
  int gl_context_robustness = kNotGiven;
  int gl_context_release_none = kNotGiven;
  int gl_color_bits = kNotGiven;
  int gl_depth_bits = kNotGiven;
  int sw_renderer = kNotGiven;
  int gpu_index = kNotGiven;
  unsigned vbo_usage = 0;  ///< a tvc::BUFFER_OBJECT_USAGE to force, or 0
  unsigned ibo_usage = 0;
  float tess_level_outer = kNotGiven;
  float tess_level_inner = kNotGiven;
  std::string renderer_options;
  std::string vulkan_instance_layers;
  std::string vulkan_instance_extensions;
  std::string vulkan_device_layers;
  std::string vulkan_device_extensions;

  // Benchmarks
  bool benchmark = false;
  int benchmark_duration_ms = 0;  ///< the limits count when above 0
  std::int64_t benchmark_max_frames = 0;
  bool benchmark_log_score = false;
  bool benchmark_display_score_box = false;
  bool screenshot_at_demo_end = false;
  std::string benchmark_screenshots_folder;

  PythonSettings python2;
  std::array<PythonSettings, kLastPython3 - kFirstPython3 + 1> python3_versions;
};

}  // namespace host
