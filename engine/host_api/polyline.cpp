#include "engine/host_api/polyline.h"

#include "core/drawables/polyline.h"

#include "core/scene/line_list.h"
#include "engine/host_api/creation.h"

using namespace tve;
using tvc::Polyline;
using tvc::vec4;

namespace {

int get_vertex_part(int polyline, vec4 (Polyline::*get)(size_t) const, size_t vertex, float* value) {
  return with<Polyline>(polyline, [&](Polyline& p) {
    if (!value || vertex >= p.get_num_vertices()) return 0;
    put(value, (p.*get)(vertex));
    return 1;
  });
}

}  // namespace

int tve_polyline_create(int window, int* polyline) {
  return create_default(window, scene_graph_create_default_node_polyline, polyline);
}

int tve_polyline_create_v2(int window, int* polyline, size_t num_vertices, int mode) {
  const tvc::Ref<Polyline> line = tvc::make_ref<Polyline>();
  return (num_vertices == 0 || line->initialize(num_vertices, mode)) &&
         adopt<SceneNodePolyline>(window, *line, polyline);
}

int tve_polyline_set_vertex_position(int polyline, size_t vertex, float x, float y, float z, float w) {
  return with<Polyline>(polyline, [&](Polyline& p) { return p.set_vertex_position(vertex, {x, y, z, w}); });
}

int tve_polyline_set_vertex_color(int polyline, size_t vertex, float r, float g, float b, float a) {
  return with<Polyline>(polyline, [&](Polyline& p) { p.set_vertex_color(vertex, {r, g, b, a}); });
}

int tve_polyline_set_vertex_position_color(int polyline, size_t vertex, const float* position, const float* color) {
  return position && color && with<Polyline>(polyline, [&](Polyline& p) {
           p.set_vertex_position(vertex, vec4(position));
           p.set_vertex_color(vertex, vec4(color));
         });
}

int tve_polyline_get_vertex_position(int polyline, size_t vertex, float* position) {
  return get_vertex_part(polyline, &Polyline::get_vertex_position, vertex, position);
}

int tve_polyline_get_vertex_color(int polyline, size_t vertex, float* color) {
  return get_vertex_part(polyline, &Polyline::get_vertex_color, vertex, color);
}

int tve_polyline_set_vertices_position(int polyline, const float* positions, size_t first, size_t count) {
  return with<Polyline>(polyline, [&](Polyline& p) { return p.set_vertices_position(positions, first, count); });
}

int tve_polyline_set_vertices_color(int polyline, const float* colors, size_t first, size_t count) {
  return with<Polyline>(polyline, [&](Polyline& p) { return p.set_vertices_color(colors, first, count); });
}

int tve_polyline_set_vertices_color_v2(int polyline, float r, float g, float b, float a) {
  return with<Polyline>(polyline, [&](Polyline& p) { p.set_vertices_color(r, g, b, a); });
}

int tve_polyline_set_vertex_offsets(int polyline, int start, int end) {
  return with<Polyline>(polyline, [&](Polyline& p) {
    p.set_vertex_start_offset(start);
    p.set_vertex_end_offset(end);
  });
}

int tve_polyline_set_vertex_draw_range(int polyline, int first, int count) {
  return with<Polyline>(polyline, [&](Polyline& p) { p.set_vertex_draw_range(first, count); });
}

// --- Wide lines: strips with adjacency that grow point by point, for a geometry shader to turn into quads

int tve_polyline_wideline_create(int window, int* polyline, size_t max_points, float width) {
  return with_renderer(window, [&](tvc::Renderer& renderer) {
    const tvc::Ref<Polyline> line = tvc::make_ref<Polyline>();
    return line->wideline_initialize(&renderer, max_points, width) && adopt<SceneNodePolyline>(window, *line, polyline);
  });
}

int tve_polyline_wideline_reset_points(int polyline) {
  return with<Polyline>(polyline, [](Polyline& p) { p.wideline_reset_points(); });
}

int tve_polyline_wideline_add_point(int polyline, const float* position, const float* color, int* index) {
  return position && with<Polyline>(polyline, [&](Polyline& p) {
           put(index, p.wideline_add_point(vec4(position), color ? vec4(color) : tvc::kWhite));
         });
}

int tve_polyline_wideline_set_line_width(int polyline, float width) {
  return with<Polyline>(polyline, [&](Polyline& p) { p.wideline_set_line_width(width); });
}
