#include "core/drawables/polyline.h"

#include <algorithm>
#include <limits>

#include "core/render/renderer.h"
#include "core/runtime/log.h"
#include "core/scene/line_list.h"

namespace tvc {
namespace {

/// By `LINE_RENDER_MODE`.
constexpr PRIMITIVE_TYPE kPrimitives[] = {PRIMITIVE_LINES, PRIMITIVE_LINE_STRIP, PRIMITIVE_LINE_LOOP,
                                          PRIMITIVE_LINES_ADJACENCY, PRIMITIVE_LINE_STRIP_ADJACENCY};

/// A strip with adjacency has a vertex before its first point and one after its last.
constexpr std::size_t kAdjacentVertices = 2;

int copy_attrib(GeometryCore& geometry, VERTEX_ATTRIB_TYPE attrib, const float* values, std::size_t first,
                std::size_t count) {
  if (!values) return 0;
  for (std::size_t i = 0; i < count && first + i < geometry.get_num_vertices(); ++i) {
    geometry.set_attrib(attrib, first + i, vec4(values + 4 * i));
  }
  return 1;
}

}  // namespace

int Polyline::initialize(std::size_t count, int mode) {
  const bool known = mode >= 0 && mode < std::ssize(kPrimitives);
  start_offset_ = end_offset_ = 0;
  wide_ = false;
  if (!allocate_vertices(count, known ? kPrimitives[mode] : PRIMITIVE_LINES)) return 0;
  set_vertices_color(kWhite);
  return 1;
}

int Polyline::set_vertices_position(const float* values, std::size_t first, std::size_t count) {
  return copy_attrib(geometry(), VERTEX_ATTRIB_POSITION, values, first, count);
}

int Polyline::set_vertices_color(const float* values, std::size_t first, std::size_t count) {
  return copy_attrib(geometry(), VERTEX_ATTRIB_COLOR, values, first, count);
}

void Polyline::set_vertex_start_offset(int offset) {
  start_offset_ = std::max(offset, 0);
  apply_offsets();
}

void Polyline::set_vertex_end_offset(int offset) {
  end_offset_ = std::max(offset, 0);
  apply_offsets();
}

void Polyline::apply_offsets() {
  set_vertex_draw_range(start_offset_, static_cast<long long>(get_num_vertices()) - start_offset_ - end_offset_);
}

int Polyline::wideline_initialize(Renderer*, std::size_t max_points, float width) {
  // The draw range counts the line's vertices, its two ends included, as an int.
  if (constexpr std::size_t kMost = std::numeric_limits<int>::max() - kAdjacentVertices; max_points > kMost) {
    tracef_warning("Wide line of %zu points refused: at most %zu.", max_points, kMost);
    return 0;
  }
  if (!initialize(max_points + kAdjacentVertices, LINE_RENDER_STRIP_ADJACENCY)) return 0;
  wide_ = true;
  wideline_set_line_width(width);
  wideline_reset_points();
  return 1;
}

void Polyline::wideline_reset_points() {
  num_points_ = 0;
  set_vertex_draw_range(0, 0);
}

int Polyline::wideline_add_point(const vec4& position, const vec4& color) {
  if (!wide_ || num_points_ + kAdjacentVertices >= get_num_vertices()) return -1;
  const std::size_t last = ++num_points_;
  set_vertex_position(last, position);
  set_vertex_color(last, color);
  if (num_points_ < 2) return -1;

  // The adjacent vertices continue the end segments, so that the ends are cut square.
  const auto continue_past = [&](std::size_t adjacent, std::size_t end, std::size_t inner) {
    set_vertex_position(adjacent, get_vertex_position(end) * 2 - get_vertex_position(inner));
    set_vertex_color(adjacent, get_vertex_color(end));
  };
  continue_past(0, 1, 2);
  continue_past(last + 1, last, last - 1);
  set_vertex_draw_range(0, static_cast<long long>(num_points_ + kAdjacentVertices));
  return static_cast<int>(last + 1);
}

void Polyline::wideline_set_line_width(float width) {
  width_ = width;
  if (!wide_) return;
  for (std::size_t i = 0; i < get_num_vertices(); ++i) geometry().set_uv0(i, {width, 0, 0, 1});
}

void Polyline::render_geometry_draw(Renderer* renderer) {
  const bool widen = renderer && wide_ && width_ > 0;
  if (widen) renderer->set_line_width(width_);
  GeometryObject::render_geometry_draw(renderer);
  if (widen) renderer->set_line_width(1);
}

}  // namespace tvc
