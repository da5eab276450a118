#pragma once

// Trees, tabs, menus and popups. Each begin answers whether its contents are shown; only then call its end.

/// Shows a bar that folds what follows, and answers whether it is open. It has no end.
int tve_imgui_collapsing_header(const char* label, int flags);
/// Shows a node and answers whether it is open; then `tree_pop` follows its children.
int tve_imgui_tree_node(const char* label);
int tve_imgui_tree_node_ex(const char* label, int flags);
/// Shows a node without children, and without a `tree_pop`.
int tve_imgui_tree_node_leaf(const char* label);
/// Ends an open node.
void tve_imgui_tree_pop();

/// Begins a row of tabs and answers whether it is shown; only then call `tab_bar_end`.
int tve_imgui_tab_bar_begin(const char* id);
int tve_imgui_tab_bar_begin_v2(const char* id, int flags);
/// Ends a row of tabs.
void tve_imgui_tab_bar_end();
/// Adds a tab and answers whether it is the selected one. Given `open` it has a close button, but the flag is only
/// read.
int tve_imgui_tab_item_begin(const char* label, const bool* open, int flags);
/// Ends the selected tab.
void tve_imgui_tab_item_end();
/// Tells the row that a tab is gone, before its tabs are added.
void tve_imgui_tab_item_set_closed(const char* label);
/// Does nothing and answers 0; kept for older scripts.
int tve_imgui_tab_bar_add(const char* label);

/// Begins and ends the menu bar along the top of the screen.
int tve_imgui_menu_begin_main_bar();
void tve_imgui_menu_end_main_bar();
/// Begins and ends the menu bar of a window that has the flag 1024.
int tve_imgui_menu_begin_bar();
void tve_imgui_menu_end_bar();
/// Begins and ends a menu.
int tve_imgui_menu_begin(const char* label, bool enabled);
void tve_imgui_menu_end();
/// Adds a line to a menu and answers whether it was chosen. The shortcut is only shown.
int tve_imgui_menu_item(const char* label, const char* shortcut, bool selected, bool enabled);

/// Opens the popup with that id.
void tve_imgui_popup_open(const char* id);
/// Begins a popup if it is open.
int tve_imgui_popup_begin(const char* id);
/// The same for a popup that a right click on the last item opens. Without an id it takes that item's.
int tve_imgui_popup_begin_context(const char* id);
/// Ends the popup.
void tve_imgui_popup_end();
