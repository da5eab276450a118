#include "engine/host_api/vertex_pool.h"

#include <algorithm>

#include "engine/host_api/nbody.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

constexpr int kPositionDimension = 3;
constexpr int kTable = 3;  ///< Where the bulk entries have theirs, after the pool and the count.

/// Creates a pool of interleaved vertices.
void create(size_t count, int* pool) { TVE_C_VertexPool_Init(count, false, false, kPositionDimension, pool); }

/// Creates a pool. With `separate_arrays` a position has `position_dimension` components, 3 or 4.
void create_v2(lua_Integer count, bool separate_arrays, int position_dimension, int* pool) {
  TVE_C_VertexPool_Init(count, false, separate_arrays, position_dimension, pool);
}

/// Creates a pool whose vertices are the bodies of a gravity simulation.
void nbody_create(size_t count, int* pool) { TVE_C_VertexPool_Init(count, true, false, kPositionDimension, pool); }

/// Sets a body's position, in metres.
void nbody_set_position(int pool, size_t index, float x, float y, float z, float w) {
  tve_vertexpool_nbody_set_position(0, pool, index, {x, y, z, w});
}

/// Sets a body's velocity, in metres a second.
void nbody_set_velocity(int pool, size_t index, float x, float y, float z, float w) {
  tve_vertexpool_nbody_set_velocity(0, pool, index, {x, y, z, w});
}

/// `wanted`, or as many vertices as the pool has; none unless they are interleaved.
size_t limit_to_pool(int pool, size_t wanted) {
  size_t size = 0;
  return tve_vertex_pool_get_vertices_buffer(pool, &size) ? std::min(wanted, size) : 0;
}

/// (pool, count, {{x =, y =, z =, w =}, ...}). Sets the first vertices of an interleaved pool.
template <auto Set>
int update_vertices(lua_State* L) {
  const int pool = arg<int>(L, 1);
  const size_t count = limit_to_pool(pool, arg<size_t>(L, 2));
  luaL_checktype(L, kTable, LUA_TTABLE);
  const auto field = [L](const char* name) { return tve_lua_utils_gettablefield_real(L, name); };
  lua_pushnil(L);
  for (size_t index = 0; index < count && lua_next(L, kTable); lua_pop(L, 1)) {
    if (lua_istable(L, -1)) Set(pool, index++, field("x"), field("y"), field("z"), field("w"));
  }
  return 0;
}

/// (pool, count, table). Sets the first `count` bodies from numbers, or from vectors {x =, y =, z =, w =}.
template <typename T, auto Set>
int set_bodies(lua_State* L) {
  const int pool = arg<int>(L, 1);
  const std::int64_t count = arg<std::int64_t>(L, 2);
  if (count <= 0) return 0;
  luaL_checktype(L, kTable, LUA_TTABLE);
  const std::span<T> values = list<T>(L, kTable, limit_to_pool(pool, count));
  Set(0, pool, values.data(), values.size());
  return 0;
}

constexpr luaL_Reg kEntries[] = {
    {"create", entry<create>},
    {"create_v2", entry<create_v2>},
    {"render", in_window<TVE_C_VertexPool_Render, sizes<3, 4>>},
    {"set_vertex_source", in_window<tve_vertex_pool_set_vertex_source>},
    {"set_vertex_source_v2", in_window<tve_vertex_pool_set_vertex_source_v2>},
    {"update_vertices_color", body<update_vertices<TVE_C_VertexPool_SetVertexColor>>},
    {"update_vertices_position", body<update_vertices<TVE_C_VertexPool_SetVertexPosition>>},
    {"vertex_get_color", entry<tve_vertex_pool_get_vertex_color, param<3, Outs<4>>>},
    {"vertex_get_position", entry<tve_vertex_pool_get_vertex_position, param<3, Outs<4>>>},
    {"vertex_set_color", entry<TVE_C_VertexPool_SetVertexColor>},
    {"vertex_set_position", entry<TVE_C_VertexPool_SetVertexPosition>},
    {"vb_get_vertex_color", in_window<tve_vertex_pool_vb_get_color>},
    {"vb_get_vertex_normal", in_window<tve_vertex_pool_vb_get_normal>},
    {"vb_get_vertex_position", in_window<tve_vertex_pool_vb_get_position>},
    {"vb_get_vertex_tangent", in_window<tve_vertex_pool_vb_get_tangent>},
    {"vb_map", in_window<tve_vertex_pool_map_vb, result>},
    {"vb_set_vertex_color", in_window<tve_vertex_pool_vb_set_color>},
    {"vb_set_vertex_normal", in_window<tve_vertex_pool_vb_set_normal>},
    {"vb_set_vertex_position", in_window<tve_vertex_pool_vb_set_position>},
    {"vb_set_vertex_tangent", in_window<tve_vertex_pool_vb_set_tangent>},
    {"vb_unmap", in_window<tve_vertex_pool_unmap_vb>},
    {"vertices_from_gpu_buffer", in_window<tve_vertex_pool_vertices_from_gpu_buffer, result>},
    {"vertices_to_gpu_buffer", in_window<tve_vertex_pool_vertices_to_gpu_buffer, result>},
    {"_stop_dump_", _stop_dump_},
    {"set_point_sprite_state", in_window<tve_vertex_pool_set_point_sprite_state>},
    {"nbody_create", entry<nbody_create>},
    {"nbody_run_gravitational_simulation_step", in_window<tve_vertexpool_nbody_run_gravitational_simulation_step>},
    {"nbody_set_positions", body<set_bodies<tvc::vec4, tve_vertexpool_nbody_set_positions>>},
    {"nbody_set_velocities", body<set_bodies<tvc::vec4, tve_vertexpool_nbody_set_velocities>>},
    {"nbody_set_masses", body<set_bodies<float, tve_vertexpool_nbody_set_masses>>},
    {"nbody_set_vel_damping", body<set_bodies<float, tve_vertexpool_nbody_set_vel_damping>>},
    {"nbody_set_position", entry<nbody_set_position>},
    {"nbody_set_velocity", entry<nbody_set_velocity>},
    {"nbody_set_mass", in_window<tve_vertexpool_nbody_set_mass>},
    {"vertex_set_position_fast", entry<tve_vertexpool_set_vertex_position_fast>},
    {"vertex_setpos", entry<TVE_C_VertexPool_SetVertexPosition>},
    {"vertex_setpos_ptr", entry<TVE_C_VertexPool_SetVertexPosition_ptr>},
    {"vertex_set_position_ptr", entry<TVE_C_VertexPool_SetVertexPosition_ptr>},
    {"vertex_setcol", entry<TVE_C_VertexPool_SetVertexColor>},
    {"vertex_setcol_ptr", entry<TVE_C_VertexPool_SetVertexColor_ptr>},
    {"vertex_set_color_ptr", entry<TVE_C_VertexPool_SetVertexColor_ptr>},
    {"vb_set_vertex_position_ptr", entry<tve_vertex_pool_vb_set_position_ptr>},
    {"vb_get_vertex_position_ptr", entry<tve_vertex_pool_vb_get_position_ptr>},
    {"vb_set_vertex_color_ptr", entry<tve_vertex_pool_vb_set_color_ptr>},
    {"vb_get_vertex_color_ptr", entry<tve_vertex_pool_vb_get_color_ptr>},
};

}  // namespace

const ScriptLibrary LuaLibTveVertexPool{"vertex_pool", kEntries};

}  // namespace tve
