#include "core/ui/item_plots.h"

#include <algorithm>
#include <cmath>

#include "core/ui/records.h"
#include "core/ui/widgets/plot.h"

namespace tvc::imgui {
namespace {

enum ItemType { kLine, kDots, kStandingBars, kLyingBars };

struct Item {
  std::string label;
  bool shown = true;
  int type = kLine;
  ImVec4 color{1, 1, 0, 1};
  float size = 2;
  std::vector<float> xs, ys;
  size_t begin = 0;  ///< The oldest point of a ring; always inside the points, or 0.

  void add(float x, float y) {
    xs.push_back(x);
    ys.push_back(y);
  }
  void resize(size_t count) {
    xs.resize(count);
    ys.resize(count);
    if (begin >= count) begin = 0;
  }
};

struct AxisRecord {
  std::string label;
  bool show_grid = true, show_tick_marks = true, show_tick_labels = true, adaptive = true;
  bool lock_max = false, lock_min = false, flip = false;
  int divisions = 3, subdivisions = 5;
  float minimum = 0, maximum = 100, zoom_rate = 0.1f;
  std::optional<ImVec4> color;
};

struct PlotRecord {
  PlotRecord() {
    style.colors[plot::kFrameBg] = {1, 1, 0, 1};
    style.colors[plot::kPlotBg] = {0.25f, 0.25f, 0.25f, 0.7f};
    style.colors[plot::kPlotBorder] = {0, 1, 0, 1};
    style.colors[plot::kSelection] = {0, 1, 1, 1};
  }

  std::string title;
  AxisRecord axes[2] = {{"X axis"}, {"Y axis"}};
  bool show_crosshairs = true, show_mouse_pos = true, show_legend = true, enable_selection = true,
       enable_controls = true;
  plot::Style style;
  std::vector<Item> items;
  plot::Plot plot;
};

constexpr std::pair<std::string_view, plot::Color> kColors[] = {{"frame", plot::kFrameBg},
                                                                {"background", plot::kPlotBg},
                                                                {"border", plot::kPlotBorder},
                                                                {"selection", plot::kSelection}};
constexpr std::pair<std::string_view, bool PlotRecord::*> kStates[] = {
    {"show_crosshairs", &PlotRecord::show_crosshairs},
    {"show_mouse_pos", &PlotRecord::show_mouse_pos},
    {"show_legend", &PlotRecord::show_legend},
    {"enable_selection", &PlotRecord::enable_selection},
    {"enable_controls", &PlotRecord::enable_controls}};
constexpr std::pair<std::string_view, bool AxisRecord::*> kAxisSwitches[] = {
    {"show_grid", &AxisRecord::show_grid},
    {"show_tick_marks", &AxisRecord::show_tick_marks},
    {"show_tick_labels", &AxisRecord::show_tick_labels},
    {"adaptive", &AxisRecord::adaptive},
    {"lock_max", &AxisRecord::lock_max},
    {"lock_min", &AxisRecord::lock_min},
    {"flip", &AxisRecord::flip}};
constexpr std::pair<std::string_view, int AxisRecord::*> kAxisCounts[] = {{"divisions", &AxisRecord::divisions},
                                                                          {"subdivisions", &AxisRecord::subdivisions}};
constexpr std::pair<std::string_view, float AxisRecord::*> kAxisNumbers[] = {
    {"minimum", &AxisRecord::minimum}, {"maximum", &AxisRecord::maximum}, {"zoom_rate", &AxisRecord::zoom_rate}};

Records<PlotRecord> g_plots;
const OnTerminate kForgetPlots(imgui_plot_killall);

/// Of the plot that was drawn last.
struct {
  bool hovered = false;
  ImVec2 position;
} g_mouse;

AxisRecord* find_axis(int plot, int axis) {
  PlotRecord* record = g_plots.find(plot);
  return record && (axis == 0 || axis == 1) ? &record->axes[axis] : nullptr;
}

Item* find_item(int plot, size_t item) {
  PlotRecord* record = g_plots.find(plot);
  return record && item < record->items.size() ? &record->items[item] : nullptr;
}

/// Sets a member of a record that may be missing.
template <typename Record, typename Member, typename Value>
int set(Record* record, Member Record::*member, const Value& value) {
  return act_on(record, [&](Record& found) { found.*member = value; });
}

int flag_if(bool condition, int flag) { return condition ? flag : 0; }

void set_up(plot::Plot& plot, int index, const AxisRecord& record) {
  plot::AxisSetup& setup = plot.axis(index).setup;
  setup.label = record.label;
  setup.color = record.color;
  setup.divisions = record.adaptive ? 0 : std::max(1, record.divisions);
  setup.subdivisions = record.subdivisions;
  setup.zoom_rate = bounded(record.zoom_rate, 0, 10);
  setup.flags = plot::kNoInitialFit | flag_if(!record.show_grid, plot::kNoGridLines) |
                flag_if(!record.show_tick_marks, plot::kNoTickMarks) |
                flag_if(!record.show_tick_labels, plot::kNoTickLabels) | flag_if(record.lock_min, plot::kLockMin) |
                flag_if(record.lock_max, plot::kLockMax) | flag_if(record.flip, plot::kInvert);
  plot.axis(index).set_range(record.minimum, record.maximum);
}

void draw_item(plot::Plot& plot, const Item& item, const char* label) {
  const plot::Series points{.xs = item.xs, .ys = item.ys, .offset = item.begin};
  if (item.type == kDots) {
    plot.scatter(label, points, {.line = item.color, .marker_size = item.size});
  } else if (item.type == kStandingBars || item.type == kLyingBars) {
    plot.bars(label, points, {.line = item.color, .weight = 0}, item.size, item.type == kStandingBars);
  } else {
    plot.line(label, points, {.line = item.color, .weight = item.size});
  }
}

void draw(PlotRecord& record, ImVec2 size) {
  const int flags =
      flag_if(record.show_crosshairs, plot::kCrosshairs) | flag_if(!record.show_mouse_pos, plot::kNoMouseText) |
      flag_if(!record.show_legend, plot::kNoLegend) | flag_if(!record.enable_selection, plot::kNoBoxSelect);
  plot::Plot& plot = record.plot;
  g_mouse.hovered = false;
  if (!plot.begin(ImGui::GetID(&record), record.title, size, flags, record.style)) return;
  plot.navigable = record.enable_controls;
  set_up(plot, plot::kX1, record.axes[0]);
  set_up(plot, plot::kY1, record.axes[1]);

  // Items may share a label, and the legend must still tell them apart.
  const auto key = [&](const Item& item) { return item.label + "##" + std::to_string(&item - record.items.data()); };
  for (const Item& item : record.items) {
    plot.shown(key(item).c_str()) = item.shown;
    draw_item(plot, item, key(item).c_str());
  }
  plot.end();

  for (Item& item : record.items) item.shown = plot.shown(key(item).c_str());
  for (const int i : {0, 1}) {
    const plot::Axis& axis = i == 0 ? plot.x() : plot.y();
    g_mouse.position[i] = axis.from_pixel(ImGui::GetMousePos()[i]);
    if (!record.enable_controls && !record.enable_selection) continue;
    record.axes[i].minimum = axis.min();
    record.axes[i].maximum = axis.max();
  }
  g_mouse.hovered = plot.hovered();
}

}  // namespace

int imgui_plot_create(const char* title) {
  const int plot = g_plots.create();
  imgui_plot_set_title(plot, title);
  return plot;
}

int imgui_plot_kill(int plot) { return g_plots.kill(plot); }
void imgui_plot_killall() { g_plots.clear(); }

int imgui_plot_draw(int plot, const char* label, int, float width, float height) {
  return can_draw(label) && g_plots.with(plot, [&](PlotRecord& record) { draw(record, pixels(width, height)); });
}

int imgui_plot_set_title(int plot, const char* title) {
  return set(g_plots.find(plot), &PlotRecord::title, utils::view(title));
}

int imgui_plot_set_color(int plot, const char* name, float r, float g, float b, float a) {
  const plot::Color* color = find_named(kColors, name);
  return color && g_plots.with(plot, [&](PlotRecord& record) { record.style.colors[*color] = unit_color(r, g, b, a); });
}

int imgui_plot_set_state(int plot, const char* name, bool on) {
  const auto* member = find_named(kStates, name);
  return member && set(g_plots.find(plot), *member, on);
}

int imgui_plot_set_axis_param_bool(int plot, int axis, const char* name, bool on) {
  const auto* member = find_named(kAxisSwitches, name);
  return member && set(find_axis(plot, axis), *member, on);
}

int imgui_plot_set_axis_param_int(int plot, int axis, const char* name, int value) {
  const auto* member = find_named(kAxisCounts, name);
  return member && set(find_axis(plot, axis), *member, value);
}

int imgui_plot_set_axis_param_float(int plot, int axis, const char* name, float value) {
  const auto* member = find_named(kAxisNumbers, name);
  return member && set(find_axis(plot, axis), *member, value);
}

int imgui_plot_set_axis_label(int plot, int axis, const char* label) {
  return set(find_axis(plot, axis), &AxisRecord::label, utils::view(label));
}

int imgui_plot_set_axis_color(int plot, int axis, float r, float g, float b, float a) {
  return set(find_axis(plot, axis), &AxisRecord::color, unit_color(r, g, b, a));
}

int imgui_plot_axis_scroll(int plot, int axis, float current, float span) {
  return set(find_axis(plot, axis), &AxisRecord::minimum, current - span) &&
         set(find_axis(plot, axis), &AxisRecord::maximum, current);
}

int imgui_plot_add_item(int plot, const char* label, int) {
  PlotRecord* record = g_plots.find(plot);
  if (!record) return -1;
  record->items.push_back({std::string(utils::view(label))});
  return record->items.size() - 1;
}

int imgui_plot_item_set_label(int plot, size_t item, const char* label) {
  return set(find_item(plot, item), &Item::label, utils::view(label));
}

int imgui_plot_item_set_color(int plot, size_t item, float r, float g, float b, float a) {
  return set(find_item(plot, item), &Item::color, unit_color(r, g, b, a));
}

int imgui_plot_item_set_type(int plot, size_t item, int type) { return set(find_item(plot, item), &Item::type, type); }
int imgui_plot_item_show(int plot, size_t item, bool shown) { return set(find_item(plot, item), &Item::shown, shown); }
int imgui_plot_item_set_size(int plot, size_t item, float size) {
  return set(find_item(plot, item), &Item::size, pixels(size));
}

int imgui_plot_item_set_data_begin(int plot, size_t item, int first) {
  return act_on(find_item(plot, item), [&](Item& found) { found.begin = wrapped(first, found.xs.size()); });
}

int imgui_plot_item_add_data(int plot, size_t item, float x, float y) {
  return act_on(find_item(plot, item), [&](Item& found) { found.add(x, y); });
}

int imgui_plot_item_get_size(int plot, size_t item, size_t* count) {
  return count && act_on(find_item(plot, item), [&](Item& found) { *count = found.xs.size(); });
}

int imgui_plot_item_clear_data(int plot, size_t item) { return imgui_plot_item_resize(plot, item, 0); }

int imgui_plot_item_resize(int plot, size_t item, size_t count) {
  return count <= kMaxValues && act_on(find_item(plot, item), [&](Item& found) { found.resize(count); });
}

int imgui_plot_item_set_data(int plot, size_t item, size_t point, float x, float y) {
  Item* found = find_item(plot, item);
  if (!found || point >= found->xs.size()) return 0;
  found->xs[point] = x;
  found->ys[point] = y;
  return 1;
}

int imgui_plot_item_roll_point(int plot, size_t item, float x, float y, float span) {
  return span > 0 && act_on(find_item(plot, item), [&](Item& found) {
           const float rolled = std::fmod(x, span);
           if (!found.xs.empty() && rolled < found.xs.back()) found.resize(0);
           found.add(rolled, y);
         });
}

int imgui_plot_item_buffer_point(int plot, size_t item, float x, float y, int max_size) {
  return max_size > 0 && act_on(find_item(plot, item), [&](Item& found) {
           if (std::ssize(found.xs) < max_size) return found.add(x, y);
           found.xs[found.begin] = x;
           found.ys[found.begin] = y;
           if (++found.begin >= static_cast<size_t>(max_size)) found.begin = 0;
         });
}

bool imgui_plot_is_hovered() { return g_mouse.hovered; }
void imgui_plot_get_mouse_position(float* x, float* y) { put(x, y, g_mouse.position); }

}  // namespace tvc::imgui
