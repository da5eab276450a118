#include "engine/host_api/particle_system.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

constexpr luaL_Reg kEntries[] = {
    {"action_set_gravity", in_window<tve_ps_action_set_gravity, param<3, Ins<3>>>},
    {"create", in_window<tve_ps_create>},
    {"create_v2", in_window<tve_ps_create_v2>},
    {"create_action_gravity", in_window<tve_ps_create_action_gravity>},
    {"create_emitter_point", in_window<tve_ps_create_emitter_point>},
    {"emitter_set_particle_rate_and_speed", in_window<tve_ps_emitter_set_particle_rate_and_speed>},
    {"emitter_set_spawn_directions",
     in_window<tve_ps_emitter_set_spawn_directions, param<3, Ins<3>>, param<4, Ins<3>>>},
    {"emitter_set_spawn_positions", in_window<tve_ps_emitter_set_spawn_positions, param<3, Ins<3>>, param<4, Ins<3>>>},
    {"get_num_alive_particles", in_window<tve_ps_get_num_alive_particles>},
    {"process_particles", in_window<tve_ps_process_particles>},
    {"process_particle_actions", in_window<tve_ps_process_particle_actions>},
    {"process_particle_emitters", in_window<tve_ps_process_particle_emitters>},
    {"update_particles_lifetime", in_window<tve_ps_update_particles_lifetime>},
    {"_stop_dump_", _stop_dump_},
    {"action_add_size", in_window<tve_ps_action_add_size>},
    {"create_action_size", in_window<tve_ps_create_action_size>},
};

}  // namespace

const ScriptLibrary LuaLibTveParticleSystem{"ps", kEntries};

}  // namespace tve
