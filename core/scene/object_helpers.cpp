#include "core/scene/object_helpers.h"

#include "core/render/renderer.h"
#include "core/scene/line_list.h"

namespace tvc {
namespace {

constexpr vec4 kGridColor{0.7f, 0.7f, 0.7f, 1};
constexpr vec4 kBorderColor{1, 1, 0, 1};
constexpr float kBorderWidth = 2;
constexpr float kDefaultGridSize = 10;
constexpr int kDefaultGridDivisions = 10;

void draw_without_program(Renderer* renderer, GeometryObject& lines, const mat4& transform, float width = 1) {
  if (!renderer || renderer->get_api_type() != API3D_OPENGL || lines.get_num_vertices() == 0) return;
  GpuProgramData* program = renderer->gpu_program_get_active_program();
  if (program) renderer->gpu_program_activate(nullptr);
  if (width != 1) renderer->set_line_width(width);
  lines.set_transform(transform);
  lines.render(renderer);
  if (width != 1) renderer->set_line_width(1);
  if (program) renderer->gpu_program_activate(program);
}

}  // namespace

ObjectHelpers::ObjectHelpers() {
  set_tripod_size({1, 1, 1});
  set_grid(kDefaultGridSize, kDefaultGridSize, kDefaultGridDivisions, kDefaultGridDivisions, true, true);
}

void ObjectHelpers::set_tripod_size(const vec3& size) {
  LineList axes;
  axes.add_axes(size);
  axes_.set_vertices(axes.vertices, PRIMITIVE_LINES);
}

void ObjectHelpers::set_grid(float size_x, float size_z, int divisions_x, int divisions_z, bool lines, bool border) {
  LineList inner;
  LineList outer;
  if (lines) inner.add_grid(size_x, size_z, divisions_x, divisions_z, kGridColor, !border);
  if (border) outer.add_grid(size_x, size_z, 1, 1, kBorderColor);
  grid_lines_.set_vertices(inner.vertices, PRIMITIVE_LINES);
  grid_border_.set_vertices(outer.vertices, PRIMITIVE_LINES);
}

void ObjectHelpers::draw_tripod(Renderer* renderer, const mat4& transform) {
  draw_without_program(renderer, axes_, transform);
}

void ObjectHelpers::draw_grid(Renderer* renderer, const mat4& transform) {
  draw_without_program(renderer, grid_lines_, transform);
  draw_without_program(renderer, grid_border_, transform, kBorderWidth);
}

void ObjectHelpers::cleanup(Renderer* renderer) {
  for (GeometryObject* lines : {&axes_, &grid_lines_, &grid_border_}) lines->cleanup(renderer);
}

}  // namespace tvc
