#include "engine/host_api/artifact_scanner.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

constexpr luaL_Reg kEntries[] = {
    {"create", in_window<tve_as_create>}, {"set_render_target", in_window<tve_as_set_render_target>},
    {"scan", in_window<tve_as_scan>},     {"scan_threaded", in_window<tve_as_scan_threaded>},
    {"reset", in_window<tve_as_reset>},   {"cleanup", in_window<tve_as_cleanup>},
};

}  // namespace

const ScriptLibrary LuaLibTveArtifactScanner{"as", kEntries};

}  // namespace tve
