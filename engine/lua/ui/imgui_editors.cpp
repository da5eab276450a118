// tv_imgui: editors, the file browser and tables.

#include "engine/host_api/imgui.h"
#include "engine/lua/binder.h"
#include "engine/lua/ui/imgui.h"

namespace tve {
namespace {

using namespace lua;

/// Gives the cursor's line and column, both from 0.
void color_text_editor_get_cursor_position(int id, int* line, int* column) {
  int position[2] = {};
  tve_imgui_color_text_editor_get_cursor_position(id, position);
  *column = position[0];
  *line = position[1];
}

constexpr luaL_Reg kEntries[] = {
    {"color_text_editor_create", entry<tve_imgui_color_text_editor_create>},
    {"color_text_editor_kill", entry<tve_imgui_color_text_editor_kill>},
    {"color_text_editor_render", entry<tve_imgui_color_text_editor_render>},
    {"color_text_editor_get_text", entry<tve_imgui_color_text_editor_get_text, result>},
    {"color_text_editor_set_text", entry<tve_imgui_color_text_editor_set_text>},
    {"color_text_editor_set_language", entry<tve_imgui_color_text_editor_set_language>},
    {"color_text_editor_set_palette", entry<tve_imgui_color_text_editor_set_palette>},
    {"color_text_editor_set_property_bool", entry<tve_imgui_color_text_editor_set_property_bool>},
    {"color_text_editor_set_property_int", entry<tve_imgui_color_text_editor_set_property_int>},
    {"color_text_editor_get_total_lines", entry<tve_imgui_color_text_editor_get_total_lines, result>},
    {"color_text_editor_get_selected_text", entry<tve_imgui_color_text_editor_get_selected_text, result>},
    {"color_text_editor_get_current_line_text", entry<tve_imgui_color_text_editor_get_current_line_text, result>},
    {"color_text_editor_get_cursor_position", entry<color_text_editor_get_cursor_position>},
    {"color_text_editor_palette_set_color", entry<tve_imgui_color_text_editor_palette_set_color, param<3, Ins<4>>>},
    {"color_text_editor_palette_get_color", entry<tve_imgui_color_text_editor_palette_get_color, param<3, Outs<4>>>},
    {"color_text_editor_copy_paste_cut", entry<tve_imgui_color_text_editor_copy_paste_cut>},
    {"color_text_editor_selection", entry<tve_imgui_color_text_editor_selection>},
    {"color_text_editor_is_text_changed", entry<tve_imgui_color_text_editor_is_text_changed, result>},
    {"get_mouse_pos", entry<tve_imgui_get_mouse_pos>},
    {"get_mouse_pos_on_opening_current_popup", entry<tve_imgui_get_mouse_pos_on_opening_current_popup>},
    {"memory_editor_create", entry<tve_imgui_memory_editor_create, integers>},
    {"memory_editor_kill", entry<tve_imgui_memory_editor_kill>},
    {"memory_editor_resize", entry<tve_imgui_memory_editor_resize, integers>},
    {"memory_editor_draw_window", entry<tve_imgui_memory_editor_draw_window>},
    {"memory_editor_draw_contents", entry<tve_imgui_memory_editor_draw_contents>},
    {"memory_editor_set_value_1u8", entry<tve_imgui_memory_editor_set_data_1u8, integers>},
    {"memory_editor_set_data_from_texture", entry<tve_imgui_memory_editor_set_data_from_texture>},
    {"memory_editor_read_data_from_file", entry<tve_imgui_memory_editor_read_data_from_file>},
    {"memory_editor_write_data_to_file", entry<tve_imgui_memory_editor_write_data_to_file>},
    {"memory_editor_read_data_from_buffer", entry<tve_imgui_memory_editor_read_data_from_buffer, integers>},
    {"memory_editor_write_data_to_buffer", entry<tve_imgui_memory_editor_write_data_to_buffer, integers>},
    {"get_item_rect_min", entry<tve_imgui_get_item_rect_min>},
    {"get_item_rect_max", entry<tve_imgui_get_item_rect_max>},
    {"push_clip_rect", entry<tve_imgui_push_clip_rect, param<1, Int>, param<2, Int>, param<3, Int>, param<4, Int>>},
    {"pop_clip_rect", entry<tve_imgui_pop_clip_rect>},
    {"invisible_button", entry<tve_imgui_invisible_button, result>},
    {"file_browser_init", entry<tve_imgui_file_browser_init>},
    {"file_browser_set_title", entry<tve_imgui_file_browser_set_title>},
    {"file_browser_set_current_directory", entry<tve_imgui_file_browser_set_current_directory>},
    {"file_browser_clear_type_filters", entry<tve_imgui_file_browser_clear_type_filters>},
    {"file_browser_add_type_filter", entry<tve_imgui_file_browser_add_type_filter>},
    {"file_browser_open", entry<tve_imgui_file_browser_open>},
    {"file_browser_close", entry<tve_imgui_file_browser_close>},
    {"file_browser_is_opened", entry<tve_imgui_file_browser_is_opened, result>},
    {"file_browser_display", entry<tve_imgui_file_browser_display>},
    {"file_browser_has_selected", entry<tve_imgui_file_browser_has_selected, result>},
    {"file_browser_get_selected", entry<tve_imgui_file_browser_get_selected, result>},
    {"begin_table", entry<tve_imgui_begin_table, result, param<4, Ins<2>>>},
    {"table_begin", entry<tve_imgui_begin_table, result, param<4, Ins<2>>>},
    {"end_table", entry<tve_imgui_end_table>},
    {"table_end", entry<tve_imgui_end_table>},
    {"table_next_row", entry<tve_imgui_table_next_row>},
    {"table_next_column", entry<tve_imgui_table_next_column, result>},
    {"table_set_column_index", entry<tve_imgui_table_set_column_index, result>},
    {"table_setup_column", entry<tve_imgui_table_setup_column, integers>},
    {"table_setup_scroll_freeze", entry<tve_imgui_table_setup_scroll_freeze>},
    {"table_headers_row", entry<tve_imgui_table_headers_row>},
    {"table_angled_headers_row", entry<tve_imgui_table_angled_headers_row>},
    {"table_header", entry<tve_imgui_table_header>},
    {"table_get_column_count", entry<tve_imgui_table_get_column_count, result>},
    {"table_get_column_index", entry<tve_imgui_table_get_column_index, result>},
    {"table_get_row_index", entry<tve_imgui_table_get_row_index, result>},
    {"table_get_column_name", entry<tve_imgui_table_get_column_name, result>},
    {"table_get_column_flags", entry<tve_imgui_table_get_column_flags, result>},
    {"table_set_bg_color", entry<tve_imgui_table_set_bg_color, param<2, Ins<4>>>},
    {"table_set_column_enabled", entry<tve_imgui_table_set_column_enabled>},
    {"begin_disabled", entry<tve_imgui_begin_disabled>},
    {"end_disabled", entry<tve_imgui_end_disabled>},
};

}  // namespace

constinit const Entries kImGuiEditorEntries = kEntries;

}  // namespace tve
