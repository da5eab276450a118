#include "engine/host_api/light.h"

#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

/// Creates a light whose uniforms' names end in `index`.
void create(unsigned index, int* light) {
  tve_light_create(0, light);
  tve_light_set_index(0, *light, index);
}

constexpr luaL_Reg kEntries[] = {
    {"create", entry<create>},
    {"bind", in_window<tve_light_bind>},
    {"enable_double_side", in_window<tve_light_model_double_side>},
    {"set_index", in_window<tve_light_set_index>},
    {"set_ambient", in_window<tve_light_set_ambient>},
    {"get_ambient", in_window<tve_light_get_ambient>},
    {"set_diffuse", in_window<tve_light_set_diffuse>},
    {"get_diffuse", in_window<tve_light_get_diffuse>},
    {"set_specular", in_window<tve_light_set_specular>},
    {"get_specular", in_window<tve_light_get_specular>},
};

}  // namespace

const ScriptLibrary LuaLibTveLight{"light", kEntries};

}  // namespace tve
