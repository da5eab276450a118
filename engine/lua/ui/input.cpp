#include "engine/host_api/input.h"

#include "engine/host_api/window.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

using first_joystick = param<1, Fixed<0>>;

constexpr luaL_Reg kEntries[] = {
    {"keyboard_clear_key_buffer", in_window<tve_window3d_keyboard_clear_buffer>},
    {"keyboard_is_key_down", in_window<tve_window3d_keyboard_is_key_down>},
    {"keyboard_update_buffer", in_window<tve_window3d_keyboard_update_buffer>},
    {"mouse_get_button_state", entry<TVE_C_Input_GetMouseButtonState>},
    {"mouse_get_position", entry<TVE_C_Input_GetMousePos>},
    {"mouse_get_position_delta", entry<tve_input_mouse_get_position_delta>},
    {"mouse_reset_position_delta", entry<tve_input_mouse_reset_position_delta>},
    {"mouse_get_position_v2", entry<tve_input_mouse_get_position>},
    {"mouse_set_position", entry<tve_input_mouse_set_position>},
    {"mouse_get_wheel_delta", entry<TVE_C_Input_GetMouseWheelDelta>},
    {"mouse_reset_wheel_delta", entry<TVE_C_Input_ResetMouseWheelDelta>},
    {"mouse_show_cursor", entry<TVE_C_Input_MouseShowCursor>},
    {"joystick_get_num_supported", entry<tve_input_joystick_get_num, result>},
    {"joystick_get_status", entry<tve_input_joystick_get_status, preset<-1>>},
    {"joystick_get_button_state", entry<tve_input_joystick_get_button_state, preset<-1>>},
    {"joystick_get_position", entry<tve_input_joystick_get_position, param<2, Outs<3>>>},
    {"joystick_init_di", entry<tve_input_dxi_joystick_init, first_joystick, result>},
    {"joystick_terminate_di", entry<tve_input_dxi_joystick_terminate, first_joystick, result>},
    {"joystick_poll_di", entry<tve_input_dxi_joystick_poll, first_joystick, result>},
    {"_stop_dump_", _stop_dump_},
    {"mouse_getpos", entry<TVE_C_Input_GetMousePos>},
    {"mouse_lock_position_to_screen_center", entry<tve_input_mouse_lock_position_to_screen_center>},
};

}  // namespace

const ScriptLibrary LuaLibTveInput{"input", kEntries};

}  // namespace tve
