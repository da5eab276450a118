#pragma once

// The UI's one node editor. Describe the whole graph in every frame, with ids of your own choosing, and ask what the
// user did after its end; the editor keeps only the nodes' places and the selection. Outputs are written only when
// there is something to report.
//
// The left button drags nodes, draws a link from a pin, and selects by a click or a box (adding with Shift or Ctrl).
// With Ctrl it pulls a link off its pin. The right button pans, and so does the left one in the minimap.

/// Encloses the graph. The editor fills the rest of the current window.
void tve_imgui_imnodes_begin_node_editor();
void tve_imgui_imnodes_end_node_editor();
/// Encloses the widgets of a node.
void tve_imgui_imnodes_begin_node(int node);
void tve_imgui_imnodes_end_node();
/// Encloses a node's title, before its other contents.
void tve_imgui_imnodes_begin_node_title_bar();
void tve_imgui_imnodes_end_node_title_bar();
/// Encloses widgets that have a pin on their left or right: a circle (0), a triangle (2) or a square (4), plus 1 to
/// fill it. A negative shape is 1.
void tve_imgui_imnodes_begin_input_attribute(int attribute, int shape);
void tve_imgui_imnodes_end_input_attribute();
void tve_imgui_imnodes_begin_output_attribute(int attribute, int shape);
void tve_imgui_imnodes_end_output_attribute();
/// Joins the pins of two attributes.
void tve_imgui_imnodes_link(int link, int start_attribute, int end_attribute);
/// Adds a map of a fraction of the editor's size: bottom left (0), bottom right (1), top left (2 or -1), top right (3).
void tve_imgui_imnodes_minimap(float size_fraction, int corner);

/// Places a node's top left corner, measured from the screen's corner, the editor's, or the origin of its grid.
void tve_imgui_imnodes_set_node_screen_space_pos(int node, float x, float y);
void tve_imgui_imnodes_set_node_editor_space_pos(int node, float x, float y);
void tve_imgui_imnodes_set_node_grid_space_pos(int node, float x, float y);
/// Writes x and y of that corner.
void tve_imgui_imnodes_get_node_screen_space_pos(int node, float* position);
void tve_imgui_imnodes_get_node_editor_space_pos(int node, float* position);
void tve_imgui_imnodes_get_node_grid_space_pos(int node, float* position);
/// Whether the user may move a node.
void tve_imgui_imnodes_set_node_draggable(int node, bool draggable);

/// Whether the mouse is over the editor, or over a node, link or pin, and which.
int tve_imgui_imnodes_is_editor_hovered();
int tve_imgui_imnodes_is_node_hovered(int* node);
int tve_imgui_imnodes_is_link_hovered(int* link);
int tve_imgui_imnodes_is_pin_hovered(int* attribute);

/// Whether the user has just begun to draw a link, and where.
int tve_imgui_imnodes_is_link_started(int* attribute);
/// Whether the user has just let go of a link that fits nowhere, and which pin held its other end.
int tve_imgui_imnodes_is_link_dropped(int* attribute, bool including_detached);
/// Whether the user has just joined two nodes. The start is the output, whichever way the link was drawn.
int tve_imgui_imnodes_is_link_created(int* start_attribute, int* end_attribute);
int tve_imgui_imnodes_is_link_created_v2(int* start_node, int* start_attribute, int* end_node, int* end_attribute);
/// Whether the user has just pulled a link off its pin, and which.
int tve_imgui_imnodes_is_link_destroyed(int* link);

/// How many are selected.
int tve_imgui_imnodes_num_selected_nodes();
int tve_imgui_imnodes_num_selected_links();
/// Takes a copy of the selected ids, in rising order.
void tve_imgui_imnodes_read_selected_nodes();
void tve_imgui_imnodes_read_selected_links();
/// One of the ids that were last read, counted from 0; fails beyond them.
int tve_imgui_imnodes_get_selected_node(int index, int* node);
int tve_imgui_imnodes_get_selected_link(int index, int* link);
/// Adds to the selection.
void tve_imgui_imnodes_select_node(int node);
void tve_imgui_imnodes_select_link(int link);
/// Takes one, or all, out of the selection.
void tve_imgui_imnodes_clear_node_selection(int node);
void tve_imgui_imnodes_clear_link_selection(int link);
void tve_imgui_imnodes_clear_nodes_selection();
void tve_imgui_imnodes_clear_links_selection();
/// Whether it is selected.
int tve_imgui_imnodes_is_node_selected(int node);
int tve_imgui_imnodes_is_link_selected(int link);

/// Changes a colour, from 0 to 1, until its pop. Plain, hovered and selected: nodes 0 to 2, title bars 4 to 6, links 7
/// to 9, pins 10 and 11. 3 is the nodes' outline, 12 and 13 the selecting box, 14 to 16 the grid, 17 to 28 the minimap.
void tve_imgui_imnodes_push_color_style(int color, const float* rgba);
void tve_imgui_imnodes_pop_color_style();
/// Changes a measure until its pop: 0 grid spacing; nodes' 1 rounding, 2 padding, 3 border; links' 4 thickness,
/// 5 segments per pixel, 6 reach; pins' 7 to 9 sizes, 10 line, 11 reach, 12 offset; the minimap's 13 padding, 14
/// offset.
void tve_imgui_imnodes_push_style_var(int variable, float value);
void tve_imgui_imnodes_pop_style_var();
