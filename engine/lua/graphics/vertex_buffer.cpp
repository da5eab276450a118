#include "engine/host_api/vertex_buffer.h"

#include "engine/lua/binder.h"
#include "engine/lua/graphics/draws.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

// The draws of a buffer, whose numbers reach the draws' check as the script gave them.

/// Draws `count` points of the buffer from vertex `first` on; a count or first vertex that the renderer cannot take is
/// refused with a warning.
void draw_points(int buffer, std::int64_t count, std::int64_t first) {
  if (is_drawable("tv_vb.draw_points", first, count)) {
    tve_vertex_buffer_draw_points(0, buffer, static_cast<unsigned>(count), static_cast<unsigned>(first));
  }
}

/// Draws `count` vertices of the buffer from `first` on as lines (`mode` 0), a strip (1) or a loop (2); refused
/// as `draw_points` is.
void draw_lines(int buffer, std::int64_t count, std::int64_t first, int mode) {
  if (is_drawable("tv_vb.draw_lines", first, count)) {
    tve_vertex_buffer_draw_lines(0, buffer, static_cast<unsigned>(count), static_cast<unsigned>(first), mode);
  }
}

/// Draws `count` vertices of the buffer from `first` on as triangles (`primitive` 0), a strip (1) or a fan
/// (9); refused as `draw_points` is.
void draw_triangles(int buffer, std::int64_t count, std::int64_t first, int primitive) {
  if (is_drawable("tv_vb.draw_triangles", first, count)) {
    tve_vertex_buffer_draw_triangles(0, buffer, static_cast<unsigned>(count), static_cast<unsigned>(first), primitive);
  }
}

constexpr luaL_Reg kEntries[] = {
    {"create", in_window<tve_vertex_buffer_create>},
    {"kill", in_window<tve_vertex_buffer_kill>},
    {"bind", in_window<tve_vertex_buffer_bind>},
    {"unbind", in_window<tve_vertex_buffer_unbind>},
    {"draw_points", entry<draw_points>},
    {"draw_lines", entry<draw_lines>},
    {"draw_triangles", entry<draw_triangles>},
    {"set_vertex_attrib_data", in_window<tve_vertex_buffer_set_vertex_attrib_data>},
    {"set_vertex_attrib_instancing_divisor", in_window<tve_vertex_buffer_set_vertex_attrib_instancing_divisor>},
    {"map", in_window<tve_vertex_buffer_map, result, param<3, StringOnly>>},
    {"unmap", in_window<tve_vertex_buffer_unmap>},
    {"set_value_1f", in_window<tve_vertex_buffer_set_value_1f>},
    {"set_value_2f", in_window<tve_vertex_buffer_set_value_2f>},
    {"set_value_3f", in_window<tve_vertex_buffer_set_value_3f>},
    {"set_value_4f", in_window<tve_vertex_buffer_set_value_4f>},
    {"set_value_4x4f", in_window<tve_vertex_buffer_set_value_4x4f, param<4, Ins<16>>>},
    {"set_value_1ui", in_window<tve_vertex_buffer_set_value_1ui>},
    {"_stop_dump_", _stop_dump_},
    {"particles_update_color_alpha", entry<tve_vertex_buffer_particles_update_color_alpha>},
};

}  // namespace

const ScriptLibrary LuaLibTveVertexBuffer{"vb", kEntries};

}  // namespace tve
