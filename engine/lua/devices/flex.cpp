#include "engine/host_api/flex.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

/// The kind of parameter that takes x, y and z from Lua and has 1 as its fourth float.
struct Point {
  template <typename>
  struct Slot : lua::detail::Values<float, 4, false> {
    explicit Slot(Arguments& in) { values = {in.take<float>(), in.take<float>(), in.take<float>(), 1}; }
  };
};

constexpr luaL_Reg kEntries[] = {
    {"start", entry<tve_flex_start, result>},
    {"stop", entry<tve_flex_stop, result>},
    {"get_version", entry<tve_flex_get_version>},
    {"set_device_index", entry<tve_flex_set_device_index>},
    {"get_compute_device_name", entry<tve_flex_get_compute_device_name>},
    {"solver_create", entry<tve_flex_solver_create, sizes<1>>},
    {"solver_kill", entry<tve_flex_solver_kill>},
    {"solver_write_shapes", entry<tve_flex_solver_set_shapes>},
    {"solver_write_particles", entry<tve_flex_solver_set_particles>},
    {"solver_read_particles", entry<tve_flex_solver_get_particles>},
    {"solver_set_num_active_particles", entry<tve_flex_solver_set_num_active_particles, sizes<2>>},
    {"solver_update", entry<tve_flex_solver_update>},
    {"solver_set_param_1f", entry<tve_flex_solver_set_param_1f>},
    {"solver_set_param_3f", entry<tve_flex_solver_set_param_3f>},
    {"solver_set_param_collision_plane", entry<tve_flex_solver_set_param_collision_plane>},
    {"solver_set_param_1i", entry<tve_flex_solver_set_param_1i>},
    {"solver_update_params", entry<tve_flex_solver_update_params>},
    {"particles_create", entry<tve_flex_particles_create, sizes<1>>},
    {"particles_kill", entry<tve_flex_particles_kill>},
    {"particles_set_num_active_indices", entry<tve_flex_particles_set_num_active_indices, sizes<2>>},
    {"particles_map_active_indices", entry<tve_flex_particles_map_active_indices, param<2, Fixed<nullptr>>>},
    {"particles_unmap_active_indices", entry<tve_flex_particles_unmap_active_indices>},
    {"particles_set_active_index", entry<tve_flex_particles_set_active_index>},
    {"particles_update_active", entry<tve_flex_particles_update_active, result, sizes<2>>},
    {"particles_copy_to_vb", entry<tve_flex_particles_copy_to_vb, result, sizes<4, 5>>},
    {"particles_copy_position_to_vb_fast", entry<tve_flex_particles_copy_position_to_vb_fast, sizes<3>>},
    {"particles_map_position", entry<tve_flex_particles_map_position, result, param<2, Fixed<nullptr>>>},
    {"particles_unmap_position", entry<tve_flex_particles_unmap_position>},
    {"particles_set_position", entry<tve_flex_particles_set_position, integers, param<3, Ins<4>>>},
    {"particles_get_position", entry<tve_flex_particles_get_position, integers, param<3, Outs<4>>>},
    {"particles_map_velocity", entry<tve_flex_particles_map_velocity, result, param<2, Fixed<nullptr>>>},
    {"particles_unmap_velocity", entry<tve_flex_particles_unmap_velocity>},
    {"particles_set_velocity", entry<tve_flex_particles_set_velocity, integers, param<3, Ins<3>>>},
    {"particles_get_velocity", entry<tve_flex_particles_get_velocity, integers, param<3, Outs<3>>>},
    {"particles_map_phase", entry<tve_flex_particles_map_phase, result, param<2, Fixed<nullptr>>>},
    {"particles_unmap_phase", entry<tve_flex_particles_unmap_phase>},
    {"particles_set_phase", entry<tve_flex_particles_set_phase, integers>},
    {"particles_get_phase", entry<tve_flex_particles_get_phase, integers>},
    {"make_phase", entry<tve_flex_make_phase>},
    {"shapes_create", entry<tve_flex_shapes_create, sizes<1>>},
    {"shapes_kill", entry<tve_flex_shapes_kill>},
    {"shapes_map", entry<tve_flex_shapes_map>},
    {"shapes_unmap", entry<tve_flex_shapes_unmap>},
    {"shapes_set_sphere", entry<tve_flex_shapes_set_sphere, param<8, Fixed<1>>>},
    {"shapes_set_box", entry<tve_flex_shapes_set_box, param<7, Point>, param<8, Ins<4>>>},
    {"shapes_set_box_v2", entry<tve_flex_shapes_set_box_v2, param<7, Point>, param<8, Ins<3>>>},
    {"shapes_set_mesh", entry<tve_flex_shapes_set_mesh, param<5, Point>, param<6, Ins<4>>>},
    {"shapes_set_mesh_v2", entry<tve_flex_shapes_set_mesh_v2, param<5, Point>, param<6, Ins<3>>>},
    {"_stop_dump_", _stop_dump_},
    {"solver_get_particles", entry<tve_flex_solver_get_particles>},
    {"solver_set_particles", entry<tve_flex_solver_set_particles>},
    {"solver_set_shapes", entry<tve_flex_solver_set_shapes>},
};

}  // namespace

const ScriptLibrary LuaLibTveFleX{"flex", kEntries};

}  // namespace tve
