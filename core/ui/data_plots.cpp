#include "core/ui/data_plots.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/ui/records.h"
#include "core/ui/widgets/plot.h"

namespace tvc::imgui {
namespace {

constexpr int kAll = -1;
constexpr float kAutomaticAlpha = -1;
constexpr float kLargestMetric = 4096;

struct DataPlot {
  std::vector<float> xs, ys;
  std::vector<plot::Slice> slices;
  int capacity = 0;
  int offset = 0;
};

/// A style's member and what it was before a push.
template <typename Value>
struct Pushed {
  Value* member;
  Value previous;
};

struct Limits {
  ImVec2 x, y;
  bool always;
};

struct State {
  Records<DataPlot> data;
  std::unordered_map<ImGuiID, plot::Plot> plots;
  plot::Plot* current = nullptr;
  std::optional<Limits> next_limits;
  plot::Style style;
  std::vector<Pushed<std::optional<ImVec4>>> colors;
  std::vector<Pushed<ImVec2>> variables;
  std::vector<Pushed<int>> colormaps;
} g_state;

plot::ItemStyle g_item_style;

const OnTerminate kForgetPlots([] { g_state = {}; });

/// Changes a member of the style. A null one is a stand-in for the caller's pop.
template <typename Value>
void push(std::vector<Pushed<Value>>& stack, Value* member, const Value& value, const Scope& scope,
          Caller caller = Caller::current()) {
  if (!can_push(caller)) return;
  stack.push_back({member, require(member, "there is no such number", caller) ? std::exchange(*member, value) : value});
  opened(scope);
}

template <auto Stack>
void pop() {
  auto& stack = g_state.*Stack;
  if (stack.back().member) *stack.back().member = stack.back().previous;
  stack.pop_back();
}

constexpr Scope kPlot{"plot", Nesting::kBlock, [] { std::exchange(g_state.current, nullptr)->end(); }};
constexpr Scope kColor{"pushed plot colour", Nesting::kLoose, pop<&State::colors>};
constexpr Scope kVariable{"pushed plot variable", Nesting::kLoose, pop<&State::variables>};
constexpr Scope kColormap{"pushed colour map", Nesting::kLoose, pop<&State::colormaps>};

template <typename Array>
auto* element(Array& array, int index) {
  return index >= 0 && index < std::ssize(array) ? &array[index] : nullptr;
}

std::optional<ImVec4> color_or_automatic(float r, float g, float b, float a) {
  return a == kAutomaticAlpha ? std::nullopt : std::optional(unit_color(r, g, b, a));
}

plot::Plot* current_plot(Caller caller = Caller::current()) {
  return directly_inside(kPlot, caller) ? g_state.current : nullptr;
}

plot::Plot* plot_in_setup(Caller caller = Caller::current()) {
  plot::Plot* plot = current_plot(caller);
  return plot && require(plot->in_setup(), "the set-up is over", caller) ? plot : nullptr;
}

/// The current plot, laid out.
plot::Plot* plot_after_setup(Caller caller = Caller::current()) {
  if (!in_frame(caller) || !require(g_state.current, "no plot is open", caller)) return nullptr;
  if (g_state.current->in_setup() && current_plot(caller)) g_state.current->finish_setup();
  return g_state.current;
}

int main_axis(int axis) { return axis == 1 ? plot::kY1 : plot::kX1; }

/// Forgets the plots once there are so many that their titles must be changing from frame to frame.
void limit_remembered_plots() {
  constexpr size_t kMaxPlots = 4096;
  if (g_state.plots.size() > kMaxPlots) g_state.plots.clear();
}

template <typename Draw>
int draw_series(int data, const char* label, int count, int offset, Draw draw, Caller caller = Caller::current()) {
  const DataPlot* record = g_state.data.find(data);
  if (!record || !can_draw(label, caller)) return 0;
  const int size = record->xs.size();
  count = count == kAll ? size : std::min(count, size);
  const plot::Series points{record->xs, record->ys, size_t(count),
                            wrapped(offset == kAll ? record->offset : offset, size)};
  return count > 0 && act_on(current_plot(caller), [&](plot::Plot& plot) { draw(plot, points); });
}

}  // namespace

int implot_create_dataplot(int capacity) {
  const int data = g_state.data.create();
  DataPlot& record = *g_state.data.find(data);
  record.capacity = capacity;
  for (auto* values : {&record.xs, &record.ys}) values->reserve(std::clamp<int>(capacity, 0, kMaxValues));
  return data;
}

int implot_kill_dataplot(int data) { return g_state.data.kill(data); }
void implot_killall_dataplots() { g_state.data.clear(); }

int implot_add_data(int data, float x, float y) {
  return g_state.data.with(data, [&](DataPlot& record) {
    if (record.capacity > 0 && std::ssize(record.xs) >= record.capacity) {
      implot_set_data(data, record.offset, x, y);
      record.offset = (record.offset + 1) % record.capacity;
    } else {
      record.xs.push_back(x);
      record.ys.push_back(y);
    }
  });
}

size_t implot_get_data_size(int data) {
  return g_state.data.with(data, [](DataPlot& record) { return record.xs.size(); });
}

int implot_get_data_offset(int data) {
  return g_state.data.with(data, [](DataPlot& record) { return record.offset; });
}

int implot_set_data(int data, size_t index, float x, float y) {
  DataPlot* record = g_state.data.find(data);
  if (!record || index >= record->xs.size()) return 0;
  record->xs[index] = x;
  record->ys[index] = y;
  return 1;
}

int implot_add_pie_chart_data(int data, const char* label, float value) {
  return g_state.data.with(data, [&](DataPlot& record) {
    record.slices.push_back({std::string(utils::view(label)), value});
  });
}

bool implot_begin_plot_v2(const char* title, float width, float height, int flags) {
  if (!can_draw(title)) return false;
  const std::optional<Limits> limits = std::exchange(g_state.next_limits, std::nullopt);
  if (!require(!g_state.current, "the previous plot has not ended")) close(kPlot);
  if (g_state.current) return false;

  limit_remembered_plots();
  const ImGuiID id = ImGui::GetID(id_of(title));
  plot::Plot& plot = g_state.plots[id];
  if (!plot.begin(id, title, pixels(width, height), std::max(0, flags), g_state.style)) return false;
  if (limits) {
    plot.set_limits(plot::kX1, limits->x[0], limits->x[1], limits->always);
    plot.set_limits(plot::kY1, limits->y[0], limits->y[1], limits->always);
  }
  g_state.current = &plot;
  opened(kPlot);
  return true;
}

bool implot_begin_plot(const char* title, const char*, const char*, float width, float height, int flags, int, int, int,
                       int) {
  return implot_begin_plot_v2(title, width, height, flags);
}

void implot_end_plot() { close(kPlot); }

void implot_set_next_plot_limits(float min_x, float max_x, float min_y, float max_y, int condition) {
  if (ready()) g_state.next_limits = {{min_x, max_x}, {min_y, max_y}, condition == ImGuiCond_Always};
}

void implot_setup_axis(const char* label, int axis, int flags) {
  plot::Plot* plot = plot_in_setup();
  if (!plot || !require(axis >= 0 && axis < plot::kAxisCount, "there is no such axis")) return;
  plot::AxisSetup& setup = plot->axis(axis).setup;
  const std::string_view text = utils::view(label);
  setup.enabled = true;
  setup.label = text.substr(0, text.find("##"));
  setup.flags = std::max(0, flags);
}

void implot_setup_axis_limits(int axis, double minimum, double maximum, int condition) {
  if (plot::Plot* plot = plot_in_setup())
    plot->set_limits(main_axis(axis), minimum, maximum, condition <= ImGuiCond_Always);
}

void implot_setup_axis_format(int axis, const char* format) {
  if (plot::Plot* plot = plot_in_setup()) plot->axis(main_axis(axis)).setup.format = checked_format(format, 1, "");
}

void implot_setup_axis_scale(int axis, int scale) {
  plot::Plot* plot = plot_in_setup();
  if (plot && require(scale >= 0 && scale <= int(plot::Scale::kSymLog), "there is no such scale")) {
    plot->axis(main_axis(axis)).setup.scale = plot::Scale(scale);
  }
}

void implot_setup_legend(int location, int flags) {
  if (plot::Plot* plot = plot_in_setup()) plot->legend = {location, std::max(0, flags)};
}

void implot_setup_mouse_text(int location, int flags) {
  if (plot::Plot* plot = plot_in_setup()) plot->mouse_text = {location, std::max(0, flags)};
}

void implot_setup_finish() { plot_after_setup(); }

void implot_spec_line_params(float r, float g, float b, float a, float weight) {
  g_item_style.line = color_or_automatic(r, g, b, a);
  g_item_style.weight = bounded(weight, 0, kLargestMetric);
}

void implot_spec_fill_params(float r, float g, float b, float a, float fill_alpha) {
  g_item_style.fill = color_or_automatic(r, g, b, a);
  g_item_style.fill_alpha = bounded(fill_alpha, 0, 1);
}

void implot_spec_marker_params(int marker, float size, const float* line_color, const float* fill_color) {
  g_item_style.marker = marker;
  g_item_style.marker_size = bounded(size, 0, kLargestMetric);
  if (const float* c = line_color) g_item_style.marker_line = color_or_automatic(c[0], c[1], c[2], c[3]);
  if (const float* c = fill_color) g_item_style.marker_fill = color_or_automatic(c[0], c[1], c[2], c[3]);
}

int implot_draw_plotline(int data, const char* label, int count, int offset, int flags) {
  return draw_series(data, label, count, offset,
                     [&](auto& plot, auto& points) { plot.line(label, points, g_item_style, std::max(0, flags)); });
}

int implot_draw_plotscatter(int data, const char* label, int count, int offset, int) {
  return draw_series(data, label, count, offset,
                     [&](auto& plot, auto& points) { plot.scatter(label, points, g_item_style); });
}

int implot_draw_plotshaded(int data, const char* label, int count, int offset, int) {
  return draw_series(data, label, count, offset,
                     [&](auto& plot, auto& points) { plot.shaded(label, points, g_item_style); });
}

int implot_draw_plotbars(int data, const char* label, int count, int offset, float bar_size, bool vertical) {
  return draw_series(data, label, count, offset,
                     [&](auto& plot, auto& points) { plot.bars(label, points, g_item_style, bar_size, vertical); });
}

int implot_draw_plotpiechart(int data, float x, float y, float radius, bool, const char* label_format,
                             float start_angle) {
  const DataPlot* record = g_state.data.find(data);
  plot::Plot* plot = record && !record->slices.empty() ? current_plot() : nullptr;
  if (!plot) return 0;
  const char* format = label_format ? checked_format(label_format, 1, "%.1f") : "";
  plot->pie(record->slices, {x, y}, radius, format, pixels(start_angle), g_item_style.fill_alpha);
  return 1;
}

void implot_plottext(const char* text, float x, float y, bool, float offset_x, float offset_y) {
  if (plot::Plot* plot = can_draw(text) ? current_plot() : nullptr)
    plot->text(text, {x, y}, pixels(offset_x, offset_y));
}

void implot_push_style_color(int color, float r, float g, float b, float a) {
  push(g_state.colors, element(g_state.style.colors, color), color_or_automatic(r, g, b, a), kColor);
}

void implot_push_style_var_1f(int variable, float value) {
  value = bounded(value, 0, kLargestMetric);
  push(g_state.variables, element(g_state.style.variables, variable), ImVec2(value, value), kVariable);
}

void implot_push_style_var_1i(int variable, int value) { implot_push_style_var_1f(variable, value); }

void implot_push_colormap(int colormap) {
  push(g_state.colormaps, colormap >= 0 && colormap < plot::kColormapCount ? &g_state.style.colormap : nullptr,
       colormap, kColormap);
}

void implot_pop_style_color(int count) { close(kColor, count); }
void implot_pop_style_var(int count) { close(kVariable, count); }
void implot_pop_colormap(int count) { close(kColormap, count); }

bool implot_is_hovered() {
  const plot::Plot* plot = plot_after_setup();
  return plot && plot->hovered();
}

void implot_get_mouse_pos(int y_axis, float* x, float* y) { implot_get_mouse_pos_v2(-1, y_axis, x, y); }

void implot_get_mouse_pos_v2(int x_axis, int y_axis, float* x, float* y) {
  plot::Plot* plot = plot_after_setup();
  if (!plot) return;
  // A number that is no axis of the direction means its first.
  const plot::Axis& across = plot->axis(x_axis >= plot::kX1 && x_axis < plot::kY1 ? x_axis : plot::kX1);
  const plot::Axis& up = plot->axis(y_axis >= plot::kY1 && y_axis < plot::kAxisCount ? y_axis : plot::kY1);
  put(x, y, ImVec2(across.from_pixel(ImGui::GetMousePos().x), up.from_pixel(ImGui::GetMousePos().y)));
}

}  // namespace tvc::imgui
