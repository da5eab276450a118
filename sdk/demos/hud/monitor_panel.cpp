// The left panel of the heads-up display.

#include <algorithm>
#include <cinttypes>

#include "core/interfaces/gpu_monitor.h"
#include "core/ui/facade.h"
#include "sdk/demos/demo.h"
#include "sdk/demos/hud/gpu_panels.h"
#include "sdk/demos/hud/widgets.h"
#include "sdk/runtime/globals.h"

namespace imgui = tvc::imgui;
using namespace hud;

namespace {

constexpr size_t kLongestApiVersion = 40;

/// A bar of 200 pixels, narrower where the panel has no room for it beside its label.
void progress_row(double fraction, double percent, double limit, const char* unit) {
  const Line label("%.15g %s", limit, unit);
  float label_width = 0, label_height = 0;
  imgui::calc_text_size(label, nullptr, false, -1, &label_width, &label_height);
  const int room = int(imgui::get_content_region_available_width() - label_width) - scaled(10);
  imgui::progress_bar(float(fraction), std::clamp(room, scaled(40), scaled(200)), scaled(20),
                      Line("%.0f %% ", percent));
  imgui::same_line(0, scaled(10));
  imgui::text(label);
}

}  // namespace

bool Hud::draw_monitor_panel() {
  imgui::set_color(imgui::kColorWindowBg, colors.window_bg);
  imgui::set_color(imgui::kColorBorder, 0, 0, 0, 0);
  set_text_color(colors.text2);
  const int height = demo_.height - band_height();
  const int flags = QZ.benchmark.preset_mode ? kPanel | kNoCollapse : kPanel;
  const bool unfolded = begin_window("Demo monitor", 0, 0, panel_width(), height, flags);
  if (unfolded) {
    draw_title();
    draw_progress();
    draw_statistics();
    draw_switches();
    draw_gpu_panels();
    if (QZ.artifact_scanner) draw_artifact_scanner();
  }
  imgui::end();
  return unfolded;
}

int Hud::mono_font() const {
  return std::min(panel_width(), demo_.width) < scaled(kPanelWidth) ? fonts.font_mono_small : fonts.font_mono;
}

void Hud::draw_title() const {
  const Font font(mono_font());
  imgui::text(application_title());
  if (QZ.benchmark.preset_mode && !QZ.benchmark.preset_label.empty()) {
    imgui::text(Line("Test  : %s", demo_.get_screen_name()));
    imgui::text(QZ.benchmark.preset_label.c_str());
  } else {
    imgui::text(Line("Test: %s", demo_.get_screen_name()));
  }
}

void Hud::draw_progress() const {
  if (QZ.duration_ms <= 0 && !QZ.max_time && !QZ.max_frames) return;
  if (QZ.benchmark.enabled) {
    const Font font(fonts.font_heading);
    imgui::text(QZ.benchmark.warming_up ? "Warming up..." : "Benchmarking...");
  } else {
    gap();
  }
  imgui::set_color(imgui::kColorPlotHistogram, colors.progress);
  if (QZ.duration_ms > 0) {
    progress_row(demo_.bench_progress, demo_.bench_progress_percent, QZ.duration_ms, "ms");
  } else if (QZ.max_time) {
    progress_row(demo_.time_progress, demo_.time_progress_percent, QZ.max_time, "sec");
  }
  if (QZ.max_frames) progress_row(demo_.frames_progress, demo_.frames_progress_percent, QZ.max_frames, "frames");
  gap();
}

void Hud::draw_statistics() const {
  const float fps = demo_.fps_minmax.value, lowest = demo_.fps_minmax.min, highest = demo_.fps_minmax.max;
  gap();
  {
    const Font font(fonts.font_heading);
    imgui::text(fps < 0 ? Line("...") : Line("%.0f FPS", fps));
  }
  set_text_color(colors.text3);
  {
    const Font font(mono_font());
    const double average = QZ.run_average_fps;
    imgui::text(lowest < 0 || highest < 0 ? Line(" ") : Line("min:%.0f, max:%.0f, avg:%.0f", lowest, highest, average));
    gap();
    const auto [days, hours, minutes, seconds] = tvc::utils::time_to_day_hour_min_sec(demo_.elapsed_time);
    imgui::text(Line("Elapsed time : %dd %.2d:%.2d:%.2d", days, hours, minutes, seconds));
    imgui::text(Line("Frames       : %" PRId64, demo_.frames));
    imgui::text(Line("Frame time   : %.3f ms", demo_.time_step * 1000));
    imgui::text(Line("Resolution   : %d x %d", demo_.width, demo_.height));
    if (!QZ.msaa_text.empty()) imgui::text(Line("AA           : %s", QZ.msaa_text.c_str()));
    gap();
  }
  const Font font(fonts.font_small);
  imgui::text_wrapped(demo_.renderer_model.c_str());
  imgui::text_wrapped(Line("%s %s", demo_.api_name.c_str(), shortened(demo_.api_version, kLongestApiVersion).c_str()));
  gap();
}

void Hud::draw_switches() {
  const auto offer = [](const char* label, bool& state) { state = imgui::checkbox(label, state); };
  if (!QZ.benchmark.enabled && QZ.enable_demo_options) offer("Demo options", show_demo_options);
  if (has_gpuz()) offer("GPU-Z", show_gpuz);
  if (QZ.benchmark.enabled || QZ.gpumon_num_active_gpus == 0) return;
  offer("GPU monitoring", show_gpu_monitoring);
  if (!show_gpu_monitoring) return;
  offer("GPU graphs", show_gpu_graphs);
  gap();
}

void Hud::draw_gpu_panels() const {
  if (!QZ.gpumon_plugin || QZ.gpumon_num_active_gpus == 0 || !QZ.gpumon_enabled || !show_gpu_monitoring) return;
  for (size_t i = 0; i < QZ.gpumon_plugin->get_num_gpus(); ++i) draw_gpu_panel(*this, i, demo_.fps_minmax.value);
}

void Hud::draw_artifact_scanner() const {
  gap();
  set_text_color(colors.text4);
  {
    const Font font(fonts.font_heading);
    imgui::text("Artifact Scanner");
  }
  const Font font(mono_font());
  set_text_color(colors.text3);
  const Scanner& scanner = demo_.scanner;
  if (!scanner.artifact_scanner_is_plugin_loaded()) {
    imgui::text_wrapped("- Artifact scanner plugin not loaded!");
    return;
  }
  imgui::text("SCANNING...");
  imgui::text(Line("total artifacts: %d", scanner.total_artifacts()));
  if (scanner.total_artifacts() > 0) {
    imgui::text_wrapped(Line("position of last artifact: [%d;%d]", scanner.artifact_x(), scanner.artifact_y()));
  }
}
