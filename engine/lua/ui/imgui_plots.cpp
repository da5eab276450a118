// tv_imgui: plots.

#include "engine/core/utils.h"
#include "engine/host_api/imgui.h"
#include "engine/lua/binder.h"
#include "engine/lua/ui/imgui.h"

namespace tve {
namespace {

using namespace lua;

/// Sets the range of the y axis (1) or the x axis (any other number): always (condition 0 or 1), or once (2).
void implot_setup_axis_limits(int axis, float minimum, float maximum, int condition) {
  tve_imgui_implot_setup_axis_limits(axis, minimum, maximum, condition);
}

/// Deprecated: only logs a warning.
void implot_set_built_in_colormap() {
  Utils::tracef_warning(
      "tv_imgui.implot_set_built_in_colormap() is deprecated and empty. Try tv_imgui.implot_push_colormap() and "
      "tv_imgui.implot_pop_colormap().");
}

/// Deprecated: only logs a warning.
void implot_set_colormap() { Utils::tracef_warning("tv_imgui.implot_set_colormap() is deprecated and empty."); }

constexpr luaL_Reg kEntries[] = {
    {"plot_create", entry<tve_imgui_plot_create>},
    {"plot_kill", entry<tve_imgui_plot_kill>},
    {"plot_draw", entry<tve_imgui_plot_draw>},
    {"plot_set_title", entry<tve_imgui_plot_set_title>},
    {"plot_set_color", entry<tve_imgui_plot_set_color>},
    {"plot_set_state", entry<tve_imgui_plot_set_state>},
    {"plot_set_axis_param_bool", entry<tve_imgui_plot_set_axis_param_bool>},
    {"plot_set_axis_param_int", entry<tve_imgui_plot_set_axis_param_int>},
    {"plot_set_axis_param_float", entry<tve_imgui_plot_set_axis_param_float>},
    {"plot_set_axis_label", entry<tve_imgui_plot_set_axis_label>},
    {"plot_set_axis_color", entry<tve_imgui_plot_set_axis_color>},
    {"plot_add_item", entry<tve_imgui_plot_add_item, result>},
    {"plot_item_set_label", entry<tve_imgui_plot_item_set_label>},
    {"plot_item_set_color", entry<tve_imgui_plot_item_set_color>},
    {"plot_item_set_type", entry<tve_imgui_plot_item_set_type>},
    {"plot_item_show", entry<tve_imgui_plot_item_show>},
    {"plot_item_set_size", entry<tve_imgui_plot_item_set_size>},
    {"plot_item_set_data_begin", entry<tve_imgui_plot_item_set_data_begin>},
    {"plot_item_add_data", entry<tve_imgui_plot_item_add_data>},
    {"plot_item_get_data_size", entry<tve_imgui_plot_item_get_size>},
    {"plot_item_clear_data", entry<tve_imgui_plot_item_clear_data>},
    {"plot_item_resize_data", entry<tve_imgui_plot_item_resize>},
    {"plot_item_set_data", entry<tve_imgui_plot_item_set_data>},
    {"plot_item_roll_point", entry<tve_imgui_plot_item_roll_point>},
    {"plot_item_buffer_point", entry<tve_imgui_plot_item_buffer_point, sizes<5>>},
    {"plot_axis_scroll", entry<tve_imgui_plot_axis_scroll>},
    {"plot_is_hovered", entry<tve_imgui_plot_is_hovered, result>},
    {"plot_get_mouse_position", entry<tve_imgui_plot_get_mouse_position>},
    {"plot2_create", entry<tve_imgui_plot2_create, sizes<1, 2>>},
    {"plot2_kill", entry<tve_imgui_plot2_kill>},
    {"plot2_draw", entry<tve_imgui_plot2_draw>},
    {"plot2_set_value", entry<tve_imgui_plot2_set_value>},
    {"plot2_set_color", entry<tve_imgui_plot2_set_color>},
    {"plot2_set_scale", entry<tve_imgui_plot2_set_scale>},
    {"plot2_set_state", entry<tve_imgui_plot2_set_state>},
    {"plot2_set_frame_size", entry<tve_imgui_plot2_set_frame_size>},
    {"plot2_set_line_thickness", entry<tve_imgui_plot2_set_line_thickness>},
    {"plot2_set_grid_size_and_subticks", entry<tve_imgui_plot2_set_grid_size_and_subticks>},
    {"plot2_set_count_and_offset", entry<tve_imgui_plot2_set_count_and_offset>},
    {"plot2_set_tooltip_format", entry<tve_imgui_plot2_set_tooltip_format>},
    {"plot2_set_overlay_text", entry<tve_imgui_plot2_set_overlay_text>},
    {"implot_create_dataplot", entry<tve_imgui_implot_create_dataplot, sizes<2>>},
    {"implot_kill_dataplot", entry<tve_imgui_implot_kill_dataplot>},
    {"implot_show_demo_window", entry<tve_imgui_implot_show_demo_window, param<1, InOuts<>>>},
    {"implot_begin_plot_v2", entry<tve_imgui_implot_begin_plot_v2, result>},
    {"implot_begin_plot", entry<tve_imgui_implot_begin_plot, result>},
    {"implot_end_plot", entry<tve_imgui_implot_end_plot>},
    {"implot_setup_finish", entry<tve_imgui_implot_setup_finish>},
    {"implot_setup_axis", entry<tve_imgui_implot_setup_axis>},
    {"implot_setup_axis_limits", entry<implot_setup_axis_limits>},
    {"implot_setup_axis_format", entry<tve_imgui_implot_setup_axis_format>},
    {"implot_setup_axis_scale", entry<tve_imgui_implot_setup_axis_scale>},
    {"implot_setup_legend", entry<tve_imgui_implot_setup_legend>},
    {"implot_setup_mouse_text", entry<tve_imgui_implot_setup_mouse_text>},
    {"implot_add_data", entry<tve_imgui_implot_add_data>},
    {"implot_get_data_size_and_offset", entry<tve_imgui_implot_get_data_size_and_offset>},
    {"implot_set_data", entry<tve_imgui_implot_set_data>},
    {"implot_spec_line_params", entry<tve_imgui_implot_spec_line_params>},
    {"implot_spec_fill_params", entry<tve_imgui_implot_spec_fill_params>},
    {"implot_spec_marker_params", entry<tve_imgui_implot_spec_marker_params, param<3, Ins<4>>, param<4, Ins<4>>>},
    {"implot_draw_plotline", entry<tve_imgui_implot_draw_plotline>},
    {"implot_draw_plotscatter", entry<tve_imgui_implot_draw_plotscatter>},
    {"implot_draw_plotshaded", entry<tve_imgui_implot_draw_plotshaded>},
    {"implot_draw_plotbars", entry<tve_imgui_implot_draw_plotbars>},
    {"implot_set_next_plot_limits", entry<tve_imgui_implot_set_next_plot_limits>},
    {"implot_push_style_color", entry<tve_imgui_implot_push_style_color>},
    {"implot_pop_style_color", entry<tve_imgui_implot_pop_style_color>},
    {"implot_push_style_var_1f", entry<tve_imgui_implot_push_style_var_1f>},
    {"implot_push_style_var_1i", entry<tve_imgui_implot_push_style_var_1i>},
    {"implot_pop_style_var", entry<tve_imgui_implot_pop_style_var>},
    {"implot_is_hovered", entry<tve_imgui_implot_is_hovered, result>},
    {"implot_get_mouse_pos", entry<tve_imgui_implot_get_mouse_pos>},
    {"implot_get_mouse_pos_v2", entry<tve_imgui_implot_get_mouse_pos_v2>},
    {"implot_add_pie_chart_data", entry<tve_imgui_implot_add_pie_chart_data>},
    {"implot_draw_plotpiechart", entry<tve_imgui_implot_draw_plotpiechart>},
    {"implot_plottext", entry<tve_imgui_implot_plottext>},
    {"implot_set_built_in_colormap", entry<implot_set_built_in_colormap>},
    {"implot_set_colormap", entry<implot_set_colormap>},
    {"implot_push_colormap", entry<tve_imgui_implot_push_colormap>},
    {"implot_pop_colormap", entry<tve_imgui_implot_pop_colormap>},
    {"implot3d_show_demo_window", entry<tve_imgui_implot3d_show_demo_window, param<1, InOuts<>>>},
};

}  // namespace

constinit const Entries kImGuiPlotEntries = kEntries;

}  // namespace tve
