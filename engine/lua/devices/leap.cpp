#include "engine/host_api/leap_motion.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

/// Counts the devices, as a float, loading the plug-in; -1.0 without it.
double get_num_devices() { return tve_leapmotion_get_num_devices(); }

constexpr luaL_Reg kEntries[] = {
    {"get_device_name", entry<tve_leapmotion_get_device_name>},
    {"get_finger_bone_position", entry<tve_leapmotion_get_finger_bone_position, param<4, Outs<3>>, param<5, Outs<3>>>},
    {"get_finger_bone_direction", entry<tve_leapmotion_get_finger_bone_direction, param<4, Outs<3>>>},
    {"get_hand_palm_angles", entry<tve_leapmotion_get_hand_palm_angles>},
    {"get_hand_palm_normal", entry<tve_leapmotion_get_hand_palm_normal, param<2, Outs<3>>>},
    {"get_hand_palm_position", entry<tve_leapmotion_get_hand_palm_position, param<2, Outs<3>>>},
    {"get_num_devices", entry<get_num_devices, result>},
    {"get_num_fingers", entry<tve_leapmotion_get_num_fingers, result>},
    {"get_num_hands", entry<tve_leapmotion_get_num_hands, result>},
    {"is_connected", entry<tve_leapmotion_is_connected, result>},
    {"update", entry<tve_leapmotion_update>},
};

}  // namespace

const ScriptLibrary LuaLibTveLeapMotion{"leap", kEntries};

}  // namespace tve
