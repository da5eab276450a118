#include "sdk/demos/fur/pyrotex_gl.h"

#include "core/mesh/generators/quad.h"
#include "core/render/gpu_program.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/scene/camera.h"
#include "sdk/demos/fur/cave.glsl.h"
#include "sdk/demos/fur/fur.frag.h"
#include "sdk/demos/fur/fur.glsl.h"
#include "sdk/demos/fur/fur.vert.h"
#include "sdk/demos/fur/marble.glsl.h"
#include "sdk/demos/fur/picture.frag.h"
#include "sdk/demos/fur/procedural.frag.h"
#include "sdk/demos/fur/tint.glsl.h"
#include "sdk/demos/fur/tunnel.glsl.h"
#include "sdk/demos/fur/vortex.frag.h"
#include "sdk/demos/fur/vortex.glsl.h"
#include "sdk/demos/shaders/plain.vert.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/presets.h"

using namespace tvc;

namespace {

constexpr std::string_view kTinted = "#define TINTED\n";
constexpr std::string_view kThreeTaps = "#define THREE_TAPS\n";

/// In the order of FurBackground, from 1 on. A program ignores the uniforms that it lacks.
constexpr struct {
  const char* name;
  std::string_view switches, formula, main;
  float speed;
} kBackgrounds[] = {
    {"bkgshader1", "", embedded::vortex_glsl, embedded::vortex_frag, 0.5f},
    {"bkgshader2", kTinted, embedded::cave_glsl, embedded::procedural_frag, 0.5f},
    {"bkgshader3", "", embedded::marble_glsl, embedded::procedural_frag, 1},
    {"bkgshader4", "", "", embedded::picture_frag, 0},
    {"bkgshader5", kTinted, embedded::tunnel_glsl, embedded::procedural_frag, 0.5f},
};

}  // namespace

void QZ_Demo_PyrotexGL::demo_init_create_params() {
  create_params.gl_version_major = QZ.demo_opengl_version_major > 0 ? QZ.demo_opengl_version_major : 3;
  create_params.gl_version_minor = QZ.demo_opengl_version_minor >= 0 ? QZ.demo_opengl_version_minor : 2;
  create_params.core_profile = QZ.opengl_core_profile_set ? QZ.opengl_core_profile : true;
}

bool QZ_Demo_PyrotexGL::demo_init() {
  if (!QZ_Demo_Pyrotex::demo_init()) return false;
  if (!init_bkg_shader()) {
    qz_errorfln("%s : bkg shader init failed.", get_name());
    return false;
  }
  if (!init_furry_shader()) {
    qz_errorfln("%s : pyrotex shader init failed.", get_name());
    return false;
  }
  initialization_done(true);
  return true;
}

bool QZ_Demo_PyrotexGL::init_bkg_shader() {
  for (size_t i = 0; const auto& background : kBackgrounds) {
    GpuProgram* program = resources.gpu_program_create_portable(
        background.name, {embedded::plain_vert},
        {background.switches, embedded::tint_glsl, background.formula, background.main});
    if (!program) return false;
    program->set_uniform_4f_v2(nullptr, "tint", QZ.demo_params.pyrotex_bkg_tint_color);
    bkg_programs_[i++] = program;
  }
  return demo_resize();
}

bool QZ_Demo_PyrotexGL::demo_resize() {
  for (GpuProgram* program : bkg_programs_) program->set_uniform_3f(nullptr, "iResolution", width, height, 0);
  return true;
}

bool QZ_Demo_PyrotexGL::init_furry_shader() {
  const bool three_taps = QZ.demo_params.pyrotex_noise_taps == 3;
  const bool tinted = three_taps || !(is_preset_in_force() || scanner.artifact_scanner_is_enabled());
  fur_program_ = resources.gpu_program_create_portable("furshader", {embedded::fur_glsl, embedded::fur_vert},
                                                       {three_taps ? kThreeTaps : "", tinted ? kTinted : "",
                                                        embedded::tint_glsl, embedded::fur_glsl, embedded::fur_frag});
  if (!fur_program_) return false;

  for (int unit = 0; const char* sampler : {"t0", "t1", "t2", "t3"})
    fur_program_->set_uniform_1i(nullptr, sampler, unit++);
  fur_program_->set_uniform_1f(nullptr, "uvscale", 1);
  fur_program_->set_uniform_4f_v2(nullptr, "tint", QZ.demo_params.pyrotex_tint_color);
  for (int number = 1; const FurLight& light : lights()) {
    const std::string suffix = std::to_string(number++);
    fur_program_->set_uniform_4f_v2(nullptr, ("lp" + suffix).c_str(), light.position);
    fur_program_->set_uniform_4f_v2(nullptr, ("la" + suffix).c_str(), light.ambient);
    fur_program_->set_uniform_4f_v2(nullptr, ("ld" + suffix).c_str(), light.diffuse);
  }
  furlen_location_ = fur_program_->get_uniform_location(renderer, "furlen");
  furlayer_location_ = fur_program_->get_uniform_location(renderer, "furlayer");
  return true;
}

bool QZ_Demo_PyrotexGL::demo_render_frame(double) {
  const QZ_DemoParams& params = QZ.demo_params;
  const auto time = float(get_elapsed_time());
  renderer->clear_color_depth_buffers(params.clear_color, 1);
  if (params.pyrotex_render_bkg) draw_background(time);
  if (params.pyrotex_render_furry_object) draw_furry_mesh(time);
  return true;
}

void QZ_Demo_PyrotexGL::draw_background(float time) {
  if (bkg_type < kBackgroundVortex || bkg_type > kBackgroundTunnel) return;
  renderer->set_depth_test_state(false);
  resources.camera_ortho->bind(renderer, true, false, true, true, false);
  renderer->rasterizer_set_cull_state(false);
  // The renderer starts with multisampling off, which leaves the samples of a multisampled window all alike.
  renderer->rasterizer_set_msaa_state(true);
  renderer->rasterizer_apply_state();

  const size_t index = bkg_type - kBackgroundVortex;
  GpuProgram& program = *bkg_programs_[index];
  program.set_uniform_1f(nullptr, "iTime", kBackgrounds[index].speed * time);
  if (bkg_type == kBackgroundVortex) {
    const vec2 offset = vortex_center_offset(time);
    program.set_uniform_2f(nullptr, "center_offset", offset.x, offset.y);
  }
  program.bind(renderer);
  bkg_texture_->bind(renderer, 0);
  resources.quad->render(renderer);
}

void QZ_Demo_PyrotexGL::draw_furry_mesh(float time) {
  animate(time);
  resources.camera_3d->bind(renderer, true, false, true, true, false);
  renderer->rasterizer_set_cull_state(QZ.demo_params.pyrotex_cull_backfaces);
  renderer->rasterizer_set_cull_face(POLYGON_FACE_BACK);
  renderer->rasterizer_set_msaa_state(true);
  renderer->rasterizer_apply_state();
  renderer->set_depth_test_state(true);
  renderer->set_depth_test_func(CMP_LESS);
  renderer->set_blend_state(true);
  renderer->set_blend_factors(BLEND_SRC_ALPHA, BLEND_ONE_MINUS_SRC_ALPHA);

  color_texture_->bind(renderer, 0);
  fur_program_->set_uniform_1f(nullptr, "time", time);
  fur_program_->bind(renderer);
  for (Mesh* mesh : meshes_) furry_mesh_render(*mesh);
  renderer->set_blend_state(false);
}

void QZ_Demo_PyrotexGL::furry_mesh_render(Mesh& mesh) {
  mesh.render_geometry_prepare(renderer);
  mesh.bind_gpu_program_uniforms(renderer, fur_program_->get_data_ptr(), false);
  std::optional<size_t> bound_noise;
  for (int i = 0; i < num_layers_; ++i) {
    const FurShell current = shell(i);
    renderer->gpu_program_set_uniform_1f_loc(furlen_location_, current.length);
    renderer->gpu_program_set_uniform_1f_loc(furlayer_location_, current.layer);
    if (bound_noise != current.noise_index) {
      bind_noise_textures(current.noise_index);
      bound_noise = current.noise_index;
    }
    mesh.render_geometry_draw(renderer);
  }
  mesh.render_geometry_finish(renderer);
}

/// The shell's own texture goes to unit 1. The further taps read those of the shells beneath, where there are enough.
void QZ_Demo_PyrotexGL::bind_noise_textures(size_t index) {
  const size_t taps = QZ.demo_params.pyrotex_noise_taps;
  get_noise_texture(index)->bind(renderer, 1);
  for (size_t tap = 1; tap < taps; ++tap) get_noise_texture(index > tap ? index - tap : tap)->bind(renderer, 1 + tap);
}
