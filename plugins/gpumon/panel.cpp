#include "plugins/gpumon/panel.h"

#include <algorithm>

#include "core/drawables/built_in_program.h"
#include "core/drawables/graph2d.h"
#include "core/drawables/grid.h"
#include "core/mesh/generators/quad.h"
#include "core/render/gpu_program.h"
#include "core/render/renderer.h"
#include "core/scene/camera.h"
#include "plugins/gpumon/tint.frag.h"
#include "plugins/gpumon/tint.vert.h"
#include "plugins/gpumon/tint_gl2.frag.h"
#include "plugins/gpumon/tint_gl2.vert.h"

namespace tvc::gpumon {
namespace {

constexpr size_t kCurvePoints = 600;
constexpr int kCellWidth = 20, kCellHeight = 10;
constexpr int kMostCells = 4096;  // Along one side; bounds the grid's memory whatever size is asked for.
constexpr vec4 kUntinted{1, 1, 1, 1}, kAxisColor{0, 0.8f, 1, 1}, kPeakColor{1, 0, 0, 1};
constexpr vec4 kTrackColor{0.1f, 0.2f, 0.4f, 1}, kBarColor{0, 1, 0, 1};

Ref<MeshQuad> make_quad(float width, float height) {
  Ref<MeshQuad> quad = make_ref<MeshQuad>();
  quad->set_build_params(width, height);
  quad->build();
  return quad;
}

Ref<Grid> make_grid() {
  Ref<Grid> grid = make_ref<Grid>();
  for (const auto set_color : {&Grid::set_lines_color, &Grid::set_main_lines_color, &Grid::set_main_x_axis_color,
                               &Grid::set_main_z_axis_color}) {
    (*grid.*set_color)(0.1f, 0.2f, 0.15f, 0.5f);
  }
  grid->set_orientation_euler_xyz(90, 0, 0);
  return grid;
}

void set_curve_color(const Ref<Graph2d>& graph, size_t curve, const vec4& color) {
  if (graph) graph->set_curve_color(curve, color.x, color.y, color.z, color.w);
}

void tint(Renderer* renderer, GpuProgram& program, const vec4& color) {
  program.set_uniform_4f(renderer, "color", color.x, color.y, color.z, color.w);
}

}  // namespace

bool Panel::belongs_to(const Renderer* renderer) const { return renderer && renderer->get_id() == renderer_id_; }

bool Panel::init(Renderer* renderer, const GpuList& gpus, const Plugin& log) {
  if (belongs_to(renderer)) return true;
  if (!renderer || gpus.get_num_monitorable_gpus() == 0) return false;
  cleanup(renderer);  // The plug-in outlives a demo, which may have left its panel behind.
  renderer_id_ = renderer->get_id();
  camera_ = make_ref<Camera>();
  grid_ = make_grid();
  background_ = make_quad(300, 160);
  bar_ = make_quad(100, 10);
  gpu_graph_ = make_ref<Graph2d>();
  for (size_t i = gpus.get_num_monitorable_gpus(); i > 0; --i) gpu_graph_->create_curve(kCurvePoints);
  gpu_graph_->set_x_axis_color(kAxisColor, kAxisColor);
  gpu_graph_->set_y_axis_color(kAxisColor, kPeakColor);
  cpu_graph_ = make_ref<Graph2d>();
  cpu_graph_->create_curve(kCurvePoints);
  set_cpu_curve_color(0, kBarColor);
  create_program(renderer, log);
  set_viewport(viewport_);
  return true;
}

void Panel::create_program(Renderer* renderer, const Plugin& log) {
  int major = 0, minor = 0;
  renderer->get_opengl_version(&major, &minor);
  legacy_gl_ = major <= 2;
  program_ = make_built_in_program(renderer, "gpumon_panel", legacy_gl_ ? embedded::tint_gl2_vert : embedded::tint_vert,
                                   legacy_gl_ ? embedded::tint_gl2_frag : embedded::tint_frag);
  if (!program_) log.tracef_error("- line GPU program has erros");
}

void Panel::cleanup(Renderer* renderer) {
  Renderer* owner = belongs_to(renderer) ? renderer : nullptr;
  const auto release = [owner](auto&... objects) { (objects.reset(owner), ...); };
  release(program_, camera_, background_, bar_, grid_, gpu_graph_, cpu_graph_);
  renderer_id_ = 0;
}

void Panel::set_viewport(const Viewport& viewport) {
  viewport_ = viewport;
  if (!camera_ || viewport.width <= 0 || viewport.height <= 0) return;
  const float right = viewport.width / 2.0f, top = viewport.height / 2.0f;
  camera_->set_viewport(viewport.x, viewport.y, viewport.width, viewport.height);
  camera_->build_projection_ortho(-right, right, -top, top, 1, 10);
  camera_->set_view_params({0, 0, 4, 1}, {0, 0, 0, 1}, {0, 1, 0, 0});
}

void Panel::set_background_vertex_color(size_t vertex, const vec4& color) {
  if (background_) background_->set_vertex_color(vertex, color);
}

void Panel::set_gpu_curve_color(size_t curve, const vec4& color) { set_curve_color(gpu_graph_, curve, color); }
void Panel::set_cpu_curve_color(size_t curve, const vec4& color) { set_curve_color(cpu_graph_, curve, color); }

vec4 Panel::centred(vec2 point) const {
  return {point.x - viewport_.width / 2.0f, point.y - viewport_.height / 2.0f, 0, 1};
}

bool Panel::draw(Renderer* renderer, const GpuList& gpus, const Viewport& area, bool show_bars) {
  if (!belongs_to(renderer) || !program_) return false;
  lay_out_axes(*gpu_graph_, area);
  camera_->bind(renderer, true, true, true, true, legacy_gl_);
  renderer->set_depth_test_state(false);
  const ScopedProgram bound(renderer, *program_);

  renderer->set_blend_state(true);
  renderer->set_blend_factors(BLEND_ZERO, BLEND_SRC_COLOR);
  draw_quad(renderer, *background_, vec2(area.x, area.y), vec2(area.width, area.height), background_color_);
  draw_grid(renderer, area);
  if (show_bars) draw_bars(renderer, gpus, area);
  renderer->set_blend_state(false);

  tint(renderer, *program_, kUntinted);
  gpu_graph_->render(renderer);
  cpu_graph_->draw_curve(renderer, 0);
  renderer->set_depth_test_state(true);
  return true;
}

void Panel::lay_out_axes(Graph2d& graph, const Viewport& area) const {
  const vec2 cell(area.width / columns_, area.height / rows_);
  const vec2 low = vec2(area.x, area.y) + cell;
  const vec2 high = vec2(area.x, area.y) + vec2(area.width, area.height) - cell;
  graph.set_x_axis_positions(centred(low), centred({high.x, low.y}));
  graph.set_y_axis_positions(centred(low), centred({low.x, high.y}));
}

void Panel::draw_quad(Renderer* renderer, MeshQuad& quad, vec2 corner, vec2 size, const vec4& color) const {
  quad.update_params(size.x, size.y);
  quad.set_position(centred(corner + size * 0.5f));
  tint(renderer, *program_, color);
  quad.render(renderer);
}

void Panel::draw_grid(Renderer* renderer, const Viewport& area) {
  columns_ = std::clamp(area.width / kCellWidth, 1, kMostCells);
  rows_ = std::clamp(area.height / kCellHeight, 1, kMostCells);
  const vec2 size(area.width, area.height);
  grid_->set_size(size.x, size.y);
  grid_->set_num_subdiv(columns_, rows_);
  grid_->set_position(centred(vec2(area.x, area.y) + size * 0.5f));
  renderer->set_blend_factors(BLEND_SRC_ALPHA, BLEND_ONE);
  tint(renderer, *program_, kUntinted);
  grid_->render(renderer);
}

void Panel::draw_bars(Renderer* renderer, const GpuList& gpus, const Viewport& area) const {
  constexpr float kIndent = 10, kFirstRow = 85, kRowStep = 30, kLiftPerGpu = 10;
  constexpr float kTrackWidth = 100, kTrackHeight = 10, kBarHeight = 6;
  const float left = area.x + kIndent;
  const float first_row = static_cast<float>(area.y) + area.height + gpus.size() * kLiftPerGpu - kFirstRow;
  for (size_t i = 0; i < gpus.size(); ++i) {
    const GPU& gpu = *gpus.get(i);
    if (!gpu.monitorable || !gpu.has_core_usage) continue;
    const float row = first_row - i * kRowStep;
    renderer->set_blend_factors(BLEND_ONE, BLEND_ONE);
    draw_quad(renderer, *bar_, {left, row - kTrackHeight / 2}, {kTrackWidth, kTrackHeight}, kTrackColor);
    const float width = gpu.core_usage.current / 100 * kTrackWidth;
    renderer->set_blend_factors(BLEND_SRC_COLOR, BLEND_ZERO);
    if (width > 0) draw_quad(renderer, *bar_, {left, row - kBarHeight / 2}, {width, kBarHeight}, kBarColor);
  }
}

}  // namespace tvc::gpumon
