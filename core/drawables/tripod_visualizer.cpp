#include "core/drawables/tripod_visualizer.h"

#include <algorithm>

#include "core/drawables/built_in_program.h"
#include "core/drawables/vertex_color.frag.h"
#include "core/drawables/vertex_color.vert.h"
#include "core/render/gpu_program.h"
#include "core/render/renderer.h"
#include "core/scene/camera.h"
#include "core/scene/line_list.h"

namespace tvc::aux {
namespace {

/// Axes of length 1 leave a margin in the rectangle.
constexpr float kHalfExtent = 1.1f;

mat4 corner_projection(int width, int height) {
  const float unit = kHalfExtent / static_cast<float>(std::min(width, height));
  const float x = unit * static_cast<float>(width);
  const float y = unit * static_cast<float>(height);
  // All depths fall next to the near plane, so that the axes show in front of the scene.
  return mat4().init_ortho(-x, x, -y, y, -100, 1e6f);
}

}  // namespace

int TripodVisualizer::init(Renderer* renderer) {
  LineList lines;
  lines.add_axes({1, 1, 1});
  axes_.set_vertices(lines.vertices, PRIMITIVE_LINES);
  if (!program_) {
    program_ = make_built_in_program(renderer, "tripod", embedded::vertex_color_vert, embedded::vertex_color_frag);
  }
  return program_ ? 1 : 0;
}

int TripodVisualizer::cleanup(Renderer* renderer) {
  program_.reset(renderer);
  return axes_.cleanup(renderer);
}

void TripodVisualizer::draw(Renderer* renderer, const mat4& transform) {
  const ScopedProgram bound(renderer, *program_);
  axes_.set_transform(transform * mat4().init_scale(scale_, scale_, scale_));
  axes_.render(renderer);
}

void TripodVisualizerCamera::render(Renderer* renderer, const Camera* camera, int x, int y, int width, int height) {
  if (!can_draw(renderer) || !camera || width <= 0 || height <= 0) return;
  const mat4 projection = *renderer->get_projection_matrix();
  const mat4 view = *renderer->get_view_matrix();
  Viewport viewport;
  renderer->get_viewport(nullptr, &viewport.x, &viewport.y, &viewport.width, &viewport.height);

  renderer->set_viewport(nullptr, x, y, width, height);
  renderer->set_projection_matrix(corner_projection(width, height), false);
  renderer->set_view_matrix(mat4(camera->get_view_matrix()).set_translate(0, 0, 0), false);
  draw(renderer, mat4());

  renderer->set_view_matrix(view, false);
  renderer->set_projection_matrix(projection, false);
  renderer->set_viewport(nullptr, viewport.x, viewport.y, viewport.width, viewport.height);
}

void TripodVisualizerObject::render(Renderer* renderer, const Object* object) {
  if (can_draw(renderer) && object) draw(renderer, object->get_absolute_transform());
}

}  // namespace tvc::aux
