#include "core/ui/menus.h"

#include "core/ui/internal.h"
#include "core/ui/numbers.h"

namespace tvc::imgui {
namespace {

constexpr Scope kTreeNode{"tree node", Nesting::kBranch, ImGui::TreePop};
constexpr Scope kTabBar{"tab bar", Nesting::kBlock, ImGui::EndTabBar};
constexpr Scope kTab{"tab", Nesting::kBlock, ImGui::EndTabItem};
constexpr Scope kMainMenuBar{"main menu bar", Nesting::kWindow, ImGui::EndMainMenuBar};
constexpr Scope kMenuBar{"menu bar", Nesting::kBlock, ImGui::EndMenuBar};
constexpr Scope kMenu{"menu", Nesting::kWindow, ImGui::EndMenu};
constexpr Scope kPopup{"popup", Nesting::kWindow, ImGui::EndPopup};

}  // namespace

bool collapsing_header(const char* label, int flags) {
  return can_draw(label) && ImGui::CollapsingHeader(id_of(label), linked::tree_node_flags(flags));
}

bool tree_node(const char* label) { return can_draw(label) && tree_node_ex(label, 0); }

bool tree_node_ex(const char* label, int flags) {
  flags = linked::tree_node_flags(flags);
  if (!can_draw(label) || !ImGui::TreeNodeEx(id_of(label), flags)) return false;
  opened_if(!(flags & ImGuiTreeNodeFlags_NoTreePushOnOpen), kTreeNode);
  return true;
}

bool tree_node_leaf(const char* label) {
  return can_draw(label) &&
         ImGui::TreeNodeEx(id_of(label), ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen);
}

void tree_pop() { close(kTreeNode); }

bool tab_bar_begin(const char* id) { return tab_bar_begin_v2(id, 0); }

bool tab_bar_begin_v2(const char* id, int flags) {
  return can_draw(id) && opened_if(ImGui::BeginTabBar(id_of(id), linked::tab_bar_flags(flags)), kTabBar);
}

void tab_bar_end() { close(kTabBar); }

bool tab_item_begin(const char* label, const bool* open, int flags) {
  if (!can_draw(label) || !directly_inside(kTabBar)) return false;
  bool still_open = open && *open;
  return opened_if(ImGui::BeginTabItem(id_of(label), open ? &still_open : nullptr, linked::tab_item_flags(flags)),
                   kTab);
}

void tab_item_end() { close(kTab); }

void tab_item_set_closed(const char* label) {
  if (can_draw(label)) ImGui::SetTabItemClosed(id_of(label));
}

int tab_bar_add(const char*) { return 0; }

bool menu_begin_main_bar() {
  return in_frame() && require(!is_open(ImGui::FindWindowByName("##MainMenuBar")), "the bar is open already") &&
         opened_if(ImGui::BeginMainMenuBar(), kMainMenuBar);
}

void menu_end_main_bar() { close(kMainMenuBar); }

bool menu_begin_bar() {
  return in_frame() && require(!GImGui->CurrentWindow->DC.MenuBarAppending, "the bar is open already") &&
         opened_if(ImGui::BeginMenuBar(), kMenuBar);
}

void menu_end_bar() { close(kMenuBar); }

bool menu_begin(const char* label, bool enabled) {
  return can_draw(label) && opened_if(ImGui::BeginMenu(id_of(label), enabled), kMenu);
}

void menu_end() { close(kMenu); }

bool menu_item(const char* label, const char* shortcut, bool selected, bool enabled) {
  return can_draw(label) && ImGui::MenuItem(id_of(label), shortcut, selected, enabled);
}

void popup_open(const char* id) {
  if (can_draw(id)) ImGui::OpenPopup(id_of(id));
}

bool popup_begin(const char* id) { return can_draw(id) && opened_if(ImGui::BeginPopup(id_of(id)), kPopup); }

bool popup_begin_context(const char* id) {
  return in_frame() && require(id || ImGui::GetItemID(), "neither the popup nor the last item has an id") &&
         opened_if(ImGui::BeginPopupContextItem(id ? id_of(id) : nullptr, ImGuiPopupFlags_MouseButtonRight), kPopup);
}

void popup_end() { close(kPopup); }

}  // namespace tvc::imgui
