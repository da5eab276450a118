#include "sdk/runtime/parameters.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "core/runtime/text.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/gpu_monitoring.h"
#include "sdk/runtime/msaa.h"
#include "sdk/runtime/registry.h"
#include "sdk/runtime/startup.h"

namespace {

using std::string_view;
using tvc::utils::view;

/// A key whose value is stored as it is.
template <typename T>
struct Field {
  string_view key;
  T* target;
};

/// A key that does more. `apply` gives the setter's result.
template <typename T>
struct Action {
  string_view key;
  int (*apply)(T value);
};

/// A boolean key that acts on true and ignores false.
struct Trigger {
  string_view key;
  void (*fire)();
};

template <typename Row, size_t N>
const Row* find_row(const Row (&table)[N], const char* key) {
  const Row* row = std::ranges::find(table, view(key), &Row::key);
  return row == std::end(table) ? nullptr : row;
}

template <typename T, typename... Targets>
int store(const T& value, Targets&... targets) {
  ((targets = value), ...);
  return 1;
}

template <typename Fields, typename Actions, typename T>
int set(const Fields& fields, const Actions& actions, const char* key, T value) {
  if (const auto* field = find_row(fields, key)) return store(value, *field->target);
  const auto* action = find_row(actions, key);
  return action ? action->apply(value) : 0;
}

// --- Booleans

// These three apply their value, and yet callers know them to answer 0.
int enable_logfile(bool on) {
  QZ.enable_logfile = on;
  return 0;
}

int enable_traces(bool on) {
  QZ.enable_traces = QZ.score_logfile_enabled = on;
  return enable_logfile(on);
}

int set_stealth_mode(bool on) {
  if (on) {
    store(false, QZ.traces_send_to_console_output, QZ.gpumon_print_monitoring_info, QZ.gpumon_log_data,
          QZ.gpumon_print_info, QZ.glmemory_print_info, QZ.gpuz_print_info, QZ.gpuz_log_data, QZ.vulkan_print_report,
          QZ.opengl_print_report, QZ.physx_print_report, QZ.opencl_print_report, QZ.cuda_print_report);
  }
  return enable_traces(!on);
}

int set_monitoring_switch(bool& target, bool on) {
  target = on;
  if (QZ.gpumon_enabled && QZ.gpumon_print_monitoring_info) QZ.gpumon_console_mode = true;
  return 1;
}

int override_default(bool& target, bool& overridden, bool on) {
  overridden = true;
  return store(on, target);
}

void ask_for_vulkan_report(QZ_ReportLevel level) {
  QZ.vulkan_print_report = true;
  QZ.vulkan_report_level = level;
}

void ask_for_opengl_report(QZ_ReportLevel level) {
  QZ.opengl_print_report = true;
  QZ.opengl_report_level = level;
}

void select_opengl_line(bool& line) {
  line = true;
  ask_for_opengl_report(QZ_ReportLevel::kSelectedLines);
}

void arm_combined_run() {
  QZ.benchmark.enabled = true;
  QZ.benchmark.combined_mode = 1;
  QZ.duration_ms = QZ.benchmark_duration_ms;
  QZ.demo_width = 1920;
  QZ.demo_height = 1080;
  QZ.demo_fullscreen = false;
  QZ.render_osi = true;
  QZ.demo_code.clear();
  QZ.demo_filename.clear();
}

constexpr Field<bool> kBoolFields[] = {
    {"app_running_from_console", &QZ.app_running_from_console},
    {"app_shipment_mode", &QZ.app_shipment_mode},
    {"app_print_version", &QZ.app_print_version},
    {"app_name_display_in_osi", &QZ.app_name_display_in_osi},
    {"demo_fullscreen", &QZ.demo_fullscreen},
    {"demo_has_title_bar", &QZ.demo_has_title_bar},
    {"demo_print_render_speed", &QZ.demo_print_render_speed},
    {"demo_msaa_change_allowed", &QZ.demo_msaa_change_allowed},
    {"enable_dpi_awareness", &QZ.enable_dpi_awareness},
    {"enable_dpi_scaling", &QZ.enable_dpi_scaling},
    {"submit_score_enabled", &QZ.submit_score_enabled},
    {"app_submit_score_password_enabled", &QZ.app_submit_score_password_enabled},
    {"app_submit_score_user_comment_enabled", &QZ.app_submit_score_user_comment_enabled},
    {"traces_send_to_console_output", &QZ.traces_send_to_console_output},
    {"gpumon_log_data", &QZ.gpumon_log_data},
    {"gpumon_print_info", &QZ.gpumon_print_info},
    {"glmemory_print_info", &QZ.glmemory_print_info},
    {"gpuz_print_info", &QZ.gpuz_print_info},
    {"gpuz_log_data", &QZ.gpuz_log_data},
    {"plugins_disable_all", &QZ.plugins_disable_all},
    {"enable_plugin_vulkan2", &QZ.enable_plugin_vulkan2},
    {"enable_plugin_physx4", &QZ.enable_plugin_physx4},
    {"enable_plugin_opencl", &QZ.enable_plugin_opencl},
    {"enable_plugin_cuda", &QZ.enable_plugin_cuda},
    {"enable_plugin_gpumon", &QZ.enable_plugin_gpumon},
    {"enable_plugin_imagemagick", &QZ.enable_plugin_imagemagick},
    {"resize_3d_window_enabled", &QZ.resize_3d_window_enabled},
    {"enable_demo_options", &QZ.enable_demo_options},
    {"shader_fp64", &QZ.shader_fp64},
    {"artifact_scanner", &QZ.artifact_scanner},
    {"offscreen", &QZ.offscreen},
    {"vulkan_enable_validation_layer", &QZ.vulkan_enable_validation_layer},
    {"allow_screen_saver", &QZ.allow_screen_saver},
    {"allow_monitor_power", &QZ.allow_monitor_power},
    {"allow_sleep_mode", &QZ.allow_sleep_mode},
    {"linux_display_server_x11", &QZ.linux_display_server_x11},
    {"linux_display_server_wayland", &QZ.linux_display_server_wayland},
    {"pyrotex_cull_backfaces", &QZ.demo_params.pyrotex_cull_backfaces},
    {"cull_backfaces", &QZ.demo_params.cull_backfaces},
    {"pyrotex_zoom_out", &QZ.demo_params.pyrotex_zoom_out},
    {"pyrotex_n2o", &QZ.demo_params.pyrotex_n2o},
    {"pyrotex_compressed_textures", &QZ.demo_params.pyrotex_compressed_textures},
    {"pyrotex_vram_test", &QZ.demo_params.pyrotex_vram_test},
    {"pyrotex_render_bkg", &QZ.demo_params.pyrotex_render_bkg},
    {"benchmark_enabled", &QZ.benchmark.enabled},
    {"benchmark_submit_score", &QZ.benchmark.submit_score},
    {"benchmark_display_score", &QZ.benchmark.display_score},
};

constexpr Action<bool> kBoolActions[] = {
    {"stealth_mode", set_stealth_mode},
    {"enable_traces", enable_traces},
    {"enable_logfile", enable_logfile},
    {"render_osi", [](bool on) { return store(on, QZ.render_osi); }},
    {"gpumon_enabled", [](bool on) { return set_monitoring_switch(QZ.gpumon_enabled, on); }},
    {"gpumon_print_monitoring_info",
     [](bool on) { return set_monitoring_switch(QZ.gpumon_print_monitoring_info, on); }},
    {"vsync", [](bool on) { return override_default(QZ.vsync, QZ.vsync_set, on); }},
    {"opengl_core_profile",
     [](bool on) { return override_default(QZ.opengl_core_profile, QZ.opengl_core_profile_set, on); }},
    {"pyrotex_render_furry_object",
     [](bool on) { return store(on, QZ.demo_params.pyrotex_render_furry_object, QZ.hud_render_furry_object); }},
    {"vgl_enabled", [](bool on) { return store(on, QZ.vgl_enabled, QZ.hud_vgl_enabled); }},
    {"benchmark_warmup_done", [](bool) { return 1; }},  // Accepted, without effect.
};

constexpr Trigger kTriggers[] = {
    {"benchmark_combined_gl_p1080", arm_combined_run},
    {"vulkan_print_quick_report", [] { ask_for_vulkan_report(QZ_ReportLevel::kQuick); }},
    {"vulkan_print_full_report", [] { ask_for_vulkan_report(QZ_ReportLevel::kFull); }},
    {"opengl_print_quick_report", [] { ask_for_opengl_report(QZ_ReportLevel::kQuick); }},
    {"opengl_print_full_report", [] { ask_for_opengl_report(QZ_ReportLevel::kFull); }},
    {"enable_plugin_tvc_vulkan", [] { QZ.plugins_to_load.push_back("plugin_tvc_vulkan"); }},
    {"enable_plugin_tvc_imagemagick", [] { QZ.plugins_to_load.push_back("plugin_tvc_imagemagick"); }},
    {"enable_plugin_tvc_gpumon", [] { QZ.plugins_to_load.push_back("plugin_tvc_gpumon"); }},
    {"enable_plugin_tvc_assimp", [] { QZ.plugins_to_load.push_back("plugin_tvc_assimp"); }},
    {"enable_plugin_tvc_physx4", [] { QZ.plugins_to_load.push_back("plugin_tvc_physx4"); }},
    {"enable_plugin_tvc_opencl", [] { QZ.plugins_to_load.push_back("plugin_tvc_opencl"); }},
    {"enable_plugin_tvc_cuda", [] { QZ.plugins_to_load.push_back("plugin_tvc_cuda"); }},
    {"opengl_print_gl_vendor", [] { select_opengl_line(QZ.opengl_print_gl_vendor); }},
    {"opengl_print_gl_renderer", [] { select_opengl_line(QZ.opengl_print_gl_renderer); }},
    {"opengl_print_gl_version", [] { select_opengl_line(QZ.opengl_print_gl_version); }},
    {"opengl_print_nvarchinfo", [] { select_opengl_line(QZ.opengl_print_nvarchinfo); }},
    {"physx_print_report", [] { QZ.physx_print_report = true; }},
    {"opencl_print_report", [] { QZ.opencl_print_report = true; }},
    {"cuda_print_report", [] { QZ.cuda_print_report = true; }},
    {"print_demolist", [] { QZ.print_demolist = true; }},
};

// --- Integers

int set_msaa_samples(int samples) {
  if (!QZ.demo_msaa_change_allowed) return 0;
  if (const char* text = qz_msaa_text(samples)) QZ.msaa_text = text;
  return store(samples, QZ.demo_msaa_samples);
}

int set_polling_interval(int milliseconds) {
  gpumon_set_polling_interval(milliseconds);
  return 1;
}

int customize_path_tracing(int& setting, int value) {
  QZ.demo_params.path_tracing_preset = "custom";
  return store(value, setting);
}

constexpr Field<int> kIntFields[] = {
    {"app_version_num", &QZ.app_version_num},
    {"app_code", &QZ.app_code},
    {"app_logo_width", &QZ.app_logo_width},
    {"app_logo_height", &QZ.app_logo_height},
    {"app_logo_pos_offset_x", &QZ.app_logo_pos_offset_x},
    {"app_logo_pos_offset_y", &QZ.app_logo_pos_offset_y},
    {"demo_width", &QZ.demo_width},
    {"demo_height", &QZ.demo_height},
    {"demo_opengl_version_major", &QZ.demo_opengl_version_major},
    {"demo_opengl_version_minor", &QZ.demo_opengl_version_minor},
    {"demo_vulkan_max_concurrent_frames", &QZ.demo_vulkan_max_concurrent_frames},
    {"hw_monitor_interval_gui", &QZ.hw_monitor_interval_gui},
    {"demo_thread_affinity_mask", &QZ.demo_thread_affinity_mask},
    {"demo_thread_core", &QZ.demo_thread_core},
    {"webcam_index", &QZ.webcam_index},
    {"gpumon_log_gpu_index", &QZ.gpumon_log_gpu_index},
    {"vgl_load_mode", &QZ.vgl_load_mode},
    {"pyrotex_bkg_id", &QZ.demo_params.pyrotex_bkg_id},
    {"pyrotex_noise_density", &QZ.demo_params.pyrotex_noise_density},
    {"pyrotex_num_render_passes", &QZ.demo_params.pyrotex_num_render_passes},
    {"pyrotex_vram_test_size_gb", &QZ.demo_params.pyrotex_vram_test_size_gb},
    {"pyrotex_vertex_workload", &QZ.demo_params.pyrotex_vertex_workload},
    {"pyrotex_noise_texture_workload", &QZ.demo_params.pyrotex_noise_texture_workload},
    {"pyrotex_background_type", &QZ.demo_params.pyrotex_background_type},
    {"tessellation_level", &QZ.demo_params.tessellation_level},
    {"quelvix_num_particles", &QZ.demo_params.quelvix_num_particles},
};

constexpr Action<int> kIntActions[] = {
    {"duration_ms", [](int value) { return store(value, QZ.duration_ms); }},
    {"max_time", [](int value) { return value >= 0 ? store(double(value), QZ.max_time) : 0; }},
    {"max_frames", [](int value) { return store(value, QZ.max_frames); }},
    {"pyrotex_num_noise_textures", [](int value) { return store(value, QZ.demo_params.pyrotex_num_noise_textures); }},
    {"pyrotex_noise_texsize", [](int value) { return store(value, QZ.demo_params.pyrotex_noise_texsize); }},
    {"lumora_num_instances", [](int value) { return store(value, QZ.demo_params.lumora_num_instances); }},
    {"benchmark_duration_ms", [](int value) { return value > 0 ? store(value, QZ.benchmark_duration_ms) : 0; }},
    {"demo_msaa_samples", set_msaa_samples},
    {"gpu_index", [](int value) { return store(value, QZ.gpu_index, QZ.report_gpu_index); }},
    {"hw_monitor_interval", set_polling_interval},
    {"artifact_scanner_interval_ms", [](int value) { return store(value * 0.001f, QZ.artifact_scanner_interval); }},
    {"path_tracing_samples",
     [](int value) { return customize_path_tracing(QZ.demo_params.path_tracing_samples, value); }},
    {"path_tracing_bounces",
     [](int value) { return customize_path_tracing(QZ.demo_params.path_tracing_bounces, value); }},
};

// --- Floats

int store_factor(float value, float& target) { return store(std::clamp(value, 0.0f, 1.0f), target); }
int store_ramp(float seconds, float& target) { return store(std::max(seconds, 0.0f), target); }
int store_steady_phase(float seconds, float& target) { return store(seconds < 0 ? -1.0f : seconds, target); }

constexpr Field<float> kFloatFields[] = {
    {"app_theme_font1_size", &QZ.app_theme_font1_size},
    {"hw_monitor_history", &QZ.hw_monitor_history},
    {"artifact_scanner_interval", &QZ.artifact_scanner_interval},
    {"dpi_scaling", &QZ.dpi_scaling},
    {"pyrotex_fur_length", &QZ.demo_params.pyrotex_fur_length},
    {"pyrotex_krv_fur_length", &QZ.demo_params.pyrotex_krv_fur_length},
    {"pyrotex_knot_fur_length", &QZ.demo_params.pyrotex_knot_fur_length},
};

/// The shortest decimal that the float stands for, so that 0.3 is kept as 0.3 and not as 0.300000011920929.
double as_decimal(float value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double decimal = value;
  std::from_chars(text, end, decimal);
  return decimal;
}

constexpr Action<float> kFloatActions[] = {
    {"max_time", [](float value) { return value >= 0 ? store(as_decimal(value), QZ.max_time) : 0; }},
    {"vgl_load_factor_up", [](float value) { return store_factor(value, QZ.vgl_load_factor_up); }},
    {"vgl_load_factor_down", [](float value) { return store_factor(value, QZ.vgl_load_factor_down); }},
    {"vgl_load_mode_linear_ramp_up_duration",
     [](float value) { return store_ramp(value, QZ.vgl_load_mode_linear_ramp_up_duration); }},
    {"vgl_load_mode_linear_ramp_down_duration",
     [](float value) { return store_ramp(value, QZ.vgl_load_mode_linear_ramp_down_duration); }},
    {"vgl_load_mode_linear_steady_up_duration",
     [](float value) { return store_steady_phase(value, QZ.vgl_load_mode_linear_steady_up_duration); }},
    {"vgl_load_mode_linear_steady_down_duration",
     [](float value) { return store_steady_phase(value, QZ.vgl_load_mode_linear_steady_down_duration); }},
    {"vgl_max_playload_counter",
     [](float value) { return store(std::max(value, 0.0f), QZ.vgl_max_playload_counter, QZ.vgl_playload_counter); }},
};

constexpr Field<tvc::vec4> kVec4Fields[] = {
    {"artifact_scanner_radar_color", &QZ.artifact_scanner_radar_color},
    {"pyrotex_mesh0_position", &QZ.demo_params.pyrotex_mesh0_position},
    {"pyrotex_mesh1_position", &QZ.demo_params.pyrotex_mesh1_position},
    {"pyrotex_mesh2_position", &QZ.demo_params.pyrotex_mesh2_position},
    {"pyrotex_mesh0_scale", &QZ.demo_params.pyrotex_mesh0_scale},
    {"pyrotex_mesh1_scale", &QZ.demo_params.pyrotex_mesh1_scale},
    {"pyrotex_mesh2_scale", &QZ.demo_params.pyrotex_mesh2_scale},
    {"pyrotex_mesh0_color", &QZ.demo_params.pyrotex_mesh0_color},
    {"pyrotex_mesh1_color", &QZ.demo_params.pyrotex_mesh1_color},
    {"pyrotex_mesh2_color", &QZ.demo_params.pyrotex_mesh2_color},
    {"pyrotex_tint_color", &QZ.demo_params.pyrotex_tint_color},
    {"pyrotex_bkg_tint_color", &QZ.demo_params.pyrotex_bkg_tint_color},
    {"camera_position", &QZ.demo_params.camera_position},
    {"camera_lookat", &QZ.demo_params.camera_lookat},
    {"clear_color", &QZ.demo_params.clear_color},
};

// --- Texts

int update_version_and_build() {
  constexpr size_t kMaxLength = 127;
  return store((QZ.app_version_str + " build " + QZ.app_build_date).substr(0, kMaxLength), QZ.app_version_build_str);
}

int set_build_date(const char* date) {
  QZ.app_build_date = date;
  return update_version_and_build();
}

int set_export_folder(const char* folder) {
  return store(std::string(folder) + (view(folder).ends_with('/') ? "" : "/"), QZ.gpu_data_export_folder);
}

int ask_for_vulkan_extension(const char* name) {
  ask_for_vulkan_report(QZ_ReportLevel::kQuick);
  return store(name, QZ.vulkan_extension_name);
}

int choose_demo_file(const char* path) {
  QZ.gpumon_console_mode = false;
  return store(path, QZ.demo_filename);
}

int choose_demo(const char* code) {
  const QZ_DemoInfo* entry = qz_demolist_get(code);
  if (!entry) return 0;
  QZ.demo_code = entry->code;
  if (!entry->benchmark_allowed) {
    QZ.duration_ms = 0;
    QZ.benchmark.enabled = QZ.benchmark.preset_mode = false;
  }
  return choose_demo_file(entry->type == qz::kScriptedDemo ? (qz_get_app_dir() + entry->filename).c_str() : "");
}

int set_path_tracing_preset(const char* name) {
  struct Preset {
    string_view word;
    int samples, bounces;
  };
  static constexpr Preset kPresets[] = {
      {"baby", 8, 4}, {"normal", 16, 4}, {"hard", 32, 8}, {"brutal", 64, 8}, {"nightmare", 128, 8}};

  for (const Preset& preset : kPresets) {
    if (!tvc::utils::contains(name, preset.word)) continue;
    QZ.demo_params.path_tracing_samples = preset.samples;
    QZ.demo_params.path_tracing_bounces = preset.bounces;
    return store(name, QZ.demo_params.path_tracing_preset);
  }
  QZ.demo_params.path_tracing_preset = "custom";
  return 0;
}

constexpr Field<std::string> kTextFields[] = {
    {"app_codename", &QZ.app_codename},
    {"app_vendor", &QZ.app_vendor},
    {"app_subvendor", &QZ.app_subvendor},
    {"app_name", &QZ.app_name},
    {"app_subname", &QZ.app_subname},
    {"app_version_build_str", &QZ.app_version_build_str},
    {"app_copyright", &QZ.app_copyright},
    {"app_url", &QZ.app_url},
    {"app_url_short", &QZ.app_url_short},
    {"app_log_file_name", &QZ.app_log_file_name},
    {"app_logfile_suffix", &QZ.app_logfile_suffix},
    {"app_log_file_extension", &QZ.app_log_file_extension},
    {"app_scripting_log_file_name", &QZ.app_scripting_log_file_name},
    {"app_logo_img", &QZ.app_logo_img},
    {"app_color_theme", &QZ.app_color_theme},
    {"app_theme_font1", &QZ.app_theme_font1},
    {"app_to_demo_options", &QZ.app_to_demo_options},
    {"app_dir_dev_mode", &QZ.app_dir_dev_mode},
    {"app_scores_server_name", &QZ.app_scores_server_name},
    {"app_scores_url", &QZ.app_scores_url},
    {"app_scores_submit_url", &QZ.app_scores_submit_url},
    {"app_submit_score_user_agent", &QZ.app_submit_score_user_agent},
    {"app_submit_score_app_name", &QZ.app_submit_score_app_name},
    {"app_submit_score_screen_name", &QZ.app_submit_score_screen_name},
    {"app_submit_score_password", &QZ.app_submit_score_password},
    {"webcam_resolution", &QZ.webcam_resolution},
    {"gpu_data_log_filename", &QZ.gpu_data_log_filename},
    {"x11_display_name", &QZ.x11_display_name},
    {"linux_display_server_name", &QZ.linux_display_server_name},
    {"pyrotex_bkg_img", &QZ.demo_params.pyrotex_bkg_img},
    {"pyrotex_bkg_img_custom", &QZ.demo_params.pyrotex_bkg_img_custom},
    {"pyrotex_fur_img", &QZ.demo_params.pyrotex_fur_img},
    {"pyrotex_fur_img1", &QZ.demo_params.pyrotex_fur_img1},
    {"pyrotex_fur_img2", &QZ.demo_params.pyrotex_fur_img2},
    {"pyrotex_krv_bkg_img", &QZ.demo_params.pyrotex_krv_bkg_img},
    {"pyrotex_krv_fur_img", &QZ.demo_params.pyrotex_krv_fur_img},
    {"pyrotex_mesh_type", &QZ.demo_params.pyrotex_mesh_type},
    {"log_file_suffix", &QZ.app_logfile_suffix},
};

constexpr Action<const char*> kTextActions[] = {
    {"app_build_date", set_build_date},
    {"gpu_data_export_folder", set_export_folder},
    {"vulkan_extension_name", ask_for_vulkan_extension},
    {"demo_filename", choose_demo_file},
    {"demo_name", choose_demo},
    {"path_tracing_preset", set_path_tracing_preset},
};

}  // namespace

int qz_app_set_param_bool(const char* key, bool value) {
  if (const Trigger* trigger = find_row(kTriggers, key)) {
    if (value) trigger->fire();
    return 1;
  }
  if (const QZ_BenchmarkPreset* preset = find_row(kBenchmarkPresets, key)) {
    if (value) QZ.init_benchmark_preset(preset->width, preset->height);
    return 1;
  }
  return set(kBoolFields, kBoolActions, key, value);
}

int qz_app_set_param_1i(const char* key, int value) { return set(kIntFields, kIntActions, key, value); }

int qz_app_set_param_4i(const char* key, int a, int b, int c, int d) {
  if (view(key) != "app_version") return 0;
  QZ.app_version_major = a;
  QZ.app_version_minor = b;
  QZ.app_version_patch = c;
  QZ.app_version_build = d;
  QZ.app_version_num = a << 24 | b << 16 | c << 8 | d;
  QZ.app_version_str = tvc::utils::format("%d.%d.%d.%d", a, b, c, d);
  return update_version_and_build();
}

int qz_app_set_param_1f(const char* key, float value) { return set(kFloatFields, kFloatActions, key, value); }

int qz_app_set_param_4f(const char* key, float x, float y, float z, float w) {
  const Field<tvc::vec4>* field = find_row(kVec4Fields, key);
  return field ? store(tvc::vec4(x, y, z, w), *field->target) : 0;
}

int qz_app_set_param_str(const char* key, const char* value) {
  return value ? set(kTextFields, kTextActions, key, value) : 0;
}
