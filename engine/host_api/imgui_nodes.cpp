#include "engine/host_api/imgui_nodes.h"

#include <vector>

#include "core/ui/nodes.h"
#include "engine/host_api/lookup.h"

namespace ui = tvc::imgui;

namespace {

/// The selection as it was last read.
std::vector<int> g_nodes, g_links;

int get_id(const std::vector<int>& ids, int index, int* id) {
  if (index < 0 || index >= std::ssize(ids)) return 0;
  tve::put(id, ids[index]);
  return 1;
}

}  // namespace

void tve_imgui_imnodes_begin_node_editor() { ui::imnodes_begin_node_editor(); }
void tve_imgui_imnodes_end_node_editor() { ui::imnodes_end_node_editor(); }
void tve_imgui_imnodes_begin_node(int node) { ui::imnodes_begin_node(node); }
void tve_imgui_imnodes_end_node() { ui::imnodes_end_node(); }
void tve_imgui_imnodes_begin_node_title_bar() { ui::imnodes_begin_node_title_bar(); }
void tve_imgui_imnodes_end_node_title_bar() { ui::imnodes_end_node_title_bar(); }
void tve_imgui_imnodes_begin_input_attribute(int attribute, int shape) {
  ui::imnodes_begin_input_attribute(attribute, shape);
}
void tve_imgui_imnodes_end_input_attribute() { ui::imnodes_end_input_attribute(); }
void tve_imgui_imnodes_begin_output_attribute(int attribute, int shape) {
  ui::imnodes_begin_output_attribute(attribute, shape);
}
void tve_imgui_imnodes_end_output_attribute() { ui::imnodes_end_output_attribute(); }
void tve_imgui_imnodes_link(int link, int start_attribute, int end_attribute) {
  ui::imnodes_link(link, start_attribute, end_attribute);
}
void tve_imgui_imnodes_minimap(float size_fraction, int corner) { ui::imnodes_minimap(size_fraction, corner); }
void tve_imgui_imnodes_set_node_screen_space_pos(int node, float x, float y) {
  ui::imnodes_set_node_screen_space_pos(node, x, y);
}
void tve_imgui_imnodes_set_node_editor_space_pos(int node, float x, float y) {
  ui::imnodes_set_node_editor_space_pos(node, x, y);
}
void tve_imgui_imnodes_set_node_grid_space_pos(int node, float x, float y) {
  ui::imnodes_set_node_grid_space_pos(node, x, y);
}
void tve_imgui_imnodes_get_node_screen_space_pos(int node, float* position) {
  ui::imnodes_get_node_screen_space_pos(node, position);
}
void tve_imgui_imnodes_get_node_editor_space_pos(int node, float* position) {
  ui::imnodes_get_node_editor_space_pos(node, position);
}
void tve_imgui_imnodes_get_node_grid_space_pos(int node, float* position) {
  ui::imnodes_get_node_grid_space_pos(node, position);
}
void tve_imgui_imnodes_set_node_draggable(int node, bool draggable) { ui::imnodes_set_node_draggable(node, draggable); }
int tve_imgui_imnodes_is_editor_hovered() { return ui::imnodes_is_editor_hovered(); }
int tve_imgui_imnodes_is_node_hovered(int* node) { return ui::imnodes_is_node_hovered(node); }
int tve_imgui_imnodes_is_link_hovered(int* link) { return ui::imnodes_is_link_hovered(link); }
int tve_imgui_imnodes_is_pin_hovered(int* attribute) { return ui::imnodes_is_pin_hovered(attribute); }
int tve_imgui_imnodes_is_link_started(int* attribute) { return ui::imnodes_is_link_started(attribute); }
int tve_imgui_imnodes_is_link_dropped(int* attribute, bool including_detached) {
  return ui::imnodes_is_link_dropped(attribute, including_detached);
}
int tve_imgui_imnodes_is_link_created(int* start_attribute, int* end_attribute) {
  return ui::imnodes_is_link_created(start_attribute, end_attribute);
}
int tve_imgui_imnodes_is_link_created_v2(int* start_node, int* start_attribute, int* end_node, int* end_attribute) {
  return ui::imnodes_is_link_created_v2(start_node, start_attribute, end_node, end_attribute);
}
int tve_imgui_imnodes_is_link_destroyed(int* link) { return ui::imnodes_is_link_destroyed(link); }
int tve_imgui_imnodes_num_selected_nodes() { return ui::imnodes_num_selected_nodes(); }
int tve_imgui_imnodes_num_selected_links() { return ui::imnodes_num_selected_links(); }

void tve_imgui_imnodes_read_selected_nodes() {
  g_nodes.resize(ui::imnodes_num_selected_nodes());
  ui::imnodes_get_selected_nodes(g_nodes.data());
}

void tve_imgui_imnodes_read_selected_links() {
  g_links.resize(ui::imnodes_num_selected_links());
  ui::imnodes_get_selected_links(g_links.data());
}

int tve_imgui_imnodes_get_selected_node(int index, int* node) { return get_id(g_nodes, index, node); }
int tve_imgui_imnodes_get_selected_link(int index, int* link) { return get_id(g_links, index, link); }

void tve_imgui_imnodes_select_node(int node) { ui::imnodes_select_node(node); }
void tve_imgui_imnodes_select_link(int link) { ui::imnodes_select_link(link); }
void tve_imgui_imnodes_clear_node_selection(int node) { ui::imnodes_clear_node_selection(node); }
void tve_imgui_imnodes_clear_link_selection(int link) { ui::imnodes_clear_link_selection(link); }
void tve_imgui_imnodes_clear_nodes_selection() { ui::imnodes_clear_nodes_selection(); }
void tve_imgui_imnodes_clear_links_selection() { ui::imnodes_clear_links_selection(); }
int tve_imgui_imnodes_is_node_selected(int node) { return ui::imnodes_is_node_selected(node); }
int tve_imgui_imnodes_is_link_selected(int link) { return ui::imnodes_is_link_selected(link); }
void tve_imgui_imnodes_push_color_style(int color, const float* rgba) { ui::imnodes_push_color_style(color, rgba); }
void tve_imgui_imnodes_pop_color_style() { ui::imnodes_pop_color_style(); }
void tve_imgui_imnodes_push_style_var(int variable, float value) { ui::imnodes_push_style_var(variable, value); }
void tve_imgui_imnodes_pop_style_var() { ui::imnodes_pop_style_var(); }
