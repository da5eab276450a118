#include "cli/apply_options.h"

#include <algorithm>
#include <span>

#include "cli/colors.h"
#include "cli/command_line.h"
#include "sdk/runtime/qz.h"

namespace cli {
namespace {

/// How an option's value becomes its parameter's. Negative numbers and empty texts are never passed on.
enum Rule {
  kNumber,
  kPositiveNumber,
  kTrueIfOne,  ///< A flag has the value 1.
  kTrueUnlessZero,
  kFalseIfGiven,
  kString,
};

struct Transfer {
  OptionName option;
  Rule rule;
  const char* key;
};

// Where two rows reach the same parameter, the later one wins.
constexpr Transfer kTransfers[] = {
    {"width", kPositiveNumber, "demo_width"},
    {"height", kPositiveNumber, "demo_height"},
    {"fullscreen", kTrueIfOne, "demo_fullscreen"},
    {"title-bar", kTrueIfOne, "demo_has_title_bar"},
    {"no-resize", kFalseIfGiven, "resize_3d_window_enabled"},
    {"x11-display-name", kString, "x11_display_name"},
    {"opengl-ver-major", kPositiveNumber, "demo_opengl_version_major"},
    {"opengl-ver-minor", kNumber, "demo_opengl_version_minor"},
    {"opengl-core-profile", kTrueUnlessZero, "opengl_core_profile"},
    {"msaa", kNumber, "demo_msaa_samples"},
    {"gpu-index", kNumber, "gpu_index"},
    {"vsync", kTrueUnlessZero, "vsync"},
    {"offscreen", kTrueIfOne, "offscreen"},
    {"vulkan-enable-validation-layer", kTrueIfOne, "vulkan_enable_validation_layer"},
    {"vk-debug", kTrueIfOne, "vulkan_enable_validation_layer"},
    {"allow-screen-saver", kTrueIfOne, "allow_screen_saver"},
    {"allow-power-monitor", kTrueIfOne, "allow_monitor_power"},
    {"allow-sleep-mode", kTrueIfOne, "allow_sleep_mode"},

    {"print-render-speed", kTrueIfOne, "demo_print_render_speed"},
    {"glmemory-print", kTrueIfOne, "glmemory_print_info"},
    {"disable-logfile", kFalseIfGiven, "enable_logfile"},
    {"disable-traces", kFalseIfGiven, "enable_traces"},
    {"logfile-suffix", kString, "log_file_suffix"},

    {"load-plugin-gpumon", kTrueIfOne, "enable_plugin_gpumon"},
    {"no-gpumon", kFalseIfGiven, "gpumon_enabled"},
    {"hw-polling-interval", kPositiveNumber, "hw_monitor_interval"},
    {"hw-polling-interval-gui", kPositiveNumber, "hw_monitor_interval_gui"},
    {"gpu-monitor-print", kTrueIfOne, "gpumon_print_monitoring_info"},
    {"log-gpu-data", kTrueIfOne, "gpumon_log_data"},
    {"gpu-log-data", kTrueIfOne, "gpumon_log_data"},
    {"log-gpu-index", kNumber, "gpumon_log_gpu_index"},
    {"log-gpu-data-filename", kString, "gpu_data_log_filename"},
    {"export-dir", kString, "gpu_data_export_folder"},

    {"gpuinfo", kTrueIfOne, "gpumon_print_info"},
    {"demolist", kTrueIfOne, "print_demolist"},
    {"vkinfo", kTrueIfOne, "vulkan_print_quick_report"},
    {"vkinfo-all", kTrueIfOne, "vulkan_print_full_report"},
    {"vkinfo-extension", kString, "vulkan_extension_name"},
    {"glinfo", kTrueIfOne, "opengl_print_quick_report"},
    {"glinfo-all", kTrueIfOne, "opengl_print_full_report"},
    {"glvendor", kTrueIfOne, "opengl_print_gl_vendor"},
    {"glrenderer", kTrueIfOne, "opengl_print_gl_renderer"},
    {"glversion", kTrueIfOne, "opengl_print_gl_version"},
    {"glnvarchinfo", kTrueIfOne, "opengl_print_nvarchinfo"},

    {"no-osi", kFalseIfGiven, "render_osi"},
    {"disable-demo-options", kFalseIfGiven, "enable_demo_options"},
    {"artifact-scanner", kTrueIfOne, "artifact_scanner"},
    {"artifact-scanner-interval", kNumber, "artifact_scanner_interval_ms"},
    {"vgl-enable", kTrueIfOne, "vgl_enabled"},
    {"pyrotex-bkg-type", kNumber, "pyrotex_background_type"},
    {"pyrotex-bg-type", kNumber, "pyrotex_background_type"},
    {"pyrotex-bkg-img", kString, "pyrotex_bkg_img_custom"},
    {"pyrotex-dxt5", kTrueIfOne, "pyrotex_compressed_textures"},
    {"pyrotex-bfc", kTrueIfOne, "pyrotex_cull_backfaces"},
    {"pyrotex-render-furry-object", kTrueIfOne, "pyrotex_render_furry_object"},
    {"pyrotex-render-bkg", kTrueIfOne, "pyrotex_render_bkg"},

    {"max-frames", kNumber, "max_frames"},
    {"duration-ms", kNumber, "duration_ms"},
    {"no-score-box", kFalseIfGiven, "benchmark_display_score"},
    {"benchmark", kTrueIfOne, "benchmark_enabled"},
    {"benchmark", kFalseIfGiven, "artifact_scanner"},
};

struct Preset {
  OptionName option;
  const char* key;
};

/// The first one that is given counts.
constexpr Preset kPresets[] = {
    {"p1080", "benchmark_preset_1920x1080"},      {"p1920x1080", "benchmark_preset_1920x1080"},
    {"p1440", "benchmark_preset_2560x1440"},      {"p2560x1440", "benchmark_preset_2560x1440"},
    {"p3440x1440", "benchmark_preset_3440x1440"}, {"p2160", "benchmark_preset_3840x2160"},
    {"p3840x2160", "benchmark_preset_3840x2160"},
};

void apply(const Transfer& transfer, const CommandLine& options) {
  const std::string text = options.text(transfer.option);
  const int number = options.integer(transfer.option);
  if (transfer.rule == kString) {
    if (!text.empty()) qz::app_set_param_str(transfer.key, text.c_str());
  } else if (transfer.rule == kNumber || transfer.rule == kPositiveNumber) {
    if (number >= (transfer.rule == kNumber ? 0 : 1)) qz::app_set_param_1i(transfer.key, number);
  } else if (number >= 0) {
    qz::app_set_param_bool(transfer.key,
                           transfer.rule == kTrueIfOne ? number == 1 : transfer.rule == kTrueUnlessZero && number != 0);
  }
}

/// A name that is not in the table sets nothing.
void set_color(const char* key, std::span<const Color> colors, std::string_view name) {
  const auto color = std::ranges::find(colors, name, &Color::name);
  if (color != colors.end()) qz::app_set_param_4f(key, color->red, color->green, color->blue, color->alpha);
}

void apply_look(const CommandLine& options) {
  if (const auto scale = static_cast<float>(options.real("dpi-scaling")); scale >= 1)
    qz::app_set_param_1f("dpi_scaling", scale);
  set_color("clear_color", kClearColors, options.text("clear-color"));
  set_color("pyrotex_tint_color", kTintColors, options.text("pyrotex-tint-color"));
  set_color("pyrotex_bkg_tint_color", kTintColors, options.text("pyrotex-bkg-tint-color"));
  qz::app_set_param_bool("pyrotex_zoom_out",
                         options.text("pyrotex-options").find("pyrotexzoomout") != std::string::npos);
}

void apply_workload(const CommandLine& options) {
  if (options.has("max-time")) qz::app_set_param_1f("max_time", static_cast<float>(options.real("max-time")));
  if (const int percent = options.integer("vgl-load-factor"); percent >= 0) {
    qz::demo_set_param_1f("vgl_load_factor_up", percent / 100.0f);
  }
  for (const LoadMode& mode : kLoadModes) {
    if (mode.name == options.text("vgl-load-mode")) qz::demo_set_param_1i("vgl_load_mode", mode.number);
  }
  if (const int size = options.integer("pyrotex-vram-test-gb"); size >= 0) {
    qz::app_set_param_bool("pyrotex_vram_test", true);
    if (size > 0) qz::app_set_param_1i("pyrotex_vram_test_size_gb", size);
  }
}

/// Scores are comparable only when everybody draws the same.
void arm_preset(const Preset& preset) {
  qz::app_set_param_bool(preset.key, true);
  qz::app_set_param_bool("demo_msaa_change_allowed", false);
  qz::app_set_param_bool("artifact_scanner", false);
  qz::app_set_param_bool("pyrotex_vram_test", false);
  qz::app_set_param_1i("pyrotex_vertex_workload", 0);
  qz::app_set_param_1i("pyrotex_noise_texture_workload", 0);
  qz::app_set_param_bool("pyrotex_render_furry_object", true);
  qz::app_set_param_bool("pyrotex_render_bkg", true);
  qz::app_set_param_1i("pyrotex_background_type", -1);
  qz::app_set_param_4f("clear_color", 0, 0, 0, 0);
  set_color("pyrotex_bkg_tint_color", kTintColors, "none");
  set_color("pyrotex_tint_color", kTintColors, "none");
}

}  // namespace

void cli_apply_options(const CommandLine& options) {
  for (const Transfer& transfer : kTransfers) apply(transfer, options);
  apply_look(options);
  apply_workload(options);
  const Preset* preset = std::ranges::find_if(kPresets, [&](const Preset& row) { return options.has(row.option); });
  if (preset != std::end(kPresets)) arm_preset(*preset);
}

}  // namespace cli
