#include "sdk/demos/logo.h"

#include "core/mesh/generators/quad.h"
#include "core/render/gpu_program.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/scene/camera.h"
#include "sdk/demos/demo.h"
#include "sdk/demos/shaders/logo.frag.h"
#include "sdk/demos/shaders/plain.vert.h"
#include "sdk/demos/shaders/vulkan/logo.frag.spv.h"
#include "sdk/demos/shaders/vulkan/logo.vert.spv.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"

using namespace tvc;

namespace {

/// Image files begin with their top row.
constexpr vec4 kUvTiling{1, -1, 0, 0};

}  // namespace

bool Logo::logo_init() {
  if (QZ.app_logo_img.empty()) return true;
  texture_ = demo_.resources.texture_pool_create_2d_rgba_u8_from_asset(QZ.app_logo_img, true);
  if (!texture_) {
    qz_printfln("%s : unable to load the logo [%s].", demo_.get_name(), QZ.app_logo_img.c_str());
    return false;
  }
  size_ = vec2(QZ.app_logo_width, QZ.app_logo_height) * QZ.dpi_scaling;
  quad_ = make_quad(size_.x, size_.y);
  return demo_.isgl() ? logo_init_gpu_program_gl() : logo_init_vk();
}

bool Logo::logo_init_gpu_program_gl() {
  program_ = demo_.resources.gpu_program_create_portable("logo", {embedded::plain_vert}, {embedded::logo_frag},
                                                         {.title = "- logo GPU program"});
  if (!program_) {
    qz_printfln("%s : unable to create the logo GPU program.", demo_.get_name());
    return false;
  }
  program_->set_uniform_1i(nullptr, "tex0", 0);
  program_->set_uniform_2f(nullptr, "uvtiling", kUvTiling.x, kUvTiling.y);
  program_->set_uniform_4f(nullptr, "color", 1, 1, 1, 1);
  return true;
}

bool Logo::logo_init_vk() {
  material_ = demo_.resources.vulkan_material_create({
      .name = "LogoProg",
      .modules = {{GPU_SHADER_VERTEX, embedded::logo_vert_spv}, {GPU_SHADER_PIXEL, embedded::logo_frag_spv}},
      .uniform_stages = kVertexStage,
      .push_constant_stages = kVertexStage,
      .textures = {{{texture_}}},
      .pipelines = {{.destination_factor = BLEND_SRC_ALPHA}},
  });
  return material_ != nullptr;
}

void Logo::place_quad() {
  const vec2 corner = vec2(demo_.width, demo_.height) * -0.5f;
  const vec2 offset = vec2(QZ.app_logo_pos_offset_x, QZ.app_logo_pos_offset_y) * QZ.dpi_scaling;
  quad_->set_position(vec4(corner + offset + size_ * 0.5f));
}

void Logo::logo_draw() {
  if (program_) logo_draw_gl();
  if (material_) logo_draw_vk();
}

void Logo::logo_draw_vk() {
  place_quad();
  demo_.renderer->set_viewport_scissor(demo_.renderer_gpu, 0, 0, demo_.width, demo_.height);
  material_->bind(PlainUniforms(*demo_.resources.camera_ortho, *quad_));
  material_->push(kUvTiling);
  quad_->render(demo_.renderer);
}

void Logo::logo_draw_gl() {
  Renderer* renderer = demo_.renderer;
  demo_.resources.camera_ortho->bind(renderer, true, false, true, true, false);
  // The demo may have left culling on, and a quad's faces run clockwise.
  renderer->rasterizer_set_cull_state(false);
  renderer->rasterizer_apply_state();
  renderer->set_depth_test_state(false);
  renderer->set_blend_state(true);
  renderer->set_blend_factors(BLEND_ONE, BLEND_SRC_ALPHA);
  program_->bind(renderer);
  texture_->bind(renderer, 0);
  place_quad();
  quad_->render(renderer);
  renderer->set_blend_state(false);
}

void Logo::logo_kill() {
  quad_.reset(demo_.renderer);
  texture_ = nullptr;
  program_ = nullptr;
  material_ = nullptr;
}
