#include "engine/host_api/nanovg.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

using Color = Ins<4>;

/// Adds a circle to the path.
void circle(float cx, float cy, float radius) { tve_nanovg_circle(radius, cx, cy); }

/// Adds an ellipse to the path.
void ellipse(float cx, float cy, float rx, float ry) { tve_nanovg_ellipse(rx, ry, cx, cy); }

constexpr luaL_Reg kEntries[] = {
    {"init", entry<tve_nanovg_init>},
    {"terminate", entry<tve_nanovg_terminate>},
    {"begin_frame", entry<tve_nanovg_begin_frame>},
    {"end_frame", entry<tve_nanovg_end_frame>},
    {"load_font", entry<tve_nanovg_load_font>},
    {"text_draw", entry<tve_nanovg_text_draw>},
    {"check_box_draw", entry<tve_nanovg_check_box_draw, param<7, Color>, param<8, Color>>},
    {"button_draw", entry<tve_nanovg_button_draw, param<7, Color>>},
    {"slider_draw", entry<tve_nanovg_slider_draw, param<6, Color>>},
    {"label_draw", entry<tve_nanovg_label_draw, param<6, Color>>},
    {"window_draw", entry<tve_nanovg_window_draw, param<6, Fixed<nullptr>>, param<7, Fixed<nullptr>>>},
    {"window_draw_v2", entry<tve_nanovg_window_draw, param<6, Color>, param<7, Color>>},
    {"demo_draw", entry<tve_nanovg_render_demo>},
    {"demo_graph_draw", entry<tve_nanovg_demo_graph_draw>},
    {"demo_eyes_draw", entry<tve_nanovg_demo_eyes_draw>},
    {"begin_path", entry<tve_nanovg_begin_path>},
    {"close_path", entry<tve_nanovg_close_path>},
    {"path_winding", entry<tve_nanovg_path_winding>},
    {"move_to", entry<tve_nanovg_move_to>},
    {"line_to", entry<tve_nanovg_line_to>},
    {"bezier_to", entry<tve_nanovg_bezier_to>},
    {"circle", entry<circle>},
    {"ellipse", entry<ellipse>},
    {"rounded_rect", entry<tve_nanovg_rounded_rect>},
    {"rect", entry<tve_nanovg_rect>},
    {"font_params", entry<tve_nanovg_font_params>},
    {"text_params", entry<tve_nanovg_text_params>},
    {"text", entry<tve_nanovg_text>},
    {"text_bounds", entry<tve_nanovg_text_bounds, param<3, Outs<4>>>},
    {"stroke", entry<tve_nanovg_stroke>},
    {"fill_color", entry<tve_nanovg_fill_color>},
    {"fill_paint_linear_gradient", entry<tve_nanovg_fill_paint_linear_gradient, param<5, Color>, param<6, Color>>},
    {"fill_paint_box_gradient", entry<tve_nanovg_fill_paint_box_gradient, param<7, Color>, param<8, Color>>},
    {"fill_paint_radial_gradient", entry<tve_nanovg_fill_paint_radial_gradient, param<5, Color>, param<6, Color>>},
    {"reset", entry<tve_nanovg_reset>},
    {"save", entry<tve_nanovg_save>},
    {"restore", entry<tve_nanovg_restore>},
    {"reset_transform", entry<tve_nanovg_reset_transform>},
    {"translate", entry<tve_nanovg_translate>},
    {"rotate", entry<tve_nanovg_rotate>},
    {"scale", entry<tve_nanovg_scale>},
};

}  // namespace

const ScriptLibrary LuaLibTveNanoVG{"nvg", kEntries};

}  // namespace tve
