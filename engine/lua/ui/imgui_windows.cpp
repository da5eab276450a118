// tv_imgui: frames, windows and style.

#include <algorithm>
#include <cmath>

#include "engine/host_api/imgui.h"
#include "engine/lua/binder.h"
#include "engine/lua/ui/imgui.h"

namespace tve {
namespace {

using namespace lua;

/// Any number, cut to a whole pixel.
int pixel(float value) { return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -1e9f, 1e9f)); }
int read_pixel(lua_State* L, int index) { return pixel(arg<float>(L, index)); }
using Pixel = lua::detail::ReadWith<read_pixel>;

/// An integer for which a text does not do.
int read_condition(lua_State* L, int index) { return lua_type(L, index) == LUA_TNUMBER ? arg<int>(L, index) : 0; }
using Condition = lua::detail::ReadWith<read_condition>;

/// Begins a window, size first, and answers whether its contents are visible; call `window_end` either way. The later
/// versions have a close button, and answer 0 as well in the frame in which it is clicked.
int window_begin(const char* title, float width, float height, float x, float y, int flags, int pos_condition,
                 int size_condition, int* open) {
  return tve_imgui_begin(title, pixel(x), pixel(y), pixel(width), pixel(height), flags, pos_condition, size_condition,
                         open);
}

constexpr luaL_Reg kEntries[] = {
    {"frame_begin", entry<tve_imgui_frame_begin, flags>},
    {"frame_begin_v2", entry<tve_imgui_frame_begin_v2, flags>},
    {"frame_end", entry<tve_imgui_frame_end>},
    {"frame_render", entry<tve_imgui_frame_render>},
    {"get_color", entry<tve_imgui_get_color, param<2, Outs<4>>>},
    {"get_version", entry<tve_imgui_get_version>},
    {"get_window_size", entry<tve_imgui_get_window_pos_size, param<1, Fixed<nullptr>>, param<2, Fixed<nullptr>>>},
    {"get_window_pos", entry<tve_imgui_get_window_pos_size, param<3, Fixed<nullptr>>, param<4, Fixed<nullptr>>>},
    {"get_window_pos_size", entry<tve_imgui_get_window_pos_size>},
    {"set_next_window_pos", entry<tve_imgui_set_next_window_pos, param<1, Pixel>, param<2, Pixel>>},
    {"set_next_window_size",
     entry<tve_imgui_set_next_window_size, param<1, Pixel>, param<2, Pixel>, param<3, Condition>>},
    {"set_next_window_size_constraints", entry<tve_imgui_set_next_window_size_constraints>},
    {"set_next_window_collapsed", entry<tve_imgui_set_next_window_collapsed>},
    {"set_next_window_focus", entry<tve_imgui_set_next_window_focus>},
    {"set_next_window_bg_alpha", entry<tve_imgui_set_next_window_bg_alpha>},
    {"set_next_window_scroll", entry<tve_imgui_set_next_window_scroll>},
    {"set_window_size", entry<tve_imgui_set_window_size, param<4, Condition>>},
    {"set_window_pos", entry<tve_imgui_set_window_pos, param<4, Condition>>},
    {"set_window_collapsed", entry<tve_imgui_set_window_collapsed, param<3, Condition>>},
    {"set_window_focus", entry<tve_imgui_set_window_focus>},
    {"init", in_window<tve_imgui_init, result>},
    {"init_v2", in_window<tve_imgui_init_v2, result>},
    {"is_window_hovered", entry<tve_imgui_is_window_hovered, result>},
    {"is_any_window_hovered", entry<tve_imgui_is_any_window_hovered, result>},
    {"push_style_var_1f", entry<tve_imgui_push_style_var_1f>},
    {"push_style_var_2f", entry<tve_imgui_push_style_var_2f>},
    {"pop_style_var", entry<tve_imgui_pop_style_var>},
    {"set_item_spacing", entry<tve_imgui_set_item_spacing>},
    {"get_item_spacing", entry<tve_imgui_get_item_spacing>},
    {"set_color", entry<tve_imgui_set_color>},
    {"set_frame_border_size", entry<tve_imgui_set_frame_border_size>},
    {"set_frame_rounding", entry<tve_imgui_set_frame_rounding>},
    {"set_style_colors", entry<tve_imgui_set_style_colors>},
    {"set_window_border_size", entry<tve_imgui_set_window_border_size>},
    {"set_window_rounding", entry<tve_imgui_set_window_rounding>},
    {"set_rounding", entry<tve_imgui_set_rounding, result>},
    {"show_demo_window", entry<tve_imgui_frame_show_test_window>},
    {"show_test_window", entry<tve_imgui_frame_demo>},
    {"terminate", in_window<tve_imgui_terminate>},
    {"get_scroll", entry<tve_imgui_get_scroll>},
    {"get_scroll_max", entry<tve_imgui_get_scroll_max>},
    {"set_scroll", entry<tve_imgui_set_scroll>},
    {"set_scroll_here_y", entry<tve_imgui_set_scroll_here_y>},
    {"set_scroll_from_pos_y", entry<tve_imgui_set_scroll_from_pos_y>},
    {"window_begin", entry<window_begin, result, param<9, Fixed<nullptr>>>},
    {"window_begin_v2", entry<window_begin, result, preset<1>>},
    {"window_begin_v3", entry<tve_imgui_begin_v2, result, preset<1>>},
    {"window_end", entry<tve_imgui_end>},
    {"show_metrics_window", entry<tve_imgui_show_metrics_window>},
    {"show_stack_tool_window", entry<tve_imgui_show_stack_tool_window>},
    {"show_debug_log_window", entry<tve_imgui_show_debug_log_window>},
    {"set_next_window_content_size", entry<tve_imgui_set_next_window_content_size>},
    {"begin_child", entry<tve_imgui_begin_child, result>},
    {"begin_child_v2", entry<tve_imgui_begin_child_v2, result>},
    {"end_child", entry<tve_imgui_end_child>},
    {"push_style_color", entry<tve_imgui_push_style_color, param<2, Ins<4>>>},
    {"pop_style_color", entry<tve_imgui_pop_style_color>},
    {"set_indent_spacing", entry<tve_imgui_set_indent_spacing>},
};

}  // namespace

constinit const Entries kImGuiWindowEntries = kEntries;

}  // namespace tve
