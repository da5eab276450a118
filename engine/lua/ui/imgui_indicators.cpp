// tv_imgui: effects, spinners, the knob and the toggle, links and gauges.

#include "engine/host_api/imgui.h"
#include "engine/lua/binder.h"
#include "engine/lua/ui/imgui.h"

namespace tve {
namespace {

using namespace lua;

constexpr luaL_Reg kEntries[] = {
    {"imdrawlist_coding_party_demo", entry<tve_imgui_fx_drawlist_coding_party_demo>},
    {"imspinner_demo", entry<tve_imgui_imspinner_demo>},
    {"imspinner_spinner_ang_eclipse", entry<tve_imgui_imspinner_spinner_ang_eclipse, param<4, Ins<4>>>},
    {"imspinner_spinner_ing_yang", entry<tve_imgui_imspinner_spinner_ing_yang, param<6, Ins<4>>, param<7, Ins<4>>>},
    {"imspinner_spinner_gooey_balls", entry<tve_imgui_imspinner_spinner_gooey_balls, param<3, Ins<4>>>},
    {"imspinner_spinner_rotate_gooey_balls", entry<tve_imgui_imspinner_spinner_rotate_gooey_balls, param<4, Ins<4>>>},
    {"imspinner_spinner_moon_line", entry<tve_imgui_imspinner_spinner_moon_line, param<4, Ins<4>>, param<5, Ins<4>>>},
    {"imspinner_spinner_dots", entry<tve_imgui_imspinner_spinner_dots, param<4, Ins<4>>, param<5, InOuts<>>>},
    {"imspinner_spinner_ang_no_bg", entry<tve_imgui_imspinner_spinner_ang_no_bg, param<4, Ins<4>>, param<5, Ins<4>>>},
    {"imspinner_spinner_inc_dots", entry<tve_imgui_imspinner_spinner_inc_dots, param<4, Ins<4>>>},
    {"imspinner_spinner_rotate_segments", entry<tve_imgui_imspinner_spinner_rotate_segments, param<4, Ins<4>>>},
    {"imspinner_spinner_twin_pulsar", entry<tve_imgui_imspinner_spinner_twin_pulsar, param<4, Ins<4>>>},
    {"imspinner_spinner_ang_twin", entry<tve_imgui_imspinner_spinner_ang_twin, param<5, Ins<4>>, param<6, Ins<4>>>},
    {"imspinner_spinner_lemniscate", entry<tve_imgui_imspinner_spinner_lemniscate, param<4, Ins<4>>>},
    {"imspinner_spinner_clock", entry<tve_imgui_imspinner_spinner_clock, param<4, Ins<4>>, param<5, Ins<4>>>},
    {"imspinner_spinner_pulsar", entry<tve_imgui_imspinner_spinner_pulsar, param<4, Ins<4>>>},
    {"imspinner_spinner_bounce_dots", entry<tve_imgui_imspinner_spinner_bounce_dots, param<4, Ins<4>>>},
    {"imspinner_spinner_fade_bars", entry<tve_imgui_imspinner_spinner_fade_bars, param<3, Ins<4>>>},
    {"imspinner_spinner_inc_scale_dots", entry<tve_imgui_imspinner_spinner_inc_scale_dots, param<4, Ins<4>>>},
    {"imspinner_spinner_rotate_gear", entry<tve_imgui_imspinner_spinner_rotate_gear, param<4, Ins<4>>>},
    {"imspinner_spinner_atom", entry<tve_imgui_imspinner_spinner_atom, param<4, Ins<4>>>},
    {"imspinner_spinner_rotated_atom", entry<tve_imgui_imspinner_spinner_rotated_atom, param<4, Ins<4>>>},
    {"imspinner_spinner_bar_chart_sine", entry<tve_imgui_imspinner_spinner_bar_chart_sine, param<4, Ins<4>>>},
    {"imspinner_spinner_fluid", entry<tve_imgui_imspinner_spinner_fluid, param<3, Ins<4>>>},
    {"imspinner_spinner_dna_dots", entry<tve_imgui_imspinner_spinner_dna_dots, param<4, Ins<4>>>},
    {"imspinner_spinner_bounce_ball", entry<tve_imgui_imspinner_spinner_bounce_ball, param<4, Ins<4>>>},
    {"imspinner_spinner_ring_watermarks", entry<tve_imgui_imspinner_spinner_ring_watermarks, param<4, Ins<4>>>},
    {"imspinner_spinner_rotate_wheel",
     entry<tve_imgui_imspinner_spinner_rotate_wheel, param<4, Ins<4>>, param<5, Ins<4>>>},
    {"imspinner_spinner_points_arc_bounce", entry<tve_imgui_imspinner_spinner_points_arc_bounce, param<4, Ins<4>>>},
    {"imspinner_spinner_herbert_balls_3d", entry<tve_imgui_imspinner_spinner_herbert_balls_3d, param<4, Ins<4>>>},
    {"imspinner_spinner_rotate_segments_pulsar",
     entry<tve_imgui_imspinner_spinner_rotate_segments_pulsar, param<4, Ins<4>>>},
    {"knob", entry<tve_imgui_knob, result_last, param<2, InOuts<>>>},
    {"toggle", entry<tve_imgui_toggle, param<2, InOuts<>>>},
    {"text_link", entry<tve_imgui_text_link, result>},
    {"text_link_open_url", entry<tve_imgui_text_link_open_url, result>},
    {"progress_bar_arc_v1", entry<tve_imgui_progress_bar_arc_v1>},
    {"progress_bar_arc_v2", entry<tve_imgui_progress_bar_arc_v2>},
};

}  // namespace

constinit const Entries kImGuiIndicatorEntries = kEntries;

}  // namespace tve
