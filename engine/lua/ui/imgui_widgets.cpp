// tv_imgui: widgets, and the older names.

#include <algorithm>
#include <vector>

#include "core/runtime/text.h"
#include "engine/core/utils.h"
#include "engine/host_api/imgui.h"
#include "engine/lua/binder.h"
#include "engine/lua/printed.h"
#include "engine/lua/ui/imgui.h"

namespace tve {
namespace {

using namespace lua;

constexpr int kDefaultLength = 4096;
constexpr int kLongestText = 1 << 24;

constexpr const char* kNotAllowed = "[_NOT_ALLOWED_]";
constexpr Substitutes kSubstitutes{.nil = "[nil]", .boolean = kNotAllowed, .other = kNotAllowed, .absent = kNotAllowed};
using AnyText = Printed<kSubstitutes>;

/// Lets `field(buffer, size)` edit a copy of `initial` in a buffer of `size` bytes, and gives the outcome.
template <typename Field>
std::string edit(const char* initial, size_t size, Field field) {
  std::vector<char> buffer(size);
  tvc::utils::copy_text(buffer.data(), size, tvc::utils::view(initial));
  field(buffer.data(), size);
  return buffer.data();
}

size_t length_or_default(int length) { return length > 0 ? std::min(length, kLongestText) : kDefaultLength; }

/// Edits a line of at most `max_length` bytes, 4096 for 0. Gives the text, and whether it changed.
void input_text(const char* label, int max_length, const char* initial, int flags, std::string* text, int* changed) {
  *text = edit(initial, length_or_default(max_length) + 1,
               [&](char* buffer, size_t size) { tve_imgui_input_text(label, size, buffer, flags, changed); });
}

/// Edits a line of at most 255 bytes. Gives the text, and whether it changed.
void input_text256(const char* label, const char* initial, int flags, std::string* text, int* changed) {
  *text = edit(initial, 256, [&](char* buffer, size_t) { tve_imgui_input_text256(label, buffer, flags, changed); });
}

/// Edits lines in a buffer of `buffer_size` bytes, 4096 for 0. Gives the text, and whether it changed.
void input_text_multiline(const char* label, const char* initial, int buffer_size, float width, float height, int flags,
                          std::string* text, int* changed) {
  *text = edit(initial, length_or_default(buffer_size), [&](char* buffer, size_t size) {
    tve_imgui_input_text_multiline(label, buffer, size, width, height, flags, changed);
  });
}

/// Deprecated: only logs a warning.
int tab_bar_add() {
  Utils::tracef_warning(
      "tv_imgui.tab_bar_add() is DEPRECATED and disabled - use tv_imgui.tab_item_begin() and tv_imgui.tab_item_end().");
  return 0;
}

constexpr luaL_Reg kEntries[] = {
    {"button", entry<tve_imgui_button, result>},
    {"button_arrow", entry<tve_imgui_button_arrow, result>},
    {"checkbox", entry<tve_imgui_checkbox, result>},
    {"collapsing_header", entry<tve_imgui_collapsing_header, result>},
    {"color_edit_rgba", entry<tve_imgui_color_edit_4f, param<2, Outs<4>>, param<3, Ins<4>>, param<4, Fixed<0>>>},
    {"color_edit_rgba_v2", entry<tve_imgui_color_edit_4f, param<2, Outs<4>>, param<3, Ins<4>>>},
    {"color_picker_rgba", entry<tve_imgui_color_picker_4f, param<2, Outs<4>>, param<3, Ins<4>>, param<4, Fixed<0>>>},
    {"color_picker_rgba_v2", entry<tve_imgui_color_picker_4f, param<2, Outs<4>>, param<3, Ins<4>>>},
    {"combo_box_create", entry<tve_imgui_combo_box_create, result>},
    {"combo_box_add_item", entry<tve_imgui_combo_box_add_item, integers>},
    {"combo_box_draw", entry<tve_imgui_combo_box_draw, result, integers, param<3, Fixed<-1>>>},
    {"combo_box_draw_v2", entry<tve_imgui_combo_box_draw, result, integers>},
    {"list_box_draw", entry<tve_imgui_list_box_draw, result, integers, param<3, Fixed<-1>>>},
    {"list_box_draw_v2", entry<tve_imgui_list_box_draw, result, integers>},
    {"list_box_begin", entry<tve_imgui_list_box_begin, result, integers>},
    {"list_box_end", entry<tve_imgui_list_box_end>},
    {"image", entry<tve_imgui_image>},
    {"image_with_bg", entry<tve_imgui_image_with_bg, param<4, Ins<4>>, param<5, Ins<4>>>},
    {"image_button", entry<tve_imgui_image_button, result>},
    {"is_any_item_hovered", entry<tve_imgui_is_any_item_hovered, result>},
    {"is_item_clicked", entry<tve_imgui_is_item_clicked, result>},
    {"is_item_hovered", entry<tve_imgui_is_item_hovered, result>},
    {"plotline_create", entry<tve_imgui_plotline_create, result, integers>},
    {"plotline_draw", entry<tve_imgui_plotline_draw, integers>},
    {"plotline_draw_v2", entry<tve_imgui_plotline_draw_v2, integers>},
    {"plotline_get_value1f", entry<tve_imgui_plotline_get_value1f, integers>},
    {"plotline_set_value1f", entry<tve_imgui_plotline_set_value1f, integers>},
    {"progress_bar", entry<tve_imgui_progress_bar>},
    {"radio_button", entry<tve_imgui_radio_button, result>},
    {"set_tooltip", entry<tve_imgui_set_tooltip>},
    {"slider_1i", entry<tve_imgui_slider_1i, result, param<5, Fixed<0>>>},
    {"slider_1i_v2", entry<tve_imgui_slider_1i, result>},
    {"slider_1f", entry<tve_imgui_slider_1f, result, param<6, Fixed<nullptr>>>},
    {"slider_2f", entry<tve_imgui_slider_2f, param<2, Outs<2>>, param<3, Ins<2>>, param<7, Fixed<nullptr>>>},
    {"slider_3f", entry<tve_imgui_slider_3f, param<2, Outs<3>>, param<3, Ins<3>>, param<7, Fixed<nullptr>>>},
    {"slider_4f", entry<tve_imgui_slider_4f, param<2, Outs<4>>, param<3, Ins<4>>, param<7, Fixed<nullptr>>>},
    {"tab_bar_add", entry<tab_bar_add, result>},
    {"tab_bar_begin", entry<tve_imgui_tab_bar_begin, result>},
    {"tab_bar_begin_v2", entry<tve_imgui_tab_bar_begin_v2, result>},
    {"tab_bar_end", entry<tve_imgui_tab_bar_end>},
    {"tab_item_begin", entry<tve_imgui_tab_item_begin, result, param<2, Ins<1>>>},
    {"tab_item_begin_v2", entry<tve_imgui_tab_item_begin, result, param<2, Fixed<nullptr>>>},
    {"tab_item_end", entry<tve_imgui_tab_item_end>},
    {"tab_item_set_closed", entry<tve_imgui_tab_item_set_closed>},
    {"text", entry<tve_imgui_text, param<1, AnyText>>},
    {"text_rgba", entry<tve_imgui_text_rgba, param<1, AnyText>>},
    {"text_wrapped", entry<tve_imgui_text_wrapped, param<1, AnyText>>},
    {"tree_node", entry<tve_imgui_tree_node, result>},
    {"tree_node_ex", entry<tve_imgui_tree_node_ex, result>},
    {"tree_node_leaf", entry<tve_imgui_tree_node_leaf, result>},
    {"tree_node_leaf_v2", entry<tve_imgui_tree_node_ex, result>},
    {"tree_pop", entry<tve_imgui_tree_pop>},
    {"vslider_1i", entry<tve_imgui_vslider_1i, result, param<7, Fixed<0>>>},
    {"vslider_1i_v2", entry<tve_imgui_vslider_1i, result>},
    {"vslider_1f", entry<tve_imgui_vslider_1f, result>},
    {"text_unformatted_v1", entry<tve_imgui_text_unformatted, param<2, Fixed<nullptr>>>},
    {"text_unformatted_v2", entry<tve_imgui_text_unformatted, param<2, Fixed<nullptr>>>},
    {"selectable", entry<tve_imgui_selectable, result, param<4, Fixed<nullptr>>>},
    {"url", entry<tve_imgui_url, result>},
    {"is_mouse_clicked", entry<tve_imgui_is_mouse_clicked, result>},
    {"input_text", entry<input_text>},
    {"input_text_multiline", entry<input_text_multiline>},
    {"input_int", entry<tve_imgui_input_int, param<2, InOuts<>>>},
    {"input_float", entry<tve_imgui_input_float, param<2, InOuts<>>>},
};

constexpr luaL_Reg kOlderEntries[] = {
    {"_stop_dump_", _stop_dump_},
    {"clipboard_set_text", entry<tve_imgui_clipboard_set_text>},
    {"clipboard_get_text_64k", entry<tve_imgui_clipboard_get_text, text_size<65536>, param<2, Fixed<65536>>>},
    {"show_demo", entry<tve_imgui_frame_demo>},
    {"input_text256", entry<input_text256, param<3, Fixed<0>>>},
    {"input_text256_v2", entry<input_text256>},
    {"gizmo_recompose_matrix_from_components",
     entry<tve_imgui_gizmo_recompose_matrix_from_components, param<2, Ins<3>>, param<3, Ins<3>>, param<4, Ins<3>>>},
    {"gizmo_set_draw_list", entry<tve_imgui_gizmo_set_draw_list>},
    {"input_1f", entry<tve_imgui_input_1f, param<2, InOuts<1>>, param<3, Fixed<0>>, param<4, Fixed<nullptr>>>},
    {"input_1f_v2", entry<tve_imgui_input_1f, param<2, InOuts<1>>>},
    {"input_2f", entry<tve_imgui_input_2f, param<2, InOuts<2>>, param<3, Fixed<0>>, param<4, Fixed<nullptr>>>},
    {"input_2f_v2", entry<tve_imgui_input_2f, param<2, InOuts<2>>>},
    {"input_3f", entry<tve_imgui_input_3f, param<2, InOuts<3>>, param<3, Fixed<0>>, param<4, Fixed<nullptr>>>},
    {"input_3f_v2", entry<tve_imgui_input_3f, param<2, InOuts<3>>>},
    {"input_4f", entry<tve_imgui_input_4f, param<2, InOuts<4>>, param<3, Fixed<0>>, param<4, Fixed<nullptr>>>},
    {"input_4f_v2", entry<tve_imgui_input_4f, param<2, InOuts<4>>>},
    {"add_dummy", entry<tve_imgui_add_dummy>},
};

}  // namespace

constinit const Entries kImGuiWidgetEntries = kEntries;
constinit const Entries kImGuiOlderEntries = kOlderEntries;

}  // namespace tve
