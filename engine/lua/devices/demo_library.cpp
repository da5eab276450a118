#include "engine/host_api/demo_library.h"
#include "core/runtime/text.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

/// Sets the fractal up from the text of an OpenCL source.
int julia4d_init_from_memory(size_t platform, size_t width, size_t height, const char* source, int option, int texture,
                             float progress) {
  return tve_demolib_julia4d_init_from_memory(0, platform, width, height, source, tvc::utils::view(source).size(),
                                              option, texture, progress);
}

constexpr luaL_Reg kEntries[] = {
    {"pyrotex_init", in_window<tve_demolib_pyrotex_init, result, param<9, Int>, param<10, Int>>},
    {"pyrotex_cleanup", in_window<tve_demolib_pyrotex_cleanup>},
    {"pyrotex_render", in_window<tve_demolib_pyrotex_render>},
    {"julia4d_init_from_file", in_window<tve_demolib_julia4d_init_from_file, result>},
    {"julia4d_init_from_dynlib", in_window<tve_demolib_julia4d_init_from_dynlib, result>},
    {"julia4d_init_from_memory", entry<julia4d_init_from_memory, result>},
    {"julia4d_get_num_cl_devices", in_window<tve_demolib_julia4d_get_num_cl_devices>},
    {"julia4d_get_cl_device_texture_id", in_window<tve_demolib_julia4d_get_cl_device_texture_id>},
    {"julia4d_cl_get_device_type", in_window<tve_demolib_julia4d_cl_get_device_type>},
    {"julia4d_cl_device_indices_init", in_window<tve_demolib_julia4d_cl_device_indices_init>},
    {"julia4d_cl_device_indices_set_value", in_window<tve_demolib_julia4d_cl_device_indices_set_value>},
    {"julia4d_cl_device_indices_get_value", in_window<tve_demolib_julia4d_cl_device_indices_get_value>},
    {"julia4d_cleanup", in_window<tve_demolib_julia4d_cleanup>},
    {"julia4d_compute", in_window<tve_demolib_julia4d_compute, result>},
    {"julia4d_set_current_cl_platform", entry<tve_demolib_julia4d_set_current_cl_platform>},
    {"julia4d_get_num_cl_platforms", in_window<tve_demolib_julia4d_get_num_cl_platforms>},
    {"julia4d_get_cl_platform_name", in_window<tve_demolib_julia4d_get_cl_platform_name>},
    {"julia4d_get_cl_device_name", in_window<tve_demolib_julia4d_get_cl_device_name>},
    {"julia4d_get_cl_device_config", in_window<tve_demolib_julia4d_get_cl_device_config>},
    {"julia4d_cl_get_num_devices_by_type", in_window<tve_demolib_julia4d_cl_get_num_devices_by_type>},
    {"julia4d_update_render_params", entry<tve_demolib_julia4d_update_render_params>},
    {"julia4d_update_global_params", entry<tve_demolib_julia4d_update_global_params>},
    {"julia4d_update_device_params", entry<tve_demolib_julia4d_update_device_params, param<2, Ins<4>>>},
    {"julia4d_update_light_params", entry<tve_demolib_julia4d_update_light_params, param<1, Ins<3>>>},
    {"julia4d_update_camera_params",
     entry<tve_demolib_julia4d_update_camera_params, param<1, Ins<3>>, param<2, Ins<3>>>},
    {"julia4d_update_mu_params", entry<tve_demolib_julia4d_update_mu_params, param<1, Ins<4>>>},
};

}  // namespace

const ScriptLibrary LuaLibTveDemoLib{"dl", kEntries};

}  // namespace tve
