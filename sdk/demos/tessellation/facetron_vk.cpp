#include "sdk/demos/tessellation/facetron_vk.h"

#include "core/image/image.h"
#include "core/mesh/generators/quad.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/scene/camera.h"
#include "sdk/demos/refusal.h"
#include "sdk/demos/shaders/vulkan/background.vert.spv.h"
#include "sdk/demos/tessellation/vulkan/landscape.frag.spv.h"
#include "sdk/demos/tessellation/vulkan/rock.frag.spv.h"
#include "sdk/demos/tessellation/vulkan/rock.tesc.spv.h"
#include "sdk/demos/tessellation/vulkan/rock.tese.spv.h"
#include "sdk/demos/tessellation/vulkan/rock.vert.spv.h"

using namespace tvc;

namespace {

constexpr std::uint8_t kNoDisplacement = 128, kNoOcclusion = 255;

enum RockPipeline { kFilled, kWireframe };

/// As in rock_inputs.glsl.
struct RockUniforms {
  mat4 projection, view, model;
  vec4 uv_tiling, light_position, light_ambient, light_diffuse, tess_params;
};

/// As in vulkan/landscape.frag.
struct LandscapeUniforms {
  mat4 model_view_projection, view;
  vec4 screen_size, sun_direction;
  float inv_tan_fov;
};

// Vulkan's tessellator counts from the opposite corner, so the same shader gives it clockwise faces.
constexpr VulkanRecipe::Pipeline rock_pipeline(RENDERER_POLYGON_MODE fill_mode) {
  return {.primitive_type = PRIMITIVE_PATCHES,
          .fill_mode = fill_mode,
          .depth_test = true,
          .cull_back_faces = true,
          .ccw = false};
}

}  // namespace

bool QZ_Demo_FacetronVK::demo_init() {
  if (!require_vulkan(*this) || !QZ_Demo_Facetron::demo_init() || !init_rock() || !init_bkg()) return false;
  initialization_done(true);
  return true;
}

Texture* QZ_Demo_FacetronVK::or_uniform(Texture* map, std::uint8_t grey) {
  if (map) return map;
  Texture* texel = resources.texture_pool_create_2d_rgba_u8(1, 1);
  if (texel) texel->get_image_ptr()->fill_color_rgba_u8(grey, grey, grey, grey);
  return resources.texture_upload_to_gpu(texel, false, 1, SAMPLER_FILTERING_LINEAR) ? texel : nullptr;
}

bool QZ_Demo_FacetronVK::init_rock() {
  rock_ = resources.vulkan_material_create({
      .name = "tessprog",
      .modules = {{GPU_SHADER_VERTEX, embedded::rock_vert_spv},
                  {GPU_SHADER_TESS_CONTROL, embedded::rock_tesc_spv},
                  {GPU_SHADER_TESS_EVAL, embedded::rock_tese_spv},
                  {GPU_SHADER_PIXEL, embedded::rock_frag_spv}},
      .uniform_stages = kControlStage | kEvaluationStage | kPixelStage,
      .textures = {{{tex_diffuse_}},
                   {{tex_normal_}},
                   {{or_uniform(tex_displ_, kNoDisplacement)}, kEvaluationStage},
                   {{or_uniform(tex_ao_, kNoOcclusion)}}},
      .filtering = SAMPLER_FILTERING_TRILINEAR,
      .anisotropy = resources.best_anisotropy(),
      .pipelines = {rock_pipeline(POLYGON_MODE_FILL), rock_pipeline(POLYGON_MODE_LINE)},
      .target = scene_target(),
  });
  return rock_ != nullptr;
}

bool QZ_Demo_FacetronVK::init_bkg() {
  bkg_ = resources.vulkan_material_create({
      .name = "bkgprog",
      .modules = {{GPU_SHADER_VERTEX, embedded::background_vert_spv}, {GPU_SHADER_PIXEL, embedded::landscape_frag_spv}},
      .target = scene_target(),
  });
  return bkg_ != nullptr;
}

bool QZ_Demo_FacetronVK::demo_render_frame(double) {
  renderer->set_viewport_scissor(renderer_gpu, 0, 0, width, height);
  draw_bkg();
  draw_tessy_mesh();
  return true;
}

void QZ_Demo_FacetronVK::draw_bkg() {
  bkg_->bind(LandscapeUniforms{model_view_projection(*resources.camera_ortho, *resources.quad),
                               resources.camera_3d->get_view_matrix(), vec4(width, height, 0, 0), kSunDirection,
                               inv_tan_fov()});
  resources.quad->render(renderer);
}

void QZ_Demo_FacetronVK::draw_tessy_mesh() {
  move_camera();
  const Camera& camera = *resources.camera_3d;
  const RockUniforms uniforms{camera.get_projection_matrix(),
                              camera.get_view_matrix(),
                              mesh_->get_absolute_transform(),
                              uv_tiling(),
                              kLightPosition,
                              light_ambient,
                              light_diffuse,
                              tess_params()};
  rock_->bind(uniforms, wireframe ? kWireframe : kFilled);
  mesh_->render(renderer);
}
