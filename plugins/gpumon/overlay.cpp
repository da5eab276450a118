// The monitor's drawing operations: the panel, and the text on it.

#include <cmath>

#include "core/drawables/built_in_program.h"
#include "core/drawables/font.h"
#include "core/interfaces/freetype_gl.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/scene/camera.h"
#include "plugins/gpumon/monitor.h"

namespace tvc::gpumon {
namespace {

/// Wide enough that no sum of a caller's ints overflows.
using Coordinate = int64_t;

/// How a variant words and places each GPU's two lines.
struct TextLayout {
  const char* bullet;
  const char* degrees;
  const char* usage_label;  ///< Null for no usage line.
  Coordinate x, y, usage_indent, line_step;
};

float whole(const gpuSensor& sensor) { return std::trunc(sensor.current.load()); }

/// Calls `write(x, y, color, text)` for each line.
template <typename Write>
void write_lines(const GpuList& gpus, TextLayout layout, Write write) {
  for (size_t i = 0; i < gpus.size(); ++i) {
    const GPU& gpu = *gpus.get(i);
    const auto line = [&](Coordinate indent, const std::string& text) {
      write(static_cast<int>(layout.x + indent), static_cast<int>(layout.y), gpu.color.get(), text.c_str());
      layout.y += layout.line_step;
    };
    if (gpu.has_core_temperature) {
      line(0, utils::format("%sGPU%zu: %s - core:%.0f%s", layout.bullet, i + 1, gpu.name,
                            whole(gpu.temperatures[GPU::kCore]), layout.degrees));
    }
    if (gpu.has_core_usage && layout.usage_label) {
      line(layout.usage_indent, utils::format("%s%.0f%%", layout.usage_label, whole(gpu.core_usage)));
    }
  }
}

/// Writes in the window system's font, which is drawn without a GPU program.
class WindowText {
 public:
  WindowText(Renderer* renderer, RenderWindow* window, Font& font)
      : renderer_(renderer), window_(window), font_(font), previous_(renderer->gpu_program_get_active_program()) {
    renderer_->gpu_program_activate(nullptr);
  }
  WindowText(const WindowText&) = delete;
  ~WindowText() { renderer_->gpu_program_activate(previous_); }

  void operator()(int x, int y, const vec4& color, const char* text) const {
    font_.bitmap_font_linux_renderf(renderer_, window_, x, y, color.x, color.y, color.z, color.w, "%s", text);
  }

 private:
  Renderer* renderer_;
  RenderWindow* window_;
  Font& font_;
  GpuProgramData* previous_;
};

void queue_lines(const GpuList& gpus, const TextLayout& layout, Font& font) {
  font.bm_draw_reset();
  write_lines(gpus, layout, [&](int x, int y, const vec4& color, const char* text) {
    font.bm_draw_text_2d(x, y, color.x, color.y, color.z, color.w, text);
  });
}

enum class Blending { kAdditive, kUnchanged };

/// Calls `render` over the scene with the caller's program and camera. Does nothing without a program.
template <typename Render>
void render_text(Renderer* renderer, GpuProgram* program, const Camera* camera, Blending blending, Render render) {
  if (!program) return;
  if (camera) camera->bind(renderer, true, true, true, true, false);
  renderer->set_depth_test_state(false);
  if (blending == Blending::kAdditive) {
    renderer->set_blend_state(true);
    renderer->set_blend_factors(BLEND_ONE, BLEND_ONE);
  }
  const ScopedProgram bound(renderer, *program);
  render();
  renderer->set_depth_test_state(true);
  if (blending == Blending::kAdditive) renderer->set_blend_state(false);
}

}  // namespace

int GpuMonitorVSM::graph2d_init(Renderer* renderer) { return panel_.init(renderer, gpus_, *this); }

int GpuMonitorVSM::graph2d_cleanup(Renderer* renderer) {
  panel_.cleanup(renderer);
  return 1;
}

void GpuMonitorVSM::set_viewport(int x, int y, int width, int height) { panel_.set_viewport({x, y, width, height}); }

void GpuMonitorVSM::draw_set_bkg_quad_color(float r, float g, float b, float a) { panel_.set_background({r, g, b, a}); }

void GpuMonitorVSM::draw_set_bkg_quad_vertex_color(size_t vertex, float r, float g, float b, float a) {
  panel_.set_background_vertex_color(vertex, {r, g, b, a});
}

int GpuMonitorVSM::set_gpu_data_color(size_t gpu, float r, float g, float b, float a) {
  panel_.set_gpu_curve_color(gpu, {r, g, b, a});
  if (GPU* record = gpus_.get(gpu)) record->color.set({r, g, b, a});
  return 0;
}

int GpuMonitorVSM::set_cpu_data_color(size_t curve, float r, float g, float b, float a) {
  panel_.set_cpu_curve_color(curve, {r, g, b, a});
  return 0;
}

int GpuMonitorVSM::draw_gpu_info_simplified(Renderer* renderer, RenderWindow* window, Font* font, int x, int y,
                                            int line_step) {
  if (!renderer || !window || !font) return 0;
  const WindowText write(renderer, window, *font);
  for (size_t i = 0; i < gpus_.size(); ++i) {
    const GPU& gpu = *gpus_.get(i);
    const std::string line = utils::format("- GPU%zu: %s (%d cores, %.0f degC, %.0f%%)", i + 1, gpu.name, gpu.num_cores,
                                           whole(gpu.temperatures[GPU::kCore]), whole(gpu.core_usage));
    write(x, static_cast<int>(y + Coordinate(i) * line_step), gpu.color.get(), line.c_str());
  }
  return 1;
}

int GpuMonitorVSM::draw_gpu_data_v1(Renderer* renderer, int x, int y, int width, int height, bool show_bars) {
  return gpus_.size() > 0 && panel_.draw(renderer, gpus_, {x, y, width, height}, show_bars);
}

int GpuMonitorVSM::draw_gpu_data_v2(Renderer* renderer, int x, int y, int width, int height, RenderWindow* window,
                                    Font* font) {
  if (!draw_gpu_data_v1(renderer, x, y, width, height, true)) return 0;
  if (!font || !window) return 1;
  const Coordinate top = Coordinate(panel_.viewport().height) - y - height;
  write_lines(gpus_, {"- ", "degC", "", Coordinate(x) + 10, top, 110, 15}, WindowText(renderer, window, *font));
  return 1;
}

int GpuMonitorVSM::draw_gpu_data_v3(Renderer* renderer, int x, int y, int width, int height, Font* font,
                                    GpuProgram* program, Camera* camera, float scale, int text_x, int text_y,
                                    int line_step) {
  if (!draw_gpu_data_v1(renderer, x, y, width, height, true)) return 0;
  if (!font) return 1;
  queue_lines(gpus_, {"- ", " degC", "", text_x, text_y, 300, line_step}, *font);
  font->bm_update_vb(renderer, false);
  font->set_scale(scale, scale, scale);
  render_text(renderer, program, camera, Blending::kAdditive, [&] { font->bm_render_vb(renderer); });
  return 1;
}

int GpuMonitorVSM::draw_gpu_data_v4(Renderer* renderer, int x, int y, int width, int height,
                                    FreeTypeGLPluginInterface* text_plugin, Font* font, GpuProgram* program,
                                    Camera* camera, float scale, int text_x, int text_y, int line_step) {
  if (!draw_gpu_data_v1(renderer, x, y, width, height, true)) return 0;
  if (!font || !text_plugin) return 1;
  text_plugin->text2d_clear(renderer, font);
  write_lines(gpus_, {"", " degC", "usage:", text_x, text_y, 120, line_step},
              [&](int left, int top, const vec4& color, const char* text) {
                text_plugin->text2d_add(font, text, left, top, color.x, color.y, color.z, color.w);
              });
  font->set_scale(scale, scale, scale);
  render_text(renderer, program, camera, Blending::kUnchanged, [&] { text_plugin->text2d_render(renderer, font); });
  return 1;
}

int GpuMonitorVSM::draw_gpu_data_v5(Renderer* renderer, int x, int y, int width, int height, Font* font,
                                    GpuProgram* program, Camera* camera, float scale, int, int, int line_step,
                                    bool show_usage) {
  if (!draw_gpu_data_v1(renderer, x, y, width, height, show_usage)) return 0;
  if (!font) return 1;
  constexpr const char* kLatin1Degrees = "\260C";
  const Coordinate left = Coordinate(x) + panel_.cell_width({x, y, width, height}) + 10;
  const Coordinate top = Coordinate(panel_.viewport().height) - y - height + 30;
  queue_lines(gpus_, {"", kLatin1Degrees, show_usage ? "usage:" : nullptr, left, top, 120, line_step}, *font);
  font->set_scale(scale, scale, scale);
  render_text(renderer, program, camera, Blending::kAdditive, [&] {
    if (Texture* glyphs = font->stbttf_get_font_texture()) glyphs->bind(renderer, 0);
    font->stbtt_update_vb(renderer, false);
    font->stbtt_render_vb(renderer);
  });
  return 1;
}

}  // namespace tvc::gpumon
