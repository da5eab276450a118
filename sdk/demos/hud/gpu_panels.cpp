#include "sdk/demos/hud/gpu_panels.h"

#include <algorithm>
#include <cinttypes>

#include "core/interfaces/gpu_monitor.h"
#include "core/ui/facade.h"
#include "sdk/demos/hud/hud.h"
#include "sdk/demos/hud/widgets.h"
#include "sdk/runtime/globals.h"

namespace hud {
namespace {

namespace imgui = tvc::imgui;
using tvc::GPU;

constexpr size_t kLongestTitle = 40;
constexpr float kFullScaleDegrees = 120;

void bar(const char* label, const tvc::vec4& color, float fraction, const char* overlay) {
  imgui::set_color(imgui::kColorPlotHistogram, color);
  imgui::text(label);
  imgui::same_line(0, scaled(5));
  imgui::progress_bar(fraction, -1, scaled(16), overlay);
}

void temperature_bar(const char* label, const tvc::vec4& color, float degrees) {
  if (degrees >= 0) bar(label, color, degrees / kFullScaleDegrees, Line("%.0f°C", degrees));
}

void draw_bars(const GPU& gpu, const HudColors& colors) {
  temperature_bar("GPU temp    ", colors.gpu_temp, gpu.temperatures[GPU::kCore].current);
  temperature_bar("GPU hotspot ", colors.gpu_hotspot, gpu.temperatures[GPU::kHotspot].current);
  if (const float usage = gpu.core_usage.current; usage >= 0) {
    bar("GPU usage   ", colors.gpu_usage, usage / 100, Line("%.0f%%", usage));
  }
  temperature_bar("VRAM temp   ", colors.gpu_temp, gpu.temperatures[GPU::kMemory].current);
  if (const std::uint64_t free_mb = gpu.memory_free_mb; free_mb && gpu.memory_size_mb) {
    const int used_mb = static_cast<int>(gpu.memory_size_mb - free_mb);
    const float fraction = static_cast<float>(used_mb) / gpu.memory_size_mb;
    bar("VRAM        ", colors.gpu_vram, fraction, Line("%.0f%% (%d MB)", fraction * 100, used_mb));
  }
  for (size_t i = 0; i < gpu.num_fans; ++i) {
    const float percent = gpu.fans[i].percent, rpm = gpu.fans[i].rpm;
    if (percent == tvc::kNoReading) continue;
    bar(Line("fan %zu       ", i), colors.gpu_fan, percent / 100,
        rpm == tvc::kNoReading ? Line("%.0f%%", percent) : Line("%.0f RPM (%.0f%%)", rpm, percent));
  }
}

/// NVIDIA and Intel report the memory's data rate, AMD and Moore Threads its clock.
float memory_data_rate(const GPU& gpu, float reported, float factor) {
  if (gpu.vendor_id == tvc::kVendorNvidia || gpu.vendor_id == tvc::kVendorIntel) return reported;
  return gpu.vendor_id == tvc::kVendorAmd || gpu.vendor_id == tvc::kVendorMooreThreads ? reported * factor : 0;
}

void draw_clocks(const GPU& gpu) {
  const float core = gpu.core_clock.current, memory = gpu.memory_clock.current;
  if (core < 0 && memory < 0) return;
  imgui::text("Clocks");
  if (core >= 0) {
    imgui::same_line(0, scaled(39));
    imgui::text(Line("core:%.0fMHz", core));
  }
  if (memory >= 0) {
    const float factor = gpu.mem_clock_factor_a * gpu.mem_clock_factor_b;
    const float rate = memory_data_rate(gpu, memory, factor);
    imgui::same_line(0, 0);
    imgui::text(Line(" - mem:%.0fMHz (%.1fGbps)", rate / factor, rate / 1000));
  }
}

void draw_fans_without_bars(const GPU& gpu) {
  if (std::ranges::none_of(gpu.present_fans(), [](const auto& fan) { return fan.percent == tvc::kNoReading; })) return;
  for (size_t i = 0; i < gpu.num_fans; ++i) {
    if (const float rpm = gpu.fans[i].rpm; rpm != tvc::kNoReading) imgui::text(Line("fan %zu:      %.0f RPM", i, rpm));
  }
}

void draw_power(const GPU& gpu, float fps) {
  const auto line = [&](const char* label, float watts, float percent = tvc::kNoReading) {
    if (watts < 0) return;
    const Line share = percent >= 0 ? Line(" / %.0f%%", percent) : Line("%s", "");
    imgui::text(Line("%-12s %.0fW%s - PPW:%.3f", label, watts, share.c_str(), std::max(fps, 0.0f) / watts));
  };
  if (gpu.vendor_id == tvc::kVendorNvidia) line("power", gpu.power.current_w, gpu.power.percent);
  if (gpu.vendor_id == tvc::kVendorIntel) line("chip power", gpu.power.current_w);
  if (gpu.vendor_id == tvc::kVendorMooreThreads) line("power", gpu.power.current_w);
  if (!gpu.has_amd_power_readings()) return;
  if (const float watts = gpu.amd_power_readings[GPU::kAmdChipPower].current; watts > 0) line("chip power", watts);
  if (const float watts = gpu.amd_power_readings[GPU::kAmdBoardPower].current; watts > 0) line("power", watts);
}

/// Answers whether the section is open.
bool draw_title(const Hud& display, const GPU& gpu, size_t index) {
  constexpr int kDefaultOpen = 32;
  const Line title = shortened(*gpu.display_name() ? gpu.display_name() : ".:SuperGPU:.", kLongestTitle);
  const Font font(QZ.gpu_long_name ? display.fonts.font_mono_small : display.fonts.font_mono);
  set_text_color(display.colors.text4);
  if (!QZ.benchmark.enabled) {
    return imgui::collapsing_header(Line("%s##collapshead_gpu%zu", title.c_str(), index), kDefaultOpen);
  }
  imgui::text(title);
  return true;
}

void cell(const char* text) {
  imgui::table_next_column();
  imgui::text(text);
}

Line figure(float value, const char* unit, const char* otherwise) {
  return value >= 0 ? Line("%.0f%s", value, unit) : Line("%s", otherwise);
}

struct GpuzRow {
  const char* label;
  float QZ_GpuzReadings::*value;
  const char* unit;
  bool always = false;  ///< Also without a reading.
};

constexpr GpuzRow kGpuzRows[] = {
    {"GPU clock", &QZ_GpuzReadings::gpu_clock, "MHz", true},
    {"Memory clock", &QZ_GpuzReadings::memory_clock, "MHz", true},
    {"GPU temperature", &QZ_GpuzReadings::gpu_temperature, " °C", true},
    {"GPU hotspot", &QZ_GpuzReadings::gpu_hotspot, " °C"},
    {"Memory temperature", &QZ_GpuzReadings::memory_temperature, " °C"},
    {"GPU load", &QZ_GpuzReadings::gpu_load, " %", true},
    {"Power consumption", &QZ_GpuzReadings::power_percent, " % TDP"},
    {"Chip power draw", &QZ_GpuzReadings::chip_power, " W"},
    {"Board power draw", &QZ_GpuzReadings::board_power, " W"},
    {"GPU power", &QZ_GpuzReadings::gpu_power, " W"},
    {"PCIe slot power", &QZ_GpuzReadings::slot_power, " W"},
    {"6-pin #1 power", &QZ_GpuzReadings::six_pin_1, " W"},
    {"6-pin #2 power", &QZ_GpuzReadings::six_pin_2, " W"},
    {"8-pin #1 power", &QZ_GpuzReadings::eight_pin_1, " W"},
    {"8-pin #2 power", &QZ_GpuzReadings::eight_pin_2, " W"},
    {"8-pin #3 power", &QZ_GpuzReadings::eight_pin_3, " W"},
    {"16-pin power", &QZ_GpuzReadings::sixteen_pin, " W"},
};

bool is_shown(const GpuzRow& row) { return row.always || QZ.gpuz.*row.value >= 0; }

}  // namespace

void draw_gpu_panel(const Hud& display, std::size_t index, float fps) {
  const GPU& gpu = *QZ.gpumon_plugin->get_gpu(index);
  if (!draw_title(display, gpu, index)) return;
  const Font font(display.fonts.font_mono_small);
  set_text_color(display.colors.text3);
  imgui::text(Line("PCI IDs      DEV:%04" PRIX64 "-%04" PRIX64 " SUB:%04" PRIX64 "-%04" PRIX64 " REV:%02" PRIX64,
                   gpu.vendor_id, gpu.device_id, gpu.subvendor_id, gpu.subdevice_id, gpu.revision_id));
  if (!gpu.monitorable) return imgui::text("monitoring not supported");
  if (gpu.missing_rops()) {
    set_text_color({1, 1, 0, 1});
    imgui::text(Line("ROPs         *** %d (missing: %d) ***", gpu.num_rops, gpu.missing_rops()));
    set_text_color(display.colors.text3);
  }
  draw_bars(gpu, display.colors);
  draw_clocks(gpu);
  draw_fans_without_bars(gpu);
  draw_power(gpu, fps);
  gap();
}

void draw_gpuz_window(const Hud& display) {
  constexpr int kResizableStripedLined = 193, kWidth = 300, kRowHeight = 22;
  const int rows = static_cast<int>(std::ranges::count_if(kGpuzRows, is_shown)) + 3;  // The title, header and margins.
  set_text_color(display.colors.text2);
  imgui::set_color(imgui::kColorBorder, kSensorWindowBorder);
  if (begin_window("GPU-Z", scaled(Hud::kPanelWidth), 0, scaled(kWidth), scaled(rows * kRowHeight), kFixed) &&
      imgui::begin_table("gpuz_table", 2, kResizableStripedLined, nullptr, 0)) {
    for (const char* heading : {"SENSOR", "VALUE"}) imgui::table_setup_column(heading, 0, 0, 0);
    imgui::table_headers_row();
    for (const GpuzRow& row : kGpuzRows) {
      if (!is_shown(row)) continue;
      cell(row.label);
      cell(Line("%.0f%s", QZ.gpuz.*row.value, row.unit));
    }
    imgui::end_table();
  }
  imgui::end();
}

void draw_gpu_statistics(const Hud& display, int width) {
  constexpr int kStripedBorderedScrolling = 33556416, kStretching = 8, kFixedWidth = 50, kRowHeight = 20;
  const auto& entries = QZ.gpu_stats.entries;
  if (entries.empty()) return;
  gap();
  const Font font(display.fonts.font_small);
  const float size[] = {float(width), float((entries.size() + 1) * scaled(kRowHeight))};
  if (!imgui::begin_table("GPU_Table_Score", 5, kStripedBorderedScrolling, size, 0)) return;
  imgui::table_setup_column("GPU", kStretching, 225, 0);
  for (const char* heading : {"Max temp", "Max usage", "Max clock", "Min clock"}) {
    imgui::table_setup_column(heading, kFixedWidth, 0, 0);
  }
  imgui::table_headers_row();
  for (const QZ_BenchmarkGPUDataEntry& entry : entries) {
    cell(entry.gpu_name.c_str());
    cell(figure(entry.core_temp_max, "°C", ":("));
    cell(figure(entry.core_usage_max, "%", "."));
    cell(figure(entry.core_clock_max, "MHz", "."));
    cell(figure(entry.core_clock_min, "MHz", "."));
  }
  imgui::end_table();
}

}  // namespace hud
