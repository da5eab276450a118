#include "engine/host_api/led_lighting.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

constexpr luaL_Reg kLogitechLedSdkEntries[] = {
    {"set_flash_lighting", entry<tve_logitech_led_sdk_set_flash_lighting, result>},
    {"set_key_lighting", entry<tve_logitech_led_sdk_set_key_lighting, result>},
    {"set_lighting", entry<tve_logitech_led_sdk_set_lighting, result>},
    {"set_pulse_lighting", entry<tve_logitech_led_sdk_set_pulse_lighting, result>},
    {"set_target", entry<tve_logitech_led_sdk_set_target, result>},
    {"stop_effects", entry<tve_logitech_led_sdk_stop_effects, result>},
};

constexpr luaL_Reg kDravikHalorEntries[] = {
    {"get_num_mb_light_ctrl", entry<tve_dravik_halor_get_num_mb_light_ctrl>},
    {"get_mb_light_ctrl_num_leds", entry<tve_dravik_halor_get_mb_light_ctrl_num_leds>},
    {"set_mb_mode", entry<tve_dravik_halor_set_mb_mode>},
    {"set_mb_led_color", entry<tve_dravik_halor_set_mb_led_color, param<3, Ins<3>>>},
    {"get_num_gpu_light_ctrl", entry<tve_dravik_halor_get_num_gpu_light_ctrl>},
    {"get_gpu_light_ctrl_num_leds", entry<tve_dravik_halor_get_gpu_light_ctrl_num_leds>},
    {"set_gpu_mode", entry<tve_dravik_halor_set_gpu_mode>},
    {"set_gpu_led_color", entry<tve_dravik_halor_set_gpu_led_color, param<3, Ins<3>>>},
};

}  // namespace

const ScriptLibrary LuaLibTveLogitechLedSdk{"logiled", kLogitechLedSdkEntries};
const ScriptLibrary LuaLibTveDravikHalor{"dravik_halor", kDravikHalorEntries};

}  // namespace tve
