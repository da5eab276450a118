#include "engine/host_api/gpu_overlay.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

constexpr luaL_Reg kEntries[] = {
    {"init", in_window<tve_gpu_monitor_init, result>},
    {"cleanup", in_window<tve_gpu_monitor_cleanup>},
    {"get_num_gpus", entry<tve_gpu_monitor_get_num_gpus>},
    {"update_dynamic_data", entry<tve_gpu_monitor_update_dynamic_data>},
    {"set_viewport", in_window<tve_gpu_monitor_set_viewport>},
    {"draw_gpu_info_simplified", in_window<tve_gpu_monitor_draw_gpu_info_simplified>},
    {"draw_gpu_data_v1", in_window<tve_gpu_monitor_draw_gpu_data_v1>},
    {"draw_gpu_data_v2", in_window<tve_gpu_monitor_draw_gpu_data_v2>},
    {"draw_gpu_data_v3", in_window<tve_gpu_monitor_draw_gpu_data_v3>},
    {"draw_gpu_data_v4", in_window<tve_gpu_monitor_draw_gpu_data_v4>},
    {"set_gpu_data_color", in_window<tve_gpu_monitor_set_gpu_data_color>},
    {"set_bkg_quad_color", in_window<tve_gpu_monitor_set_bkg_quad_color>},
    {"set_bkg_quad_vertex_color", in_window<tve_gpu_monitor_set_bkg_quad_vertex_color>},
    {"driver_settings_get_vsync_status",
     in_window<tve_gpu_monitor_driver_settings_get_vsync_status, result, preset<-1>>},
    {"driver_settings_set_vsync_status", in_window<tve_gpu_monitor_driver_settings_set_vsync_status, result>},
};

}  // namespace

const ScriptLibrary LuaLibTveGpumon{"gpumon", kEntries};

}  // namespace tve
