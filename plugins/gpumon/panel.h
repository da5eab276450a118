#pragma once

#include "core/math/viewport.h"
#include "core/node/ref.h"
#include "core/runtime/plugin.h"
#include "plugins/gpumon/gpu_list.h"

namespace tvc {
class Camera;
class GpuProgram;
class Graph2d;
class Grid;
class MeshQuad;
}  // namespace tvc

namespace tvc::gpumon {

/// The overlay without its text: a tinted background with a grid, two axes, and a usage bar for each GPU. The graphs
/// have their curves, but nothing gives those points.
class Panel {
 public:
  /// `init` and `cleanup` may alternate any number of times. The colour and the viewport outlast them.
  bool init(Renderer* renderer, const GpuList& gpus, const Plugin& log);
  void cleanup(Renderer* renderer);

  void set_viewport(const Viewport& viewport);
  const Viewport& viewport() const { return viewport_; }
  void set_background(const vec4& color) { background_color_ = color; }
  void set_background_vertex_color(size_t vertex, const vec4& color);
  void set_gpu_curve_color(size_t curve, const vec4& color);
  void set_cpu_curve_color(size_t curve, const vec4& color);

  /// False, with nothing drawn, unless `init` succeeded for this renderer.
  bool draw(Renderer* renderer, const GpuList& gpus, const Viewport& area, bool show_bars);
  /// In the panel that was drawn last.
  int cell_width(const Viewport& area) const { return area.width / columns_; }

 private:
  bool belongs_to(const Renderer* renderer) const;
  void create_program(Renderer* renderer, const Plugin& log);
  void lay_out_axes(Graph2d& graph, const Viewport& area) const;
  void draw_quad(Renderer* renderer, MeshQuad& quad, vec2 corner, vec2 size, const vec4& color) const;
  void draw_grid(Renderer* renderer, const Viewport& area);
  void draw_bars(Renderer* renderer, const GpuList& gpus, const Viewport& area) const;
  /// From the viewport's corner to its centre, which is the camera's origin.
  vec4 centred(vec2 point) const;

  int renderer_id_ = 0;
  Viewport viewport_;
  vec4 background_color_{0, 0, 0, 1};
  int columns_ = 20, rows_ = 10;
  bool legacy_gl_ = false;
  Ref<Camera> camera_;
  Ref<Graph2d> gpu_graph_, cpu_graph_;
  Ref<Grid> grid_;
  Ref<MeshQuad> background_, bar_;
  Ref<GpuProgram> program_;
};

}  // namespace tvc::gpumon
