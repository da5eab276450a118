#pragma once

// Callers use the numbers of Dear ImGui 1.93; the linked version is 1.86. These functions give the linked version's
// number for a caller's. They drop what it lacks or keeps for itself, and settle combinations that it forbids.
// Negative flags are none.

#include <imgui.h>

#include <optional>

namespace tvc::imgui::linked {

ImGuiCond condition(int condition);
ImGuiWindowFlags window_flags(int flags);
ImGuiInputTextFlags input_text_flags(int flags);
ImGuiTreeNodeFlags tree_node_flags(int flags);
ImGuiSelectableFlags selectable_flags(int flags);
ImGuiTabBarFlags tab_bar_flags(int flags);
ImGuiTabItemFlags tab_item_flags(int flags);
ImGuiButtonFlags button_flags(int flags);
ImGuiColorEditFlags color_edit_flags(int flags);
ImGuiSliderFlags slider_flags(int flags);
ImGuiTableFlags table_flags(int flags);
ImGuiTableColumnFlags table_column_flags(int flags);
ImGuiTableRowFlags table_row_flags(int flags);

/// What child flags come to.
struct ChildOptions {
  bool border;
  bool frame_style;
  bool fit_width;
  bool fit_height;
  ImGuiWindowFlags window_flags;
};
ChildOptions child_options(int child_flags);

struct StyleVariable {
  ImGuiStyleVar index;
  int components;
  float lowest;
  float highest;
};
/// Nothing for a variable that the linked version lacks.
std::optional<StyleVariable> style_variable(int variable);

/// The two colours that the linked version lacks, which the facade keeps itself.
inline constexpr ImGuiCol kTextLink = ImGuiCol_COUNT, kCheckboxSelectedBg = ImGuiCol_COUNT + 1;
ImGuiCol color(int code);

}  // namespace tvc::imgui::linked
