#include "engine/core/utils.h"

#include "engine/host_api/app.h"
#include "engine/host_api/clock.h"
#include "engine/host_api/console.h"
#include "engine/host_api/files.h"
#include "engine/host_api/screenshot.h"
#include "engine/host_api/system_info.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

constexpr luaL_Reg kEntries[] = {
    {"do_screenshot_v2", in_window<tve_do_screenshot_v2>},
    {"file_size", entry<tve_utils_file_size, result>},
    {"file_check", entry<tve_utils_file_check, result>},
    {"get_app_version", entry<tve_utils_get_app_version>},
    {"get_app_dir", entry<tve_utils_get_host_app_dir>},
    {"get_app_name", entry<tve_utils_get_app_name>},
    {"get_command_line", entry<tve_utils_get_command_line>},
    {"get_demo_dir", entry<TVE_C_Utils_GetScenegraphDirectory>},
    {"get_time", entry<tve_utils_get_time>},
    {"get_elapsed_time", entry<TVE_C_Utils_GetElapsedTime>},
    {"get_lib_dir", entry<tve_utils_get_scripting_libs_dir>},
    {"get_time_step", entry<tve_utils_get_time_step>},
    {"get_frame_counter", entry<tve_utils_get_frame_counter, result>},
    {"get_fps_avg", entry<tve_utils_get_fps_avg, result>},
    {"get_fps_cur", entry<tve_utils_get_fps_cur, result>},
    {"printc", entry<tve_utils_print_to_console>},
    {"trace", entry<Utils::trace, param<1, StringOnly>>},
    {"stop_demo", entry<tve_app_set_stop_demo_state, param<1, Fixed<true>>>},
};

}  // namespace

const ScriptLibrary LuaLibTveUtils{"utils", kEntries};

}  // namespace tve
