#include "engine/host_api/skybox.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

constexpr luaL_Reg kEntries[] = {
    {"create", in_window<tve_skybox_create, param<3, Ins<6>>>},
    {"resize", in_window<tve_skybox_resize>},
};

}  // namespace

const ScriptLibrary LuaLibTveSkybox{"skybox", kEntries};

}  // namespace tve
