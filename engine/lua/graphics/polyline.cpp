#include "engine/host_api/polyline.h"
#include <algorithm>
#include "core/math/vec.h"
#include "engine/host_api/object_geometry.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

constexpr int kWideLineWidth = 2;

/// (polyline, first, count, table). Copies the entries {x=, y=, z=, w=} of a table into `count` vertices from `first`
/// on. Those that the table does not fill get (0, 0, 0, 1).
template <auto SetVertices>
int set_vertices(lua_State* L) {
  constexpr int kTable = 4;
  luaL_checktype(L, kTable, LUA_TTABLE);
  const int polyline = arg<int>(L, 1);
  const size_t first = arg<size_t>(L, 2);
  size_t num_vertices = 0;
  tve_object_get_num_vertices(polyline, &num_vertices);
  if (first >= num_vertices) return 0;

  const auto values = list<tvc::vec4>(L, kTable, std::min<std::int64_t>(arg<std::int64_t>(L, 3), num_vertices - first));
  if (!values.empty()) SetVertices(polyline, values.front().ptr(), first, values.size());
  return 0;
}

constexpr luaL_Reg kEntries[] = {
    {"create_v2", in_window<tve_polyline_create_v2>},
    {"set_vertex_color", entry<tve_polyline_set_vertex_color>},
    {"get_vertex_color", entry<tve_polyline_get_vertex_color, param<3, Outs<4>>>},
    {"set_vertex_draw_range", entry<tve_polyline_set_vertex_draw_range, sizes<2, 3>>},
    {"set_vertex_offsets", entry<tve_polyline_set_vertex_offsets>},
    {"set_vertex_position", entry<tve_polyline_set_vertex_position>},
    {"get_vertex_position", entry<tve_polyline_get_vertex_position, param<3, Outs<4>>>},
    {"set_vertex_position_color", entry<tve_polyline_set_vertex_position_color, param<3, Ins<4>>, param<4, Ins<4>>>},
    {"wideline_add_point", entry<tve_polyline_wideline_add_point, param<2, Ins<4>>, param<3, Ins<4>>, preset<-1>>},
    {"wideline_create", in_window<tve_polyline_wideline_create, param<4, Fixed<kWideLineWidth>>>},
    {"wideline_set_line_width", entry<tve_polyline_wideline_set_line_width>},
    {"wideline_reset_points", entry<tve_polyline_wideline_reset_points>},
    {"_stop_dump_", _stop_dump_},
    {"create", in_window<tve_polyline_create>},
    {"set_vertices_position", body<set_vertices<tve_polyline_set_vertices_position>>},
    {"set_vertices_color", body<set_vertices<tve_polyline_set_vertices_color>>},
    {"set_vertices_color_v2", entry<tve_polyline_set_vertices_color_v2>},
};

}  // namespace

const ScriptLibrary LuaLibTvePolyline{"polyline", kEntries};

}  // namespace tve
