#include "engine/host_api/app.h"

#include <iterator>
#include <utility>

#include "core/runtime/text.h"

#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

/// The first argument is the name of a value, for which a number does not do.
using named = param<1, StringOnly>;

/// The data library's file name, and whether that is a whole path.
void get_data_dynlib_filename(std::string* filename, bool* absolute_path) {
  *filename = tve_app_get_data_dynlib_filename();
  *absolute_path = tve_app_is_data_dynlib_filename_absolute_path();
}

/// The title that a script has set, or an empty text.
const char* get_title_bar() {
  const char* title = tve_app_get_title_bar();
  return title ? title : "";
}

/// (name, text). Stores a text under a name. Does nothing unless it is given exactly these two strings.
int set_data_str(lua_State* L) {
  if (lua_gettop(L) == 2 && lua_type(L, 1) == LUA_TSTRING && lua_type(L, 2) == LUA_TSTRING) {
    tve_app_set_data_str(lua_tostring(L, 1), lua_tostring(L, 2));
  }
  return 0;
}

/// (name) -> x, y, z, w. The four numbers stored under a name; a single 0 when no name is given.
int get_data_4f(lua_State* L) {
  return lua_type(L, 1) == LUA_TSTRING ? entry<tve_app_get_data_4f, param<2, Outs<4>>>(L) : push(L, 0.0);
}

/// (score, average FPS, lowest FPS, highest FPS). The four are whole numbers, as the host records them: one with a
/// fraction, or beyond 32 bits, refuses the call with a line that names it, where a cut would record 0 in silence.
/// Other values, such as nil, are 0.
int set_benchmark_score(lua_State* L) {
  constexpr const char* kFigures[] = {"score", "average FPS", "lowest FPS", "highest FPS"};
  int values[std::size(kFigures)] = {};
  for (int i = 0; i < static_cast<int>(std::size(values)); ++i) {
    const int index = i + 1;
    int whole = 0;
    const lua_Integer number = lua_tointegerx(L, index, &whole);
    if (whole && std::in_range<int>(number)) {
      values[i] = static_cast<int>(number);
    } else if (lua_isnumber(L, index)) {
      refuse(L, tvc::utils::format("the %s, %s, is no whole number of 32 bits (round it, as math.floor(x + 0.5) does)",
                                   kFigures[i], luaL_tolstring(L, index, nullptr)));
      return 0;
    }
  }
  tve_app_set_benchmark_score(values[0], values[1], values[2], values[3]);
  return 0;
}

constexpr luaL_Reg kEntries[] = {
    {"get_run_mode", entry<tve_app_get_run_mode>},
    {"get_benchmark_duration", entry<tve_app_get_benchmark_duration>},
    {"get_mem_test_size", entry<tve_app_get_mem_test_size>},
    {"get_benchmark_params", entry<tve_app_get_benchmark_params, text_size<tveAppParams::kMsaaSize>>},
    {"get_benchmark_preset", entry<tve_app_get_benchmark_preset_int>},
    {"get_descriptor", entry<tve_app_get_descriptor, text_size<tveAppParams::kDescriptorSize>>},
    {"get_tessellation_levels", entry<tve_app_get_tessellation_levels>},
    {"set_benchmark_score", body<set_benchmark_score>},
    {"get_benchmark_display_score_state", entry<tve_app_get_benchmark_display_score_state, result>},
    {"stop_demo", entry<tve_app_set_stop_demo_state, param<1, Fixed<true>>>},
    {"get_data_dynlib_filename", entry<get_data_dynlib_filename>},
    {"set_current_artifact_counter", entry<tve_app_set_current_artifact_counter>},
    {"get_artifact_scanner_state", entry<tve_app_get_artifact_scanner_state, result>},
    {"get_artifact_counters", entry<tve_app_get_artifact_counters>},
    {"get_gpu_monitoring_app_codename", entry<tve_app_get_gpu_monitoring_app_codename>},
    {"set_title_bar", entry<tve_app_set_title_bar>},
    {"get_title_bar", entry<get_title_bar, result>},
    {"get_wip_status", entry<tve_app_get_wip_status, result>},
    {"get_num_data", entry<tve_app_get_data_list_size>},
    {"clear_data_list", entry<tve_app_clear_data_list>},
    {"is_data_available", entry<tve_app_is_data_available, named, result>},
    {"set_data_float", entry<tve_app_set_data_float, named>},
    {"set_data_4f", entry<tve_app_set_data_4f, named>},
    {"set_data_int", entry<tve_app_set_data_int, named>},
    {"set_data_str", body<set_data_str>},
    {"get_data_float", entry<tve_app_get_data_float, named>},
    {"get_data_4f", body<get_data_4f>},
    {"get_data_int", entry<tve_app_get_data_int, named>},
    {"get_data_str128", entry<tve_app_get_data_str, named, param<3, Limit>>},
    {"get_data_str256", entry<tve_app_get_data_str, named, text_size<256>, param<3, Limit>>},
    {"_stop_dump_", _stop_dump_},
};

}  // namespace

const ScriptLibrary LuaLibTveApp{"app", kEntries};

}  // namespace tve
