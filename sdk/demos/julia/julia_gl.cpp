#include "sdk/demos/julia/julia_gl.h"

#include <cmath>

#include "core/mesh/generators/quad.h"
#include "core/render/gpu_program.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/scene/camera.h"
#include "core/ui/facade.h"
#include "sdk/demos/hud/widgets.h"
#include "sdk/demos/julia/julia.frag.h"
#include "sdk/demos/refusal.h"
#include "sdk/demos/shaders/plain.vert.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"

using namespace tvc;

namespace {

constexpr int kPaletteSize = 256;
constexpr int kFewestIterations = 10, kMostIterations = 500;

/// From black to white, then from blue through cyan and white to yellow, as `x` goes from 0 to 1.
vec3 palette_color(float x) {
  if (x < 0.167f) return vec3(1, 1, 1) * (x / 0.167f);
  if (x < 0.333f) return {20 / 255.0f, (x - 0.167f) / 0.166f, 1};
  if (x < 0.5f) return {(x - 0.333f) / 0.167f, 1, 1};
  return {1, 1, 1 - (x - 0.5f) / 0.5f};
}

}  // namespace

QZ_Demo_JuliaGL::QZ_Demo_JuliaGL(Precision precision)
    : fp64_(precision == Precision::kFp64), max_iterations_(QZ.julia_max_iterations) {
  imgui_content = true;
}

bool QZ_Demo_JuliaGL::demo_init() {
  if (!shader_init() || !color_palette_init()) return false;
  initialization_done(true);
  return true;
}

bool QZ_Demo_JuliaGL::shader_init() {
  if (fp64_ && !require_opengl(*this, 4, 0, "the FP64 version requires OpenGL 4.0+ support.")) return false;
  if (glmajor() <= 1) {
    qz_trace("this demo does not support OpenGL 1.x.");
    return false;
  }
  julia_program_ = create_program();
  if (!julia_program_) {
    qz_trace("- unable to create the Julia/fractal GPU program.");
    return false;
  }
  julia_program_->set_uniform_1i(nullptr, "color_palette", 0);
  return true;
}

GpuProgram* QZ_Demo_JuliaGL::create_program() {
  const std::string vertex_stage = glsl_vertex_stage(glsl_level, {embedded::plain_vert});
  const std::string pixel_stage = fp64_ ? glsl_pixel_stage(GlslLevel::k400, {"#define FP64\n", embedded::julia_frag})
                                        : glsl_pixel_stage(glsl_level, {embedded::julia_frag});
  return resources.gpu_program_working(resources.gpu_program_pool_create(vertex_stage.c_str(), pixel_stage.c_str()),
                                       "Julia/fractal GPU program");
}

bool QZ_Demo_JuliaGL::color_palette_init() {
  palette_ = resources.texture_pool_create_1d_rgba_u8(kPaletteSize);
  if (!palette_) return false;
  for (int i = 0; i < kPaletteSize; ++i)
    palette_->set_texel_1d(i, vec4(palette_color(float(i) / kPaletteSize) * 255, 1));
  palette_->gen_mipmaps(false);
  return palette_->upload(renderer, 0, false);
}

bool QZ_Demo_JuliaGL::demo_render_frame(double) {
  renderer->clear_color_buffer(0, 0, 0, 1);
  renderer->set_depth_test_state(false);
  resources.camera_ortho->bind(renderer, true, false, true, true, false);
  palette_->bind(renderer, 0);
  julia_program_->bind(renderer);
  julia_program_->set_uniform_1i(renderer, "max_iterations", max_iterations_);
  set_view(get_elapsed_time());
  resources.quad->render(renderer);
  return true;
}

void QZ_Demo_JuliaGL::set_view(double time) {
  const double angle = 0.25 * time;
  const double c_x = 0.238498 + 0.002 * std::cos(1.11 * angle), c_y = 0.519198 + 0.002 * std::sin(1.11 * angle);
  if (fp64_) {
    julia_program_->set_uniform_2d(renderer, "c_d", c_x, c_y);
  } else {
    julia_program_->set_uniform_2f(renderer, "c_d", float(c_x), float(c_y));
  }

  const auto set_real = [this](const char* name, double value) {
    if (fp64_) return julia_program_->set_uniform_1d(renderer, name, value);
    julia_program_->set_uniform_1f(renderer, name, float(value));
  };
  set_real("center_x_d", 0.3 * std::cos(angle));
  set_real("center_y_d", 0.3 * std::sin(2 * angle));
  set_real("max_size_d", 0.65 + 0.25 * std::cos(0.2 * time));
}

void QZ_Demo_JuliaGL::demo_osi_imgui() {
  imgui::text("Julia Fractal");
  imgui::text(hud::Line("Rendering of the Julia fractal in %s", fp64_ ? "FP64" : "FP32"));
  imgui::text(fp64_ ? "OpenGL 4.0+" : "OpenGL 3.3+");
  hud::gap();
  imgui::text("iterations");
  max_iterations_ = imgui::slider_1i("##iterations", max_iterations_, kFewestIterations, kMostIterations, 0);
}
