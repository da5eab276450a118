#include "sdk/demos/tessellation/facetron.h"

#include <cmath>

#include "core/mesh/generators/sphere.h"
#include "core/scene/camera.h"
#include "core/ui/controls.h"
#include "core/ui/text.h"
#include "sdk/demos/hud/widgets.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"

using namespace tvc;

namespace {

constexpr int kBenchmarkFactor = 32;
constexpr int kMaxFactor = 64;
constexpr int kMaxTiling = 32;
constexpr float kFullCurvature = 1;
constexpr float kLinearSlider = 1;

}  // namespace

QZ_Demo_Facetron::QZ_Demo_Facetron() : tess_factor(QZ.demo_params.tessellation_level) { imgui_content = true; }

bool QZ_Demo_Facetron::demo_init() {
  if (!mesh_init()) {
    qz_errorfln("%s : mesh init failed.", get_name());
    return false;
  }
  if (!textures_init()) {
    qz_errorfln("%s : textures init failed.", get_name());
    return false;
  }
  resources.camera_3d->set_view_params({0, 0, 12, 1}, {0, 0, 0, 1}, {0, 1, 0, 0});
  if (QZ.benchmark.enabled) tess_factor = kBenchmarkFactor;
  return true;
}

bool QZ_Demo_Facetron::mesh_init() {
  mesh_ = resources.create_mesh_sphere(2, 80, 80);
  if (!mesh_) return false;
  mesh_->set_orientation_euler_xyz(90, 0, 0);
  mesh_->set_tessellation_state(true);
  return true;
}

bool QZ_Demo_Facetron::textures_init() {
  const auto load = [&](const std::string& map) {
    return resources.texture_pool_create_2d_rgba_u8_from_asset("data/textures/Rocks001_4K/Rocks001_4K_" + map, true);
  };
  tex_diffuse_ = load("Color.jpg");
  tex_normal_ = load("Normal.jpg");
  tex_displ_ = load("Displacement.jpg");
  tex_ao_ = load("AmbientOcclusion.jpg");
  return tex_diffuse_ && tex_normal_;
}

void QZ_Demo_Facetron::move_camera() {
  const double time = get_elapsed_time();
  const vec4 eye(4 * std::cos(0.3 * time), 1 + std::cos(0.25 * time), 5 * std::sin(0.15 * time), 1);
  resources.camera_3d->set_view_params(eye, {0, 0.35f, 0, 1}, {0, 1, 0, 0});
}

vec4 QZ_Demo_Facetron::tess_params() const { return vec4(tess_factor, displ_factor, 0, kFullCurvature); }
vec4 QZ_Demo_Facetron::uv_tiling() const { return vec4(uv_tiling_u, uv_tiling_v, 0, 0); }

// The degrees are taken for radians, which gives the background a narrower view than the rock. That is the test's look.
float QZ_Demo_Facetron::inv_tan_fov() const { return 1 / std::tan(resources.camera_3d->get_fov()); }

void QZ_Demo_Facetron::demo_osi_imgui() {
  imgui::text("tessellation factor:");
  tess_factor = imgui::slider_1i("##tessellationfactor", tess_factor, 1, kMaxFactor, 0);
  hud::gap();
  imgui::text("UV tiling:");
  uv_tiling_u = imgui::slider_1i("U##tiling_u", uv_tiling_u, 0, kMaxTiling, 0);
  uv_tiling_v = imgui::slider_1i("V##tiling_v", uv_tiling_v, 0, kMaxTiling, 0);
  if (tex_displ_) {
    imgui::text("displ factor:");
    displ_factor = imgui::slider_1f("##displfactor", displ_factor, 0, 2, kLinearSlider, "%.1f");
  }
  hud::gap();
  wireframe = imgui::checkbox("Wireframe", wireframe);
  hud::gap();
  imgui::text("ambient light:");
  imgui::color_edit_4f("##ambientlight", light_ambient.ptr(), light_ambient.ptr(), 0);
  imgui::text("diffuse light:");
  imgui::color_edit_4f("##diffuselight", light_diffuse.ptr(), light_diffuse.ptr(), 0);
}
