#include "sdk/demos/hud/gpu_graphs.h"

#include <algorithm>

#include "core/interfaces/gpu_monitor.h"
#include "core/ui/facade.h"
#include "sdk/demos/hud/hud.h"
#include "sdk/demos/hud/widgets.h"
#include "sdk/runtime/globals.h"

namespace imgui = tvc::imgui;
using namespace hud;
using tvc::GPU;

namespace {

enum Axis { kTimeAxis, kValueAxis };
constexpr int kPlotHeight = 120, kMargins = 20;
constexpr double kMostPoints = 1'000'000;

void show_history_until(int plot, float time) {
  imgui::imgui_plot_set_axis_param_float(plot, kTimeAxis, "minimum", time - QZ.hw_monitor_history);
  imgui::imgui_plot_set_axis_param_float(plot, kTimeAxis, "maximum", time);
}

int create_plot(size_t gpu) {
  const int plot = imgui::imgui_plot_create(Line("GPU%zu monitoring", gpu));
  imgui::imgui_plot_set_title(plot, "");
  imgui::imgui_plot_set_color(plot, "frame", 0, 0, 0, 0);
  imgui::imgui_plot_set_color(plot, "background", 0.2f, 0.2f, 0.2f, 0.5f);
  imgui::imgui_plot_set_color(plot, "border", 0.75f, 0.75f, 0.75f, 1);
  imgui::imgui_plot_set_color(plot, "selection", 0, 0, 0, 0);
  for (const char* on : {"show_crosshairs", "show_mouse_pos", "show_legend"})
    imgui::imgui_plot_set_state(plot, on, true);
  for (const char* off : {"enable_selection", "enable_controls"}) imgui::imgui_plot_set_state(plot, off, false);
  for (const Axis axis : {kTimeAxis, kValueAxis}) {
    imgui::imgui_plot_set_axis_label(plot, axis, "");
    imgui::imgui_plot_set_axis_param_int(plot, axis, "divisions", 10);
    imgui::imgui_plot_set_axis_param_int(plot, axis, "subdivisions", 10);
    imgui::imgui_plot_set_axis_param_bool(plot, axis, "show_tick_marks", axis == kValueAxis);
    imgui::imgui_plot_set_axis_param_bool(plot, axis, "show_tick_labels", axis == kValueAxis);
  }
  imgui::imgui_plot_set_axis_param_float(plot, kValueAxis, "minimum", 0);
  imgui::imgui_plot_set_axis_param_float(plot, kValueAxis, "maximum", 110);
  return plot;
}

int add_series(int plot, const char* label, const tvc::vec4& color) {
  constexpr int kLine = 0;
  const int item = imgui::imgui_plot_add_item(plot, label, kLine);
  imgui::imgui_plot_item_set_color(plot, item, color.x, color.y, color.z, color.w);
  imgui::imgui_plot_item_set_size(plot, item, 2);
  return item;
}

bool is_plotted(const GPU& gpu) {
  return gpu.monitorable && (gpu.vendor_id == tvc::kVendorNvidia || gpu.vendor_id == tvc::kVendorAmd ||
                             gpu.vendor_id == tvc::kVendorIntel || gpu.vendor_id == tvc::kVendorMooreThreads);
}

void add_readings(const GpuDataPlotStruct& plot, const GPU& gpu, float time, int capacity) {
  const auto add = [&](int item, const char* name, float reading, const char* unit) {
    if (item < 0) return;
    imgui::imgui_plot_item_set_label(plot.plot_id, item,
                                     reading < 0 ? name : Line("%s: %.1f %s", name, reading, unit).c_str());
    if (reading >= 0) imgui::imgui_plot_item_buffer_point(plot.plot_id, item, time, reading, capacity);
  };
  add(plot.temp_item, "temp", gpu.temperatures[GPU::kCore].current, "°C");
  add(plot.hotspot_item, "hotspot", gpu.temperatures[GPU::kHotspot].current, "°C");
  add(plot.usage_item, "usage", gpu.core_usage.current, "%");
  show_history_until(plot.plot_id, time);
}

}  // namespace

void GpuGraphs::create(const HudColors& colors) {
  // By the flags, not the readings: a run begins by forgetting those, and a refresh is too slow for this thread.
  for (size_t i = 0; QZ.gpumon_plugin && i < QZ.gpumon_plugin->get_num_gpus(); ++i) {
    const GPU& gpu = *QZ.gpumon_plugin->get_gpu(i);
    GpuDataPlotStruct& plot = gpu_plots_.emplace_back();
    plot.plot_id = create_plot(i);
    if (gpu.has_core_temperature) plot.temp_item = add_series(plot.plot_id, "temp", colors.gpu_temp);
    if (gpu.has_hotspot_temperature) plot.hotspot_item = add_series(plot.plot_id, "hotspot", colors.gpu_hotspot);
    if (gpu.has_core_usage) plot.usage_item = add_series(plot.plot_id, "usage", colors.gpu_usage);
  }
}

void GpuGraphs::destroy() {
  for (const GpuDataPlotStruct& plot : gpu_plots_) imgui::imgui_plot_kill(plot.plot_id);
  gpu_plots_.clear();
}

void GpuGraphs::feed(double dt, float time) {
  const double interval = std::max(QZ.hw_monitor_interval_gui, 1) / 1000.0;
  plot_elapsed_ += dt;
  if (plot_elapsed_ < interval) return;
  plot_elapsed_ = 0;
  if (QZ.benchmark.enabled) return;
  const int capacity = static_cast<int>(std::min(std::max(1.0, QZ.hw_monitor_history / interval), kMostPoints));
  for (size_t i = 0; i < gpu_plots_.size(); ++i) {
    const GPU& gpu = *QZ.gpumon_plugin->get_gpu(i);
    if (is_plotted(gpu)) add_readings(gpu_plots_[i], gpu, time, capacity);
  }
}

int GpuGraphs::height() { return scaled(QZ.gpumon_num_active_gpus * kPlotHeight + kMargins); }

void GpuGraphs::draw(const Hud& display, int screen_width, int screen_height) const {
  const int left = scaled(Hud::kPanelWidth);
  imgui::set_color(imgui::kColorBorder, kSensorWindowBorder);
  begin_window("##gpu_graphs", left, screen_height - height(), screen_width - left, height(),
               kPanel | kNoTitleBar | kNoCollapse);
  {
    const Font font(display.fonts.font_small);
    set_text_color(display.colors.text3);
    for (size_t i = 0; i < gpu_plots_.size(); ++i) {
      if (!QZ.gpumon_plugin->get_gpu(i)->monitorable) continue;
      imgui::text(Line("GPU %zu", i));
      imgui::same_line(0, scaled(10));
      imgui::imgui_plot_draw(gpu_plots_[i].plot_id, Line("GPU_%zu##gpumon_plotid_%zu", i, i), -1, -1,
                             scaled(kPlotHeight));
    }
  }
  imgui::end();
}
