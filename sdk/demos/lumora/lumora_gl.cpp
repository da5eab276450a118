#include "sdk/demos/lumora/lumora_gl.h"

#include <cmath>

#include "core/math/random.h"
#include "core/mesh/generators/box.h"
#include "core/render/gpu_program.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/scene/camera.h"
#include "core/ui/text.h"
#include "sdk/demos/hud/widgets.h"
#include "sdk/demos/lumora/background.frag.h"
#include "sdk/demos/lumora/instances.frag.h"
#include "sdk/demos/lumora/instances.vert.h"
#include "sdk/demos/refusal.h"
#include "sdk/demos/shaders/plain.vert.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/presets.h"

using namespace tvc;

namespace {

/// For presets, and when none are asked for.
constexpr std::int64_t kStandardInstances = 500'000;
constexpr float kBoxSize = 0.5f;
constexpr int kBoxSegments = 2;
constexpr vec3 kSlabExtent{100, 50, 10};
constexpr vec3 kLargestTilt{60, 60, 60};

/// A random point from `-extent` to `extent`.
vec4 random_within(const vec3& extent) {
  // Braces evaluate from left to right, so every compiler builds the same slab.
  return {Math::rnd(-extent.x, extent.x), Math::rnd(-extent.y, extent.y), Math::rnd(-extent.z, extent.z), 1};
}

vec4 camera_position(float time) {
  if (QZ.benchmark.enabled) return {0, 0, 100, 1};
  return {40 * std::cos(0.2f * time), 20 * std::cos(0.3f * time), 60 + 30 * std::sin(0.5f * time), 1};
}

void set_culling(Renderer& renderer, bool enabled) {
  renderer.rasterizer_set_cull_state(enabled);
  renderer.rasterizer_apply_state();
}

}  // namespace

void QZ_Demo_LumoraGL::demo_init_create_params() {
  create_params.gl_version_major = 3;
  create_params.gl_version_minor = 3;
  create_params.core_profile = true;
}

bool QZ_Demo_LumoraGL::demo_init() {
  if (!require_opengl(*this, 3, 3, "this demo requires an OpenGL 3.3+ support.")) return false;
  if (!shader_init_bkg()) return refuse_start(*this, "bkg shader init failed.");
  if (!shader_init_instancing()) return refuse_start(*this, "instancing shader init failed.");
  if (!mesh_instancing_init()) return refuse_start(*this, "mesh instancing init failed.");
  if (!textures_init()) return refuse_start(*this, "textures init failed.");
  initialization_done(true);
  return true;
}

bool QZ_Demo_LumoraGL::shader_init_bkg() {
  GpuProgram* program =
      resources.gpu_program_create_portable("bkg_shader", {embedded::plain_vert}, {embedded::background_frag});
  if (program) program->set_uniform_4f(nullptr, "color", 1, 1, 1, 1);
  return program != nullptr;
}

bool QZ_Demo_LumoraGL::shader_init_instancing() {
  gi_program_ = resources.gpu_program_create("gi_shader", std::string(embedded::instances_vert).c_str(),
                                             std::string(embedded::instances_frag).c_str());
  if (!gi_program_) return false;
  gi_program_->set_uniform_1i(nullptr, "tex0", 0);
  gi_program_->set_uniform_4f(nullptr, "light1_diffuse", 0.9f, 0.9f, 0.9f, 1);
  gi_program_->set_uniform_4f(nullptr, "light2_diffuse", 0.9f, 0.9f, 0.9f, 1);
  gi_program_->set_uniform_4f(nullptr, "light2_position", -50, -20, 20, 1);
  return true;
}

bool QZ_Demo_LumoraGL::mesh_instancing_init() {
  mesh_ = new MeshBox;
  resources.add_mesh(mesh_);
  mesh_->set_build_params(kBoxSize, kBoxSize, kBoxSize, kBoxSegments, kBoxSegments, kBoxSegments);
  mesh_->set_vertex_alloc_params({.separate_arrays = true});
  if (!mesh_->build()) return false;
  qz_printfln("mesh: %zu faces / %zu vertices", mesh_->get_num_faces(), mesh_->get_num_vertices());

  std::int64_t& wanted = QZ.demo_params.lumora_num_instances;
  if (wanted == 0 || is_preset_in_force()) wanted = kStandardInstances;
  if (wanted < 0) return false;
  num_instances_ = wanted;
  qz_printfln("num_instances: %zu", num_instances_);
  if (!mesh_->instancing_init(num_instances_, {})) return false;

  scatter_instances();
  qz_printfln("total # of vertices: %zu", total_vertices());
  qz_printfln("total # of faces: %zu", total_faces());
  return true;
}

void QZ_Demo_LumoraGL::scatter_instances() {
  for (size_t i = 0; i < num_instances_; ++i) {
    const vec4 position = random_within(kSlabExtent);
    mesh_->set_instance_position(i, position);
    mesh_->set_instance_rotation(i, random_within(kLargestTilt));
    mesh_->set_instance_color(i, {(position.x / kSlabExtent.x + 1) / 2, (position.y / kSlabExtent.y + 1) / 2, 0, 0});
  }
}

bool QZ_Demo_LumoraGL::textures_init() {
  if (QZ.assets_zip_id > 0) {
    tex_instances_ = resources.texture_pool_create_2d_rgba_u8_from_asset("data/textures/lumora-texture-02.jpg", false);
  }
  if (!tex_instances_) {
    const std::string path = QZ.app_dir + "data/textures/lumora-texture.jpg";
    tex_instances_ = resources.texture_pool_create_2d_rgba_u8_from_file(path.c_str());
  }
  return tex_instances_ != nullptr;
}

bool QZ_Demo_LumoraGL::demo_render_frame(double) {
  renderer->clear_color_depth_buffers(0.2f, 0.2f, 0.2f, 1, 1);
  renderer->set_depth_test_state(true);
  set_culling(*renderer, true);
  draw_gi(float(get_elapsed_time()));
  set_culling(*renderer, false);
  return true;
}

void QZ_Demo_LumoraGL::draw_gi(float time) {
  const vec4 eye = camera_position(time);
  resources.camera_3d->set_view_params(eye, {0, 0, 0, 1}, {0, 1, 0, 0});
  resources.camera_3d->bind(renderer, true, false, true, true, false);

  gi_program_->set_uniform_4f(nullptr, "light1_position", eye.x, eye.y + 2, eye.z, 1);
  gi_program_->set_uniform_1f(nullptr, "elapsed_time", 4 * time);
  gi_program_->bind(renderer);
  tex_instances_->bind(renderer, 0);
  mesh_->render(renderer);
}

size_t QZ_Demo_LumoraGL::total_vertices() const { return mesh_->get_num_vertices() * num_instances_; }
size_t QZ_Demo_LumoraGL::total_faces() const { return mesh_->get_num_faces() * num_instances_; }

void QZ_Demo_LumoraGL::demo_osi_imgui() {
  imgui::text("Lumora");
  imgui::text("Geometry Instancing stress test");
  imgui::text("OpenGL 3.2+");
  hud::gap();
  imgui::text(hud::Line("# of instances: %zuK", num_instances_ / 1000));
  imgui::text(hud::Line("total # of vertices : %zuK", total_vertices() / 1000));
  imgui::text(hud::Line("total # of faces : %zuK", total_faces() / 1000));
}
