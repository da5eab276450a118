#pragma once

// Combo boxes, list boxes and the clipping of long lists.

#include <cstddef>

/// Makes an empty list of items for combo and list boxes, which lasts until the UI is terminated. Returns its index,
/// or 4294967295 without a label or before `init`.
size_t tve_imgui_combo_box_create(const char* label);
/// Appends an item, of which 127 characters are shown.
int tve_imgui_combo_box_add_item(size_t box, const char* item);
/// Shows the items as a combo box and answers the selected one; -1 for an unknown box. A height of -1 is the default.
int tve_imgui_combo_box_draw(size_t box, int selected, int height_in_items);
/// Shows the items as a list box and answers the selected one; -1 for an unknown box. A height of -1 is the default.
int tve_imgui_list_box_draw(size_t box, int selected, int height_in_items);
/// Begins a list box with the box's label that the caller fills. Call `list_box_end` only when it answers 1.
int tve_imgui_list_box_begin(size_t box, float width, float height);
/// Ends the list box.
void tve_imgui_list_box_end();

/// Makes a clipper, which finds the visible ones among many lines of text, and gives its id.
int tve_imgui_list_clipper_create(int* clipper);
/// Frees a clipper that `list_clipper_create` made.
int tve_imgui_list_clipper_kill(int clipper);
/// Starts a pass over that many lines.
int tve_imgui_list_clipper_begin(int clipper, int count);
/// While this answers 1, show the lines from `first` up to, but without, `last` and call it again.
int tve_imgui_list_clipper_step(int clipper, int* first, int* last);
/// Ends the pass.
void tve_imgui_list_clipper_end(int clipper);
