#include "core/ui/value_plots.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/ui/lists.h"
#include "core/ui/records.h"
#include "core/ui/widgets/plot.h"

namespace tvc::imgui {
namespace {

constexpr const char* kDefaultTooltip = "x=%.2f, y=%.2f";
constexpr size_t kLongestText = 127;

struct PlotLine {
  std::string label;
  std::vector<float> values;
};

struct Curve {
  std::vector<float> ys;
  std::optional<ImVec4> color;
};

struct Grid {
  float size = 0;
  int subticks = 5;
};

struct Plot2 {
  std::vector<float> xs;
  std::vector<Curve> curves;
  size_t count = 0, offset = 0;
  float minimum = -1, maximum = 1;
  bool logarithmic = false;
  bool show_tooltip = true, show_grid_x = true, show_grid_y = true, show_selection = false;
  Grid grids[2];
  ImVec2 size{400, 400};
  float thickness = 1;
  std::string tooltip = kDefaultTooltip, overlay;
  double selection_from = 0, selection_to = 0;  ///< Along x.
  plot::Plot plot;

  plot::Series series(const Curve& curve) const { return {xs, curve.ys, count, offset}; }
};

constexpr std::pair<std::string_view, bool Plot2::*> kStates[] = {{"show_tooltip", &Plot2::show_tooltip},
                                                                  {"show_grid_x", &Plot2::show_grid_x},
                                                                  {"show_grid_y", &Plot2::show_grid_y},
                                                                  {"show_selection", &Plot2::show_selection}};

std::vector<PlotLine> g_lines;
Records<Plot2> g_plots;

const OnTerminate kForgetPlots([] {
  g_lines.clear();
  g_plots.clear();
});

float* find_value(size_t plot, size_t index) {
  return plot < g_lines.size() && index < g_lines[plot].values.size() ? &g_lines[plot].values[index] : nullptr;
}

Curve* find_curve(Plot2& record, int curve) {
  if (record.curves.size() == 1) curve = 0;
  return curve >= 0 && curve < std::ssize(record.curves) ? &record.curves[curve] : nullptr;
}

void set_up_axes(Plot2& record) {
  plot::Plot& plot = record.plot;
  for (const int i : {0, 1}) {
    plot::AxisSetup& setup = (i == 0 ? plot.x() : plot.y()).setup;
    setup.flags = plot::kNoTickLabels | plot::kNoTickMarks |
                  ((i == 0 ? record.show_grid_x : record.show_grid_y) ? 0 : plot::kNoGridLines);
    setup.step = record.grids[i].size;
    setup.subdivisions = record.grids[i].subticks;
  }
  if (record.logarithmic) plot.y().setup.scale = plot::Scale::kLog10;
  plot.set_limits(plot::kY1, record.minimum, record.maximum, true);

  const plot::Series points = record.series(record.curves[0]);
  for (size_t i = 0; i < points.count; ++i) plot.x().include(points[i].x);
  plot.x().fit(0);
  plot.set_limits(plot::kX1, plot.x().min(), plot.x().max(), true);
}

/// Names the point, of any curve, that is nearest to the mouse's column and then to its height.
void show_tooltip(const Plot2& record) {
  const auto distance = [&](ImVec2 point) {
    const ImVec2 apart = record.plot.to_pixels(point) - ImGui::GetMousePos();
    return std::pair(std::abs(apart.x), std::abs(apart.y));
  };
  ImVec2 nearest = record.series(record.curves[0])[0];
  for (const Curve& curve : record.curves) {
    const plot::Series points = record.series(curve);
    for (size_t i = 0; i < points.count; ++i) {
      if (distance(points[i]) < distance(nearest)) nearest = points[i];
    }
  }
  ImGui::SetTooltip(record.tooltip.c_str(), nearest.x, nearest.y);
}

void show_selection(Plot2& record) {
  const plot::Axis& x = record.plot.x();
  const ImRect& area = record.plot.area();
  if (record.plot.dragged()) {
    record.selection_from = x.from_pixel(ImGui::GetIO().MouseClickedPos[ImGuiMouseButton_Left].x);
    record.selection_to = x.from_pixel(ImGui::GetMousePos().x);
  }
  const auto edge = [&](double value) { return std::clamp(x.to_pixel(value), area.Min.x, area.Max.x); };
  ImGui::GetWindowDrawList()->AddRectFilled({edge(std::min(record.selection_from, record.selection_to)), area.Min.y},
                                            {edge(std::max(record.selection_from, record.selection_to)), area.Max.y},
                                            ImGui::GetColorU32(ImGuiCol_TextSelectedBg));
}

void draw(Plot2& record) {
  plot::Style style;
  style.variables[plot::kPlotPadding] = ImGui::GetStyle().FramePadding;
  style.colors[plot::kPlotBg] = style.colors[plot::kPlotBorder] = ImVec4();
  plot::Plot& plot = record.plot;
  if (!plot.begin(ImGui::GetID(&record), "", record.size, plot::kNoMouseText | plot::kNoBoxSelect, style)) return;
  plot.navigable = false;
  set_up_axes(record);
  for (const Curve& curve : record.curves) {
    plot.line("", record.series(curve),
              {.line = curve.color.value_or(ImGui::GetStyleColorVec4(ImGuiCol_PlotLines)), .weight = record.thickness});
  }
  plot.end();
  if (record.show_selection) show_selection(record);
  ImGui::RenderTextClipped(plot.area().Min, plot.area().Max, record.overlay.c_str(), nullptr, nullptr, {0.5f, 0});
  if (record.show_tooltip && plot.hovered() && record.count > 0) show_tooltip(record);
}

}  // namespace

size_t plotline_create(const char* label, size_t count) {
  if (!label || count == 0 || count > kMaxValues) return kNoIndex;
  g_lines.push_back({label, std::vector<float>(count)});
  return g_lines.size() - 1;
}

void plotline_set_value1f(size_t plot, size_t index, float value) {
  if (float* found = find_value(plot, index)) *found = value;
}

float plotline_get_value1f(size_t plot, size_t index) {
  const float* found = find_value(plot, index);
  return found ? *found : 0;
}

void plotline_set_value1fv(size_t plot, size_t count, size_t first, const float* values) {
  float* target = find_value(plot, first);
  if (target && values) std::copy_n(values, std::min(count, g_lines[plot].values.size() - first), target);
}

void plotline_draw(size_t plot, int histogram, const char* overlay, int offset, float minimum, float maximum,
                   float width, float height) {
  plotline_draw_v2(plot, histogram, overlay, -1, offset, minimum, maximum, width, height);
}

void plotline_draw_v2(size_t plot, int histogram, const char* overlay, int count, int offset, float minimum,
                      float maximum, float width, float height) {
  if (plot >= g_lines.size() || !in_frame()) return;
  const auto& [label, values] = g_lines[plot];
  const int size = values.size();
  count = count == -1 ? size : std::clamp(count, 0, size);
  offset = wrapped(offset, count);
  if (histogram) {
    ImGui::PlotHistogram(id_of(label.c_str()), values.data(), count, offset, overlay, minimum, maximum,
                         pixels(width, height));
  } else {
    ImGui::PlotLines(id_of(label.c_str()), values.data(), count, offset, overlay, minimum, maximum,
                     pixels(width, height));
  }
}

int imgui_plot2_create(int capacity, int curves) {
  constexpr int kMaxCurves = 4096;
  if (capacity <= 0 || curves <= 0 || curves > kMaxCurves || size_t(capacity) * curves > kMaxValues) return 0;
  const int plot = g_plots.create();
  Plot2& record = *g_plots.find(plot);
  record.count = capacity;
  record.xs.resize(capacity);
  record.curves.assign(curves, {record.xs});
  return plot;
}

int imgui_plot2_kill(int plot) { return g_plots.kill(plot); }
void imgui_plot2_killall() { g_plots.clear(); }
int imgui_plot2_draw(int plot, const char* label) { return can_draw(label) && g_plots.with(plot, draw); }

int imgui_plot2_set_value(int plot, int curve, int index, float x, float y) {
  Plot2* record = g_plots.find(plot);
  if (!record || index < 0 || index >= std::ssize(record->xs)) return 0;
  record->xs[index] = x;
  return act_on(find_curve(*record, curve), [&](Curve& found) { found.ys[index] = y; });
}

int imgui_plot2_set_count_and_offset(int plot, int count, int offset) {
  return g_plots.with(plot, [&](Plot2& record) {
    record.count = std::clamp<int>(count, 0, record.xs.size());
    record.offset = wrapped(offset, record.xs.size());
  });
}

int imgui_plot2_set_tooltip_format(int plot, const char* format) {
  const std::string cut(utils::view(format).substr(0, kLongestText));
  const char* checked = checked_format(format ? cut.c_str() : nullptr, 2, kDefaultTooltip);
  return g_plots.with(plot, [&](Plot2& record) { record.tooltip = checked; });
}

int imgui_plot2_set_overlay_text(int plot, const char* text) {
  return g_plots.with(plot, [&](Plot2& record) { record.overlay = utils::view(text).substr(0, kLongestText); });
}

int imgui_plot2_set_color(int plot, int curve, float r, float g, float b, float a) {
  Plot2* record = g_plots.find(plot);
  const ImVec4 color = unit_color(r, g, b, a);
  const bool is_none = ImGui::ColorConvertFloat4ToU32(color) == 0;
  return record && act_on(find_curve(*record, curve),
                          [&](Curve& found) { found.color = is_none ? std::nullopt : std::optional(color); });
}

int imgui_plot2_set_scale(int plot, float minimum, float maximum, int type) {
  return g_plots.with(plot, [&](Plot2& record) {
    record.minimum = minimum;
    record.maximum = maximum;
    record.logarithmic = type == 1;
  });
}

int imgui_plot2_set_state(int plot, const char* name, bool on) {
  const auto* member = find_named(kStates, name);
  return member && g_plots.with(plot, [&](Plot2& record) { record.** member = on; });
}

int imgui_plot2_set_frame_size(int plot, float width, float height) {
  return g_plots.with(plot, [&](Plot2& record) { record.size = pixels(width, height); });
}

int imgui_plot2_set_line_thickness(int plot, float thickness) {
  return g_plots.with(plot, [&](Plot2& record) { record.thickness = pixels(thickness); });
}

int imgui_plot2_set_grid_size_and_subticks(int plot, int axis, float size, int subticks) {
  return g_plots.with(plot, [&](Plot2& record) {
    if (axis == 0 || axis == 1) record.grids[axis] = {bounded(size, 0, FLT_MAX), subticks};
  });
}

int imgui_plot2_alloc_values(int, int) { return 0; }

}  // namespace tvc::imgui
