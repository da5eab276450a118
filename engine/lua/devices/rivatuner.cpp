#include "engine/host_api/shared_monitoring.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

uint64_t signature_of(std::string_view tool) { return tool.starts_with("EPHM") ? kSignatureEphm : kSignatureMahm; }

/// Would connect to the tool "MAHM" or "EPHM". Always 0.
bool connect(const char* tool) { return tool && tve_rt_connect(signature_of(tool)); }

/// Would take new readings from that tool. Always 0.
bool read_gpu_data(const char* tool) { return tool && tve_rt_read_gpu_data(signature_of(tool)); }

constexpr luaL_Reg kEntries[] = {
    {"connect", entry<connect, result>},
    {"disconnect", entry<tve_rt_disconnect>},
    {"get_all_limiting_policies", entry<tve_rt_get_all_policy_limits>},
    {"get_cpu_temperature_and_usage", entry<tve_rt_get_cpu_temperature_and_usage>},
    {"get_gpu_core_clock", entry<tve_rt_get_gpu_core_clock>},
    {"get_gpu_core_temperature", entry<tve_rt_get_gpu_core_temperature>},
    {"get_gpu_core_usage", entry<tve_rt_get_gpu_core_usage>},
    {"get_gpu_mem_temperature", entry<tve_rt_get_gpu_mem_temperature>},
    {"get_gpu_mem_usage", entry<tve_rt_get_gpu_mem_usage>},
    {"get_gpu_mem_clock", entry<tve_rt_get_gpu_mem_clock>},
    {"get_gpu_name", entry<tve_rt_get_gpu_name>},
    {"get_gpu_power", entry<tve_rt_get_gpu_power>},
    {"get_gpu_vrm_temperature", entry<tve_rt_get_gpu_vrm_temperature>},
    {"get_num_gpus", entry<tve_rt_get_num_gpus>},
    {"read_gpu_data", entry<read_gpu_data, result>},
};

}  // namespace

const ScriptLibrary LuaLibTveRivaTunerMonitoring{"rivatuner", kEntries};

}  // namespace tve
