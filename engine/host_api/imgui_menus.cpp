#include "engine/host_api/imgui_menus.h"

#include "core/ui/menus.h"

namespace ui = tvc::imgui;

int tve_imgui_collapsing_header(const char* label, int flags) { return ui::collapsing_header(label, flags); }
int tve_imgui_tree_node(const char* label) { return ui::tree_node(label); }
int tve_imgui_tree_node_ex(const char* label, int flags) { return ui::tree_node_ex(label, flags); }
int tve_imgui_tree_node_leaf(const char* label) { return ui::tree_node_leaf(label); }
void tve_imgui_tree_pop() { ui::tree_pop(); }
int tve_imgui_tab_bar_begin(const char* id) { return ui::tab_bar_begin(id); }
int tve_imgui_tab_bar_begin_v2(const char* id, int flags) { return ui::tab_bar_begin_v2(id, flags); }
void tve_imgui_tab_bar_end() { ui::tab_bar_end(); }

int tve_imgui_tab_item_begin(const char* label, const bool* open, int flags) {
  return ui::tab_item_begin(label, open, flags);
}

void tve_imgui_tab_item_end() { ui::tab_item_end(); }
void tve_imgui_tab_item_set_closed(const char* label) { ui::tab_item_set_closed(label); }
int tve_imgui_tab_bar_add(const char* label) { return ui::tab_bar_add(label); }
int tve_imgui_menu_begin_main_bar() { return ui::menu_begin_main_bar(); }
void tve_imgui_menu_end_main_bar() { ui::menu_end_main_bar(); }
int tve_imgui_menu_begin_bar() { return ui::menu_begin_bar(); }
void tve_imgui_menu_end_bar() { ui::menu_end_bar(); }
int tve_imgui_menu_begin(const char* label, bool enabled) { return ui::menu_begin(label, enabled); }
void tve_imgui_menu_end() { ui::menu_end(); }

int tve_imgui_menu_item(const char* label, const char* shortcut, bool selected, bool enabled) {
  return ui::menu_item(label, shortcut, selected, enabled);
}

void tve_imgui_popup_open(const char* id) { ui::popup_open(id); }
int tve_imgui_popup_begin(const char* id) { return ui::popup_begin(id); }
int tve_imgui_popup_begin_context(const char* id) { return ui::popup_begin_context(id); }
void tve_imgui_popup_end() { ui::popup_end(); }
