#include "sdk/demos/fur/pyrotex.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "core/image/image_codec.h"
#include "core/mesh/generators/quad.h"
#include "core/mesh/generators/sphere.h"
#include "core/mesh/generators/torus.h"
#include "core/render/texture_mgr.h"
#include "core/runtime/files.h"
#include "core/scene/camera.h"
#include "core/ui/controls.h"
#include "core/ui/layout.h"
#include "sdk/demos/fur/noise.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/presets.h"

using namespace tvc;

namespace {

constexpr FurLights kDaylight{{
    {{0, 50, 50, 1}, {0.4f, 0.4f, 0.4f, 1}, {1, 1, 0.9f, 1}},
    {{-40, 50, 50, 1}, {0.2f, 0.3f, 0.3f, 1}, {0.8f, 0.8f, 0.8f, 1}},
    {{40, -50, 50, 1}, {0.2f, 0.3f, 0.3f, 1}, {0.8f, 0.8f, 0.8f, 1}},
}};
constexpr FurLights kCaveLight{{
    {{0, 0, -50, 1}, {0.3f, 0.2f, 0, 1}, {2.8f, 2.2f, 1.6f, 1}},
    {{-10, 10, 20, 1}, {0.2f, 0.2f, 0.2f, 1}, {1, 1, 0.6f, 1}},
    {{10, -10, 20, 1}, {0.2f, 0.2f, 0.2f, 1}, {1, 1, 0.6f, 1}},
}};

constexpr std::pair<const char*, FurBackground> kBackgroundChoices[] = {
    {"no background", kBackgroundNone},
    {"background 1", kBackgroundVortex},
    {"background 2", kBackgroundCave},
    {"background 3", kBackgroundTunnel},
};

constexpr vec4 kKrvColor{228 / 255.0f, 26 / 255.0f, 43 / 255.0f, 1};

/// More noise textures than this take long enough to report progress.
constexpr std::int64_t kFewNoiseTextures = 20;
bool has_many_noise_textures() { return QZ.demo_params.pyrotex_num_noise_textures > kFewNoiseTextures; }

/// Prints a line whenever the percentage of uploaded textures changes.
class UploadProgress {
 public:
  UploadProgress(size_t count, bool compressed) : count_(count), compressed_(compressed) {}

  void add(const Texture& texture) {
    bytes_ += compressed_ ? texture.get_gpu_memory_size_compressed() : texture.get_width() * texture.get_height() * 4;
    const int percent = int(++done_ * 100 / count_);
    if (std::exchange(percent_, percent) == percent) return;
    qz_printfln("%s data in GPU mem: %d %% (VRAM load: %.1f MB)",
                compressed_ ? "compressing and uploading" : "uploading", percent, bytes_ / 1048576.0);
  }

 private:
  const size_t count_;
  const bool compressed_;
  size_t done_ = 0;
  size_t bytes_ = 0;
  int percent_ = -1;
};

float camera_distance(FurMesh mesh) {
  if (mesh == FurMesh::kKrv) return 50;
  if (mesh == FurMesh::kKnot) return 80;
  return QZ.demo_params.pyrotex_zoom_out ? 26 : 22;
}

float fur_length_of(FurMesh mesh) {
  const QZ_DemoParams& params = QZ.demo_params;
  if (mesh == FurMesh::kKrv) return params.pyrotex_krv_fur_length;
  return mesh == FurMesh::kKnot ? params.pyrotex_knot_fur_length : params.pyrotex_fur_length;
}

}  // namespace

QZ_Demo_Pyrotex::QZ_Demo_Pyrotex(std::optional<FurMesh> mesh) : mesh_kind_(mesh) { imgui_content = true; }

bool QZ_Demo_Pyrotex::demo_init() {
  QZ_DemoParams& params = QZ.demo_params;
  if (!mesh_kind_) mesh_kind_ = fur_mesh_named(params.pyrotex_mesh_type);
  apply_fur_workload(params, mesh_kind(), is_preset_in_force(), width);
  QZ.hud_render_furry_object = params.pyrotex_render_furry_object;
  params.pyrotex_print_progress = has_many_noise_textures();
  params.pyrotex_mesh_primitive_type = mesh_kind() == FurMesh::kKnot ? PRIMITIVE_TRIANGLE_STRIP : PRIMITIVE_TRIANGLES;
  bkg_type = params.pyrotex_background_type;
  num_layers_ = params.pyrotex_num_render_passes;
  fur_length_ = fur_length_of(mesh_kind());

  if (!init_mesh()) return fail("mesh init");
  if (params.pyrotex_vertex_workload > 0) {
    qz_println("mesh geometry details:");
    qz_printfln("- vertices: %zu", meshes_[0]->get_num_vertices());
    qz_printfln("- faces: %zu", meshes_[0]->get_num_faces());
  }
  if (!init_bkg_texture()) return fail("bkg texture init");
  if (!init_color_texture()) return fail("color textures init");
  if (!init_noise_textures()) return false;

  resources.quad->set_vertices_color(vec4(1, 1, 1, 1));
  animate(0);
  return true;
}

bool QZ_Demo_Pyrotex::fail(const char* step) const {
  // Also when the SDK is told to print nothing: a run that does not start has to say why.
  const bool traces = std::exchange(QZ.enable_traces, true);
  qz_errorfln("%s : %s failed.", get_name(), step);
  QZ.enable_traces = traces;
  return false;
}

bool QZ_Demo_Pyrotex::init_mesh() {
  const QZ_DemoParams& params = QZ.demo_params;
  const FurSubdivision detail = fur_subdivision(params.pyrotex_vertex_workload);
  const auto krv = [&](const char* mesh, const vec4& scale) {
    return resources.create_mesh_from_dylib(mesh, scale.x, scale.y, scale.z, false);
  };
  switch (mesh_kind()) {
    case FurMesh::kDonut:
      keep_mesh(resources.create_mesh_torus(12, 4, detail.donut_slices), params.pyrotex_mesh0_color);
      break;
    case FurMesh::kSphere:
      keep_mesh(resources.create_mesh_sphere(10, 100, 100), params.pyrotex_mesh0_color);
      break;
    case FurMesh::kKnot:
      keep_mesh(
          resources.create_mesh_pqknot(detail.knot_segments, detail.knot_sides, 24, 6, 5, 5, 0.25f, 2, 32, 3, 5, 1),
          params.pyrotex_mesh0_color);
      break;
    case FurMesh::kKrv:
      keep_mesh(krv("krv0_2019_smooth", params.pyrotex_mesh0_scale), kKrvColor);
      keep_mesh(krv("krv1_2019_smooth", params.pyrotex_mesh1_scale), kKrvColor);
      break;
  }
  return !meshes_.empty();
}

void QZ_Demo_Pyrotex::keep_mesh(Mesh* mesh, const vec4& color) {
  if (!mesh) return;
  mesh->set_vertices_color(color);
  meshes_.push_back(mesh);
}

bool QZ_Demo_Pyrotex::init_bkg_texture() {
  QZ_DemoParams& params = QZ.demo_params;
  if (!is_preset_in_force() && !params.pyrotex_bkg_img_custom.empty()) {
    bkg_texture_ = load_background(params.pyrotex_bkg_img_custom);
    if (bkg_texture_) return true;
    // Named as a scene's texture is, and the demo's own picture is drawn instead.
    const std::string& custom = params.pyrotex_bkg_img_custom;
    const bool found = utils::file_check(custom) || utils::file_check(QZ.app_dir + custom);
    qz_printfln("Background image error: %s cannot be %s%s; the demo's own is drawn.", custom.c_str(),
                found ? "read" : "opened", found ? image_refusal_suffix().c_str() : "");
  }

  if (params.pyrotex_bkg_img.empty()) params.pyrotex_bkg_img = QZ_DemoParams().pyrotex_bkg_img;
  const std::string& image = mesh_kind() == FurMesh::kKrv ? params.pyrotex_krv_bkg_img : params.pyrotex_bkg_img;
  bkg_texture_ = resources.texture_pool_create_2d_rgba_u8_from_asset(image, false);
  if (!bkg_texture_) bkg_texture_ = load_background(image);
  return bkg_texture_ != nullptr;
}

/// From a path as it is, or else below the application directory.
Texture* QZ_Demo_Pyrotex::load_background(const std::string& image) {
  set_image_refusal("");
  for (const std::string& path : {image, QZ.app_dir + image}) {
    if (!utils::file_check(path)) continue;
    if (Texture* texture = resources.texture_pool_create_2d_rgba_u8_from_file_v2(path.c_str(), false)) return texture;
  }
  return nullptr;
}

bool QZ_Demo_Pyrotex::init_color_texture() {
  QZ_DemoParams& params = QZ.demo_params;
  if (params.pyrotex_fur_img.empty()) params.pyrotex_fur_img = QZ_DemoParams().pyrotex_fur_img;
  const std::string& image = mesh_kind() == FurMesh::kKrv ? params.pyrotex_krv_fur_img : params.pyrotex_fur_img;
  color_texture_ = resources.texture_pool_create_2d_rgba_u8_from_asset(image, true);
  if (!color_texture_) return false;
  color_texture_->set_anisotropy(renderer, resources.best_anisotropy());
  color_texture_->set_filtering_mode(renderer, SAMPLER_FILTERING_LINEAR);
  color_texture_->gen_mipmaps(false);
  return true;
}

// One at a time, so that host memory never holds more than one of what may be gigabytes. Prints which step failed.
bool QZ_Demo_Pyrotex::init_noise_textures() {
  const QZ_DemoParams& params = QZ.demo_params;
  if (params.pyrotex_num_noise_textures < 1 || params.pyrotex_noise_texsize < 1) return fail("noise textures init");
  const size_t count = params.pyrotex_num_noise_textures, size = params.pyrotex_noise_texsize;
  const bool compressed = params.pyrotex_compressed_textures && !is_preset_in_force();
  UploadProgress progress(count, compressed);

  for (size_t i = 0; i < count; ++i) {
    Texture* texture = resources.texture_pool_create_2d_rgba_u8(size, size);
    if (!texture) break;  // The pool is full.
    if (!texture->get_image_ptr()->has_pixels()) return fail("noise textures init");
    paint_fur_noise(*texture->get_image_ptr(), i, count, params.pyrotex_noise_density, has_many_noise_textures());
    if (compressed) {
      texture->set_gpu_compression_state(true);
      texture->set_compression_format("RGBA_S3TC_DXT5");
    }
    if (!resources.texture_upload_to_gpu(texture, false, resources.best_anisotropy(), SAMPLER_FILTERING_LINEAR)) {
      qz_printfln("\n%s : unable to upload data in GPU memory (%zu)", get_name(), i);
      // Many textures are made and uploaded as one step.
      return fail(has_many_noise_textures() ? "noise textures init" : "noise textures upload");
    }
    if (params.pyrotex_print_progress) progress.add(*texture);
    TextureMgr::get()->free_image_resource(texture);
    noise_textures_.push_back(texture);
  }
  return !noise_textures_.empty() || fail("noise textures init");
}

Texture* QZ_Demo_Pyrotex::get_noise_texture(size_t index) const {
  return noise_textures_[index < noise_textures_.size() ? index : 0];
}

FurShell QZ_Demo_Pyrotex::shell(int index) const {
  const float layer = float(index + 1) / num_layers_;
  return {layer, fur_length_ * layer, noise_textures_.size() * index / num_layers_};
}

const FurLights& QZ_Demo_Pyrotex::lights() const { return bkg_type == kBackgroundCave ? kCaveLight : kDaylight; }

vec2 QZ_Demo_Pyrotex::vortex_center_offset(float time) {
  const float orbit = 0.15f * time;
  return {1.2f * std::cos(orbit), -0.4f * std::sin(orbit)};
}

void QZ_Demo_Pyrotex::animate(float time) {
  resources.camera_3d->set_view_params({0, 0, camera_distance(mesh_kind()), 1}, {0, 0, 0, 1}, {0, 1, 0, 0});
  for (Mesh* mesh : meshes_) {
    mesh->set_position(0, mesh_kind() == FurMesh::kKrv && isgl() ? -5 : 0, 0);
    mesh->set_orientation_euler_xyz(90 + 15 * std::cos(0.4f * time), 10 * std::sin(0.5f * time), 0);
  }
}

void QZ_Demo_Pyrotex::demo_osi_imgui() {
  imgui::spacing();
  imgui::begin_disabled(QZ.artifact_scanner);
  QZ.hud_render_furry_object = imgui::checkbox("Render furry object", QZ.hud_render_furry_object);
  QZ.demo_params.pyrotex_render_furry_object = QZ.hud_render_furry_object;
  for (const auto& [label, background] : kBackgroundChoices) {
    if (imgui::radio_button(label, bkg_type == background)) bkg_type = background;
  }
  imgui::end_disabled();
}
