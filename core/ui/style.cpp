#include "core/ui/style.h"

#include <optional>
#include <utility>
#include <vector>

#include "core/ui/internal.h"
#include "core/ui/numbers.h"
#include "core/ui/records.h"

namespace tvc::imgui {
namespace {

constexpr float kLargestMetric = 4096;

/// A colour that the linked Dear ImGui lacks. Until it is set, it looks like one that is there.
struct AddedColor {
  ImGuiCol follows;
  std::optional<ImVec4> value;
};
AddedColor g_link{ImGuiCol_HeaderActive};
AddedColor g_checked_box{ImGuiCol_FrameBg};

/// For each pushed colour, what to put back. `added` is null for one of Dear ImGui's own.
struct PushedColor {
  AddedColor* added;
  std::optional<ImVec4> previous;
};
std::vector<PushedColor> g_pushed_colors;

const OnTerminate kResetColors(reset_added_colors);

AddedColor* added_color(int code) {
  const ImGuiCol index = linked::color(code);
  return index == linked::kTextLink ? &g_link : index == linked::kCheckboxSelectedBg ? &g_checked_box : nullptr;
}

void pop_color() {
  const PushedColor& pushed = g_pushed_colors.back();
  if (pushed.added) {
    pushed.added->value = pushed.previous;
  } else {
    ImGui::PopStyleColor();
  }
  g_pushed_colors.pop_back();
}

constexpr Scope kColor{"pushed colour", Nesting::kLoose, pop_color};
constexpr Scope kVariable{"pushed style variable", Nesting::kLoose, [] { ImGui::PopStyleVar(); }};

void push_variable(int number, int components, ImVec2 value, Caller caller = Caller::current()) {
  if (!can_push(caller)) return;
  const auto variable = linked::style_variable(number);
  if (!variable || !require(variable->components == components, "the style variable is of the other kind", caller)) {
    // A stand-in that changes nothing, for the caller's pop.
    ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, ImGui::GetStyle().SelectableTextAlign);
  } else {
    value = {bounded(value.x, variable->lowest, variable->highest),
             bounded(value.y, variable->lowest, variable->highest)};
    components == 1 ? ImGui::PushStyleVar(variable->index, value.x) : ImGui::PushStyleVar(variable->index, value);
  }
  opened(kVariable);
}

int set_metric(float ImGuiStyle::*metric, float value, Caller caller = Caller::current()) {
  if (!ready(caller)) return 0;
  ImGui::GetStyle().*metric = bounded(value, 0, kLargestMetric);
  return 1;
}

constexpr std::pair<std::string_view, float ImGuiStyle::*> kRoundings[] = {
    {"window", &ImGuiStyle::WindowRounding},
    {"child", &ImGuiStyle::ChildRounding},
    {"popup", &ImGuiStyle::PopupRounding},
    {"frame", &ImGuiStyle::FrameRounding},
    {"scrollbar", &ImGuiStyle::ScrollbarRounding},
    {"grab", &ImGuiStyle::GrabRounding},
    {"tab", &ImGuiStyle::TabRounding},
};

}  // namespace

ImVec4 style_color(int code) {
  const AddedColor* added = added_color(code);
  const ImVec4* colors = ImGui::GetStyle().Colors;
  return added ? added->value.value_or(colors[added->follows]) : colors[linked::color(code)];
}

void reset_added_colors() { g_link.value = g_checked_box.value = std::nullopt; }

int get_color_index(int code) { return linked::color(code); }

void set_color(int code, float r, float g, float b, float a) {
  if (!ready()) return;
  if (AddedColor* added = added_color(code)) {
    added->value = unit_color(r, g, b, a);
  } else {
    ImGui::GetStyle().Colors[linked::color(code)] = unit_color(r, g, b, a);
  }
}

void set_color(int code, const vec4& color) { set_color(code, color.x, color.y, color.z, color.w); }

void set_color(int code, const float* rgba) {
  if (rgba) set_color(code, rgba[0], rgba[1], rgba[2], rgba[3]);
}

void get_color(int code, float* rgba) {
  if (!rgba || !ready()) return;
  const ImVec4 color = style_color(code);
  put(&rgba[0], &rgba[1], {color.x, color.y});
  put(&rgba[2], &rgba[3], {color.z, color.w});
}

void push_style_color(int code, const vec4& color) {
  if (!can_push()) return;
  const ImVec4 value = unit_color(color.x, color.y, color.z, color.w);
  if (AddedColor* added = added_color(code)) {
    g_pushed_colors.push_back({added, std::exchange(added->value, value)});
  } else {
    g_pushed_colors.push_back({});
    ImGui::PushStyleColor(linked::color(code), value);
  }
  opened(kColor);
}

void push_style_color(int code, const float* rgba) {
  if (rgba) push_style_color(code, vec4(rgba[0], rgba[1], rgba[2], rgba[3]));
}

void pop_style_color() { close(kColor); }

void push_style_var_1f(int variable, float value) { push_variable(variable, 1, {value, 0}); }
void push_style_var_2f(int variable, float x, float y) { push_variable(variable, 2, {x, y}); }
void pop_style_var(int count) { close(kVariable, count); }

int set_rounding(const char* name, float radius) {
  const auto* metric = find_named(kRoundings, name);
  return metric && set_metric(*metric, radius);
}

void set_window_rounding(float radius) { set_metric(&ImGuiStyle::WindowRounding, radius); }
void set_frame_rounding(float radius) { set_metric(&ImGuiStyle::FrameRounding, radius); }
void set_window_border_size(float size) { set_metric(&ImGuiStyle::WindowBorderSize, size); }
void set_frame_border_size(float size) { set_metric(&ImGuiStyle::FrameBorderSize, size); }
void set_indent_spacing(float spacing) { set_metric(&ImGuiStyle::IndentSpacing, spacing); }

void set_item_spacing(float x, float y) {
  if (!ready()) return;
  ImGui::GetStyle().ItemSpacing = {bounded(x, 0, kLargestMetric), bounded(y, 0, kLargestMetric)};
}

void get_item_spacing(float* x, float* y) {
  if (ready()) put(x, y, ImGui::GetStyle().ItemSpacing);
}

}  // namespace tvc::imgui
