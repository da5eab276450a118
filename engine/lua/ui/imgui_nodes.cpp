// tv_imgui: the node editor.

#include "engine/host_api/imgui.h"
#include "engine/lua/binder.h"
#include "engine/lua/ui/imgui.h"

namespace tve {
namespace {

using namespace lua;

constexpr luaL_Reg kEntries[] = {
    {"imnodes_begin_node_editor", entry<tve_imgui_imnodes_begin_node_editor>},
    {"imnodes_end_node_editor", entry<tve_imgui_imnodes_end_node_editor>},
    {"imnodes_begin_node", entry<tve_imgui_imnodes_begin_node>},
    {"imnodes_end_node", entry<tve_imgui_imnodes_end_node>},
    {"imnodes_begin_output_attribute", entry<tve_imgui_imnodes_begin_output_attribute>},
    {"imnodes_end_output_attribute", entry<tve_imgui_imnodes_end_output_attribute>},
    {"imnodes_begin_input_attribute", entry<tve_imgui_imnodes_begin_input_attribute>},
    {"imnodes_end_input_attribute", entry<tve_imgui_imnodes_end_input_attribute>},
    {"imnodes_begin_node_title_bar", entry<tve_imgui_imnodes_begin_node_title_bar>},
    {"imnodes_end_node_title_bar", entry<tve_imgui_imnodes_end_node_title_bar>},
    {"imnodes_link", entry<tve_imgui_imnodes_link>},
    {"imnodes_set_node_screen_space_pos", entry<tve_imgui_imnodes_set_node_screen_space_pos>},
    {"imnodes_set_node_editor_space_pos", entry<tve_imgui_imnodes_set_node_editor_space_pos>},
    {"imnodes_set_node_grid_space_pos", entry<tve_imgui_imnodes_set_node_grid_space_pos>},
    {"imnodes_get_node_screen_space_pos", entry<tve_imgui_imnodes_get_node_screen_space_pos, param<2, Outs<2>>>},
    {"imnodes_get_node_editor_space_pos", entry<tve_imgui_imnodes_get_node_editor_space_pos, param<2, Outs<2>>>},
    {"imnodes_get_node_grid_space_pos", entry<tve_imgui_imnodes_get_node_grid_space_pos, param<2, Outs<2>>>},
    {"imnodes_set_node_draggable", entry<tve_imgui_imnodes_set_node_draggable>},
    {"imnodes_is_editor_hovered", entry<tve_imgui_imnodes_is_editor_hovered, result>},
    {"imnodes_is_node_hovered", entry<tve_imgui_imnodes_is_node_hovered, result, preset<-1>>},
    {"imnodes_is_link_hovered", entry<tve_imgui_imnodes_is_link_hovered, result, preset<-1>>},
    {"imnodes_is_pin_hovered", entry<tve_imgui_imnodes_is_pin_hovered, result, preset<-1>>},
    {"imnodes_num_selected_nodes", entry<tve_imgui_imnodes_num_selected_nodes, result>},
    {"imnodes_read_selected_nodes", entry<tve_imgui_imnodes_read_selected_nodes>},
    {"imnodes_get_selected_node", entry<tve_imgui_imnodes_get_selected_node, preset<-1>>},
    {"imnodes_num_selected_links", entry<tve_imgui_imnodes_num_selected_links, result>},
    {"imnodes_read_selected_links", entry<tve_imgui_imnodes_read_selected_links>},
    {"imnodes_get_selected_link", entry<tve_imgui_imnodes_get_selected_link, preset<-1>>},
    {"imnodes_clear_nodes_selection", entry<tve_imgui_imnodes_clear_nodes_selection>},
    {"imnodes_clear_links_selection", entry<tve_imgui_imnodes_clear_links_selection>},
    {"imnodes_is_link_started", entry<tve_imgui_imnodes_is_link_started, result, preset<-1>>},
    {"imnodes_is_link_dropped", entry<tve_imgui_imnodes_is_link_dropped, result, preset<-1>>},
    {"imnodes_is_link_created", entry<tve_imgui_imnodes_is_link_created, result, preset<-1>>},
    {"imnodes_is_link_created_v2", entry<tve_imgui_imnodes_is_link_created_v2, result, preset<-1>>},
    {"imnodes_is_link_destroyed", entry<tve_imgui_imnodes_is_link_destroyed, result, preset<-1>>},
    {"imnodes_push_color_style", entry<tve_imgui_imnodes_push_color_style, param<2, Ins<4>>>},
    {"imnodes_pop_color_style", entry<tve_imgui_imnodes_pop_color_style>},
    {"imnodes_push_style_var", entry<tve_imgui_imnodes_push_style_var>},
    {"imnodes_pop_style_var", entry<tve_imgui_imnodes_pop_style_var>},
    {"imnodes_select_node", entry<tve_imgui_imnodes_select_node>},
    {"imnodes_clear_node_selection", entry<tve_imgui_imnodes_clear_node_selection>},
    {"imnodes_is_node_selected", entry<tve_imgui_imnodes_is_node_selected, result>},
    {"imnodes_select_link", entry<tve_imgui_imnodes_select_link>},
    {"imnodes_clear_link_selection", entry<tve_imgui_imnodes_clear_link_selection>},
    {"imnodes_is_link_selected", entry<tve_imgui_imnodes_is_link_selected, result>},
    {"imnodes_minimap", entry<tve_imgui_imnodes_minimap>},
};

}  // namespace

constinit const Entries kImGuiNodeEntries = kEntries;

}  // namespace tve
