#include "engine/host_api/openvr.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

constexpr luaL_Reg kEntries[] = {
    {"apply_controller_transform", in_window<tve_openvr_update_controller_transform, result>},
    {"get_controller_button_state", entry<tve_openvr_get_controller_button_state>},
    {"get_num_controllers", entry<tve_openvr_get_num_controllers>},
    {"get_recommended_render_target_size", in_window<tve_openvr_get_recommended_render_target_size>},
    {"is_initialized", entry<tve_openvr_is_initialized, result>},
    {"submit", in_window<tve_openvr_compose, result>},
    {"update_cameras", in_window<tve_openvr_update_cameras, result>},
    {"update_cameras_v2", in_window<tve_openvr_update_cameras_v2, result>},
    {"update_controller_transform", in_window<tve_openvr_update_controller_transform, result>},
    {"update_controllers_state", entry<tve_openvr_update_controllers_state>},
    {"_stop_dump_", _stop_dump_},
    {"draw_controllers", in_window<tve_openvr_draw_controllers, result>},
    {"compose", in_window<tve_openvr_compose, result>},
};

}  // namespace

const ScriptLibrary LuaLibTveOpenVR{"vr", kEntries};

}  // namespace tve
