#include "sdk/demos/fur/pyrotex_vk.h"

#include <algorithm>
#include <cmath>

#include "core/mesh/generators/quad.h"
#include "core/render/renderer.h"
#include "core/scene/camera.h"
#include "sdk/demos/fur/vulkan/cave.frag.spv.h"
#include "sdk/demos/fur/vulkan/cave_tinted.frag.spv.h"
#include "sdk/demos/fur/vulkan/fur.frag.spv.h"
#include "sdk/demos/fur/vulkan/fur.vert.spv.h"
#include "sdk/demos/fur/vulkan/picture.frag.spv.h"
#include "sdk/demos/fur/vulkan/tunnel.frag.spv.h"
#include "sdk/demos/fur/vulkan/vortex.frag.spv.h"
#include "sdk/demos/fur/vulkan/vortex_tinted.frag.spv.h"
#include "sdk/demos/refusal.h"
#include "sdk/demos/shaders/vulkan/background.vert.spv.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/presets.h"

using namespace tvc;

namespace {

/// The length of the pixel stage's array of noise textures.
constexpr size_t kNoiseEntries = 20;

constexpr vec4 kNoTint{1, 1, 1, 0};

/// As in vulkan/fur_inputs.glsl.
struct FurUniforms {
  mat4 model_view_projection, model_view, view;
  vec4 time;
  vec4 light_positions[3]{};
  struct {
    vec4 ambient, diffuse;
  } light_colors[3]{};
};

/// As in vulkan/background.glsl.
struct BackgroundUniforms {
  mat4 model_view_projection;
  vec4 resolution, time, tint;
};

struct BackgroundProgram {
  const char* name;
  std::string_view pixel_stage;
};

constexpr struct {
  FurBackground type;
  bool has_image;
  BackgroundProgram usual;
  BackgroundProgram plain = usual;  ///< Spares a preset the cost of the tint.
} kBackgrounds[] = {
    {kBackgroundVortex,
     true,
     {"bkgprog1tint", embedded::vortex_tinted_frag_spv},
     {"bkgprog1", embedded::vortex_frag_spv}},
    {kBackgroundCave, false, {"bkgprog2tint", embedded::cave_tinted_frag_spv}, {"bkgprog2", embedded::cave_frag_spv}},
    {kBackgroundPicture, true, {"bkgprog4", embedded::picture_frag_spv}},
    {kBackgroundTunnel, false, {"bkgprog5", embedded::tunnel_frag_spv}},
};

}  // namespace

bool QZ_Demo_PyrotexVK::demo_init() {
  if (!require_vulkan(*this) || !QZ_Demo_Pyrotex::demo_init() || !init_fur()) return false;
  init_backgrounds();
  initialization_done(true);
  return true;
}

bool QZ_Demo_PyrotexVK::init_fur() {
  // With more textures than entries, the entries are spread over them. The others only take up their memory.
  const size_t span = std::max(noise_textures_.size(), kNoiseEntries);
  std::vector<Texture*> noise;
  for (size_t entry = 0; entry < kNoiseEntries; ++entry)
    noise.push_back(get_noise_texture(entry * span / kNoiseEntries));

  const QZ_DemoParams& params = QZ.demo_params;
  fur_ = resources.vulkan_material_create({
      .name = "furshader",
      .modules = {{GPU_SHADER_VERTEX, embedded::fur_vert_spv}, {GPU_SHADER_PIXEL, embedded::fur_frag_spv}},
      .push_constant_stages = kVertexStage | kPixelStage,
      .textures = {{{color_texture_}, kVertexStage | kPixelStage}, {noise}},
      .anisotropy = resources.best_anisotropy(),
      .pipelines = {{
          .primitive_type = PRIMITIVE_TYPE(params.pyrotex_mesh_primitive_type),
          .depth_test = true,
          .cull_back_faces = params.pyrotex_cull_backfaces,  // As on OpenGL, so that the two scores compare.
          .source_factor = BLEND_SRC_ALPHA,
          .destination_factor = BLEND_ONE_MINUS_SRC_ALPHA,
      }},
      .target = scene_target(),
  });
  return fur_ != nullptr;
}

// The test still runs without a background that cannot be made.
void QZ_Demo_PyrotexVK::init_backgrounds() {
  const bool plain = is_preset_in_force() || scanner.artifact_scanner_is_enabled();
  for (const auto& background : kBackgrounds) {
    const BackgroundProgram& program = plain ? background.plain : background.usual;
    VulkanRecipe recipe{
        .name = program.name,
        .modules = {{GPU_SHADER_VERTEX, embedded::background_vert_spv}, {GPU_SHADER_PIXEL, program.pixel_stage}},
        .target = scene_target(),
    };
    if (background.has_image) recipe.textures = {{{bkg_texture_}}};
    backgrounds_[background.type] = resources.vulkan_material_create(recipe);
  }
}

bool QZ_Demo_PyrotexVK::demo_render_frame(double) {
  const auto time = float(get_elapsed_time());
  renderer->set_viewport_scissor(renderer_gpu, 0, 0, width, height);
  if (QZ.demo_params.pyrotex_render_bkg) draw_bkg(time);
  if (QZ.demo_params.pyrotex_render_furry_object) draw_furry_mesh(time);
  return true;
}

void QZ_Demo_PyrotexVK::draw_bkg(float time) {
  if (bkg_type < 0 || bkg_type >= std::ssize(backgrounds_) || !backgrounds_[bkg_type]) return;
  const vec2 offset = vortex_center_offset(time);
  backgrounds_[bkg_type]->bind(BackgroundUniforms{
      .model_view_projection = model_view_projection(*resources.camera_ortho, *resources.quad),
      .resolution = vec4(width, height, offset.x, -offset.y),  // Vulkan counts the rows from the top.
      .time = {0.5f * time, 0, 0, 0},
      .tint = scanner.artifact_scanner_is_enabled() ? kNoTint : QZ.demo_params.pyrotex_bkg_tint_color,
  });
  resources.quad->render(renderer);
}

void QZ_Demo_PyrotexVK::draw_furry_mesh(float time) {
  animate(time);
  const Camera& camera = *resources.camera_3d;
  const mat4 model_view = camera.get_view_matrix() * meshes_.front()->get_absolute_transform();  // All move alike.
  FurUniforms uniforms{
      camera.get_projection_matrix() * model_view, model_view, camera.get_view_matrix(), {time, 0, 0, 0}};
  for (size_t i = 0; const FurLight& light : lights()) {
    uniforms.light_positions[i] = light.position;
    uniforms.light_colors[i++] = {light.ambient, light.diffuse};
  }
  fur_->bind(uniforms);
  for (Mesh* mesh : meshes_) draw_shells(*mesh);
}

void QZ_Demo_PyrotexVK::draw_shells(Mesh& mesh) {
  const size_t span = std::max(noise_textures_.size(), kNoiseEntries);
  mesh.render_geometry_prepare(renderer);
  for (int i = 0; i < num_layers_; ++i) {
    const FurShell current = shell(i);
    const size_t entry = current.noise_index * kNoiseEntries / span;
    fur_->push(vec4(current.layer, current.length, entry, entry > 1 ? entry - 1 : 1));
    mesh.render_geometry_draw(renderer);
  }
  mesh.render_geometry_finish(renderer);
}
