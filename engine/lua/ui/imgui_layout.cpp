// tv_imgui: layout, menus, popups, draw lists and fonts.

#include <algorithm>
#include <cmath>

#include "engine/core/utils.h"
#include "engine/host_api/imgui.h"
#include "engine/lua/binder.h"
#include "engine/lua/ui/imgui.h"

namespace tve {
namespace {

using namespace lua;

void warn_of_list_clipping(const char* entry) {
  Utils::tracef_warning(
      "tv_imgui.%s() is deprecated and empty. Use tv_imgui.list_clipper_begin(), tv_imgui.list_clipper_step() and "
      "tv_imgui.list_clipper_end().",
      entry);
}

/// Deprecated: only logs a warning, and gives two zeros.
void list_clipping_begin(int*, int*) { warn_of_list_clipping("list_clipping_begin"); }
/// Deprecated: only logs a warning.
void list_clipping_end() { warn_of_list_clipping("list_clipping_end"); }

/// The last item on the screen, in whole pixels: left, top, right and bottom.
void get_item_rect(int* rect) {
  float exact[4] = {};
  tve_imgui_get_item_rect(exact);
  std::ranges::transform(exact, rect, [](float edge) { return std::abs(edge) < 1e9f ? static_cast<int>(edge) : 0; });
}

constexpr luaL_Reg kEntries[] = {
    {"add_bezier_curve_to_drawlist", entry<tve_imgui_add_bezier_curve_to_drawlist, param<1, Ins<2>>, param<2, Ins<2>>,
                                           param<3, Ins<2>>, param<4, Ins<2>>, param<5, Ins<4>>>},
    {"add_circle_to_drawlist", entry<tve_imgui_add_circle_to_drawlist, param<1, Ins<2>>, param<3, Ins<4>>>},
    {"add_line_to_drawlist", entry<tve_imgui_add_line_to_drawlist, param<5, Ins<4>>>},
    {"add_quad_to_drawlist", entry<tve_imgui_add_quad_to_drawlist, param<1, Ins<2>>, param<2, Ins<2>>, param<3, Ins<2>>,
                                   param<4, Ins<2>>, param<5, Ins<4>>>},
    {"add_rect_to_drawlist",
     entry<tve_imgui_add_rect_to_drawlist, param<1, Ins<2>>, param<2, Ins<2>>, param<3, Ins<4>>>},
    {"add_rect_filled_multicolor_to_drawlist",
     entry<tve_imgui_add_rect_filled_multicolor_to_drawlist, param<1, Ins<2>>, param<2, Ins<2>>, param<3, Ins<4>>,
           param<4, Ins<4>>, param<5, Ins<4>>, param<6, Ins<4>>>},
    {"add_triangle_to_drawlist",
     entry<tve_imgui_add_triangle_to_drawlist, param<1, Ins<2>>, param<2, Ins<2>>, param<3, Ins<2>>, param<4, Ins<4>>>},
    {"add_text_to_drawlist", entry<tve_imgui_add_text_to_drawlist, param<2, Ins<2>>, param<4, Ins<4>>>},
    {"select_draw_list", entry<tve_imgui_select_draw_list>},
    {"columns", entry<tve_imgui_columns>},
    {"column_next", entry<tve_imgui_column_next>},
    {"dummy", entry<tve_imgui_add_dummy>},
    {"get_content_region_available_width", entry<tve_imgui_get_content_region_available_width, result>},
    {"get_content_region_available", entry<tve_imgui_get_content_region_available>},
    {"get_cursor_start_pos", entry<tve_imgui_get_cursor_start_pos>},
    {"get_cursor_screen_pos", entry<tve_imgui_get_cursor_screen_pos>},
    {"get_cursor_pos", entry<tve_imgui_get_cursor_pos>},
    {"gizmo_begin_frame", entry<tve_imgui_gizmo_begin_frame>},
    {"gizmo_set_rect", entry<tve_imgui_gizmo_set_rect>},
    {"gizmo_manipulate", entry<tve_imgui_gizmo_manipulate, result>},
    {"gizmo_decompose_matrix_to_components",
     entry<tve_imgui_gizmo_decompose_matrix_to_components, param<2, Outs<3>>, param<3, Outs<3>>, param<4, Outs<3>>>},
    {"gizmo_is_using", entry<tve_imgui_gizmo_is_using, result>},
    {"gizmo_is_over", entry<tve_imgui_gizmo_is_over, result>},
    {"gizmo_enable", entry<tve_imgui_gizmo_enable>},
    {"group_begin", entry<tve_imgui_group_begin>},
    {"group_end", entry<tve_imgui_group_end>},
    {"add_font_from_file", entry<tve_imgui_add_font_from_file, result, param<1, Fixed<nullptr>>>},
    {"add_font_from_zip_file", entry<tve_imgui_add_font_from_file, result>},
    {"add_font_from_buffer", entry<tve_imgui_add_font_from_buffer, result, param<1, Plain>>},
    {"set_font_glyph_offset", entry<tve_imgui_set_font_glyph_offset>},
    {"rebuild_all_fonts", entry<tve_imgui_rebuild_all_fonts>},
    {"kill_all_fonts", entry<tve_imgui_kill_all_fonts>},
    {"push_font", entry<tve_imgui_push_font>},
    {"push_font_v2", entry<tve_imgui_push_font_v2>},
    {"pop_font", entry<tve_imgui_pop_font>},
    {"set_default_font", entry<tve_imgui_set_default_font>},
    {"reset_default_font", entry<tve_imgui_reset_default_font>},
    {"set_font_global_scale", entry<tve_imgui_set_font_global_scale>},
    {"menu_begin_main_bar", entry<tve_imgui_menu_begin_main_bar, result>},
    {"menu_end_main_bar", entry<tve_imgui_menu_end_main_bar>},
    {"menu_begin_bar", entry<tve_imgui_menu_begin_bar, result>},
    {"menu_end_bar", entry<tve_imgui_menu_end_bar>},
    {"menu_begin", entry<tve_imgui_menu_begin, result>},
    {"menu_end", entry<tve_imgui_menu_end>},
    {"menu_item", entry<tve_imgui_menu_item, result>},
    {"set_next_item_width", entry<tve_imgui_set_next_item_width>},
    {"push_item_width", entry<tve_imgui_push_item_width>},
    {"pop_item_width", entry<tve_imgui_pop_item_width>},
    {"set_cur_font_display_offset", entry<tve_imgui_set_cur_font_display_offset>},
    {"get_cur_font_display_offset", entry<tve_imgui_get_cur_font_display_offset>},
    {"set_item_default_focus", entry<tve_imgui_set_item_default_focus>},
    {"set_keyboard_focus_here", entry<tve_imgui_set_keyboard_focus_here>},
    {"widget", entry<tve_imgui_add_widget>},
    {"column_get_width", entry<tve_imgui_column_get_width, result>},
    {"column_set_width", entry<tve_imgui_column_set_width>},
    {"column_get_offset", entry<tve_imgui_column_get_offset, result>},
    {"column_set_offset", entry<tve_imgui_column_set_offset>},
    {"get_font_size", entry<tve_imgui_get_font_size, result>},
    {"calc_text_size",
     entry<tve_imgui_calc_text_size, param<2, Fixed<nullptr>>, param<3, Fixed<false>>, param<4, Fixed<-1>>>},
    {"popup_open", entry<tve_imgui_popup_open>},
    {"popup_begin", entry<tve_imgui_popup_begin, result>},
    {"popup_begin_context_item", entry<tve_imgui_popup_begin_context, result>},
    {"popup_end", entry<tve_imgui_popup_end>},
    {"get_text_line_height_with_spacing", entry<tve_imgui_get_text_line_height_with_spacing, result>},
    {"get_text_line_height", entry<tve_imgui_get_text_line_height, result>},
    {"list_clipping_begin", entry<list_clipping_begin>},
    {"list_clipping_end", entry<list_clipping_end>},
    {"list_clipper_create", entry<tve_imgui_list_clipper_create>},
    {"list_clipper_kill", entry<tve_imgui_list_clipper_kill>},
    {"list_clipper_begin", entry<tve_imgui_list_clipper_begin, result>},
    {"list_clipper_step", entry<tve_imgui_list_clipper_step, result>},
    {"list_clipper_end", entry<tve_imgui_list_clipper_end>},
    {"underline", entry<tve_imgui_underline, param<1, Ins<4>>>},
    {"indent", entry<tve_imgui_indent>},
    {"unindent", entry<tve_imgui_unindent>},
    {"get_item_rect", entry<get_item_rect, param<1, Outs<4>>>},
    {"same_line", entry<tve_imgui_same_line>},
    {"separator", entry<tve_imgui_separator>},
    {"spacing", entry<tve_imgui_spacing>},
    {"bullet", entry<tve_imgui_bullet>},
    {"imguizmoquat_gizmo3d_v1", entry<tve_imgui_imguizmoquat3d_v1>},
    {"imguizmoquat_gizmo3d_v2",
     entry<tve_imgui_imguizmoquat3d_v2, param<4, Ins<4>>, param<5, Outs<4>>, param<6, Fixed<nullptr>>>},
    {"imguizmoquat_gizmo3d_v3",
     entry<tve_imgui_imguizmoquat3d_v2, param<4, Ins<4>>, param<5, Fixed<nullptr>>, param<6, Outs<16>>>},
};

}  // namespace

constinit const Entries kImGuiLayoutEntries = kEntries;

}  // namespace tve
