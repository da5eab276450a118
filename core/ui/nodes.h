#pragma once

// The UI's one node editor. Describe the whole graph in every frame, with ids of your own choosing, and ask what the
// user did after its end; the editor keeps only the nodes' places and the selection. Outputs are written only when
// there is something to report.
//
// The left button drags nodes, draws a link from a pin, and selects by a click or a box (adding with Shift or Ctrl).
// With Ctrl it pulls a link off its pin. The right button pans, and so does the left one in the minimap.

namespace tvc::imgui {

/// Encloses the graph. The editor fills the rest of the current window.
void imnodes_begin_node_editor();
void imnodes_end_node_editor();
/// Encloses the widgets of a node.
void imnodes_begin_node(int node);
void imnodes_end_node();
/// Encloses a node's title, before its other contents.
void imnodes_begin_node_title_bar();
void imnodes_end_node_title_bar();
/// Encloses widgets that have a pin on their left or right: a circle (0), a triangle (2) or a square (4), plus 1 to
/// fill it. A negative shape is 1.
void imnodes_begin_input_attribute(int attribute, int shape);
void imnodes_end_input_attribute();
void imnodes_begin_output_attribute(int attribute, int shape);
void imnodes_end_output_attribute();
/// Joins the pins of two attributes.
void imnodes_link(int link, int start_attribute, int end_attribute);
/// Adds a map of a fraction of the editor's size: bottom left (0), bottom right (1), top left (2 or -1), top right (3).
void imnodes_minimap(float size_fraction, int corner);

/// Places a node's top left corner, measured from the screen's corner, the editor's, or the origin of its grid.
void imnodes_set_node_screen_space_pos(int node, float x, float y);
void imnodes_set_node_editor_space_pos(int node, float x, float y);
void imnodes_set_node_grid_space_pos(int node, float x, float y);
/// Writes x and y of that corner.
void imnodes_get_node_screen_space_pos(int node, float* position);
void imnodes_get_node_editor_space_pos(int node, float* position);
void imnodes_get_node_grid_space_pos(int node, float* position);
/// Whether the user may move a node.
void imnodes_set_node_draggable(int node, bool draggable);

/// Whether the mouse is over the editor, or over a node, link or pin, and which.
bool imnodes_is_editor_hovered();
bool imnodes_is_node_hovered(int* node);
bool imnodes_is_link_hovered(int* link);
bool imnodes_is_pin_hovered(int* attribute);

/// Whether the user has just begun to draw a link, and where.
bool imnodes_is_link_started(int* attribute);
/// Whether the user has just let go of a link that fits nowhere, and which pin held its other end.
bool imnodes_is_link_dropped(int* attribute, bool including_detached);
/// Whether the user has just joined two nodes. The start is the output, whichever way the link was drawn.
bool imnodes_is_link_created(int* start_attribute, int* end_attribute);
bool imnodes_is_link_created_v2(int* start_node, int* start_attribute, int* end_node, int* end_attribute);
/// Whether the user has just pulled a link off its pin, and which.
bool imnodes_is_link_destroyed(int* link);

/// How many are selected.
int imnodes_num_selected_nodes();
int imnodes_num_selected_links();
/// Writes that many ids, in rising order.
void imnodes_get_selected_nodes(int* nodes);
void imnodes_get_selected_links(int* links);
/// Adds to the selection.
void imnodes_select_node(int node);
void imnodes_select_link(int link);
/// Takes one, or all, out of the selection.
void imnodes_clear_node_selection(int node);
void imnodes_clear_link_selection(int link);
void imnodes_clear_nodes_selection();
void imnodes_clear_links_selection();
/// Whether it is selected.
bool imnodes_is_node_selected(int node);
bool imnodes_is_link_selected(int link);

/// Changes a colour, from 0 to 1, until its pop. Plain, hovered and selected: nodes 0 to 2, title bars 4 to 6, links 7
/// to 9, pins 10 and 11. 3 is the nodes' outline, 12 and 13 the selecting box, 14 to 16 the grid, 17 to 28 the minimap.
void imnodes_push_color_style(int color, const float* rgba);
void imnodes_pop_color_style();
/// Changes a measure until its pop: 0 grid spacing; nodes' 1 rounding, 2 padding, 3 border; links' 4 thickness,
/// 5 segments per pixel, 6 reach; pins' 7 to 9 sizes, 10 line, 11 reach, 12 offset; the minimap's 13 padding, 14
/// offset.
void imnodes_push_style_var(int variable, float value);
void imnodes_pop_style_var();

}  // namespace tvc::imgui
