#include "engine/host_api/window.h"

#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

constexpr luaL_Reg kEntries[] = {
    {"getsize", entry<TVE_C_Window_GetSize>},
    {"get_size", entry<TVE_C_Window_GetSize>},
    {"get_size_xml", entry<tve_window_get_no_dpi_scale_size>},
    {"set_alpha", entry<tve_window_set_alpha>},
    {"timer_get_milliseconds", entry<tve_window3d_timer_get_milliseconds>},
    {"timer_get_seconds", entry<tve_window3d_timer_get_seconds>},
    {"timer_reset", entry<tve_window3d_timer_reset>},
    {"_stop_dump_", _stop_dump_},
    {"has_focus", entry<tve_window_has_focus>},
    {"set_bgcolor", entry<TVE_C_Window_SetBgColor>},
    {"update_size", entry<tve_window_update_size, result, sizes<2, 3>>},
    {"get_screen_size", entry<tve_window_get_screen_size>},
    {"set_position", entry<tve_window_set_position>},
    {"get_position", entry<tve_window_get_position>},
    {"post_signal", entry<tve_window3d_post_signal>},
    {"peek_signal", entry<tve_window3d_peek_signal>},
    {"get_signal", entry<tve_window3d_get_signal>},
    {"keyboard_update_buffer", entry<tve_window3d_keyboard_update_buffer>},
    {"keyboard_clear_buffer", entry<tve_window3d_keyboard_clear_buffer>},
    {"keyboard_is_key_down", entry<tve_window3d_keyboard_is_key_down>},
    {"keyboard_is_key_down_raw", entry<tve_window3d_keyboard_is_key_down_raw>},
};

}  // namespace

const ScriptLibrary LuaLibTveWindow{"window", kEntries};

}  // namespace tve
