#include "sdk/demos/offscreen.h"

#include "core/mesh/generators/quad.h"
#include "core/render/renderer.h"
#include "core/scene/camera.h"
#include "sdk/demos/demo.h"
#include "sdk/demos/shaders/vulkan/offscreen.frag.spv.h"
#include "sdk/demos/shaders/vulkan/plain.vert.spv.h"
#include "sdk/runtime/globals.h"

bool Offscreen::offscreen_is_enabled() { return QZ.offscreen; }

bool Offscreen::offscreen_init() {
  if (target_) return true;
  const tvc::PIXEL_FORMAT format = demo_.isvk() ? tvc::PIXEL_FORMAT_SWAPCHAIN : tvc::PIXEL_FORMAT_RGBA_U8;
  target_ = demo_.renderer->gpu_render_target_create_2d(demo_.renderer_gpu, demo_.width, demo_.height, format, 1, true,
                                                        true, true, 0, false);
  return target_ && (!demo_.isvk() || offscreen_init_vk());
}

bool Offscreen::offscreen_init_vk() {
  viewer_ = demo_.resources.vulkan_material_create({
      .name = "offscreen_viewer_prog",
      .modules = {{tvc::GPU_SHADER_VERTEX, embedded::plain_vert_spv},
                  {tvc::GPU_SHADER_PIXEL, embedded::offscreen_frag_spv}},
      .uniform_stages = kVertexStage,
  });
  return viewer_ != nullptr;
}

void Offscreen::offscreen_kill() {
  if (target_) demo_.renderer->gpu_render_target_kill(demo_.renderer_gpu, target_);
  target_ = nullptr;
  viewer_ = nullptr;
}

bool Offscreen::offscreen_begin() {
  if (!offscreen_init()) return false;
  if (demo_.isvk()) demo_.renderer->clear_color_depth_buffers(0, 0, 0, 0, 1);
  demo_.renderer->gpu_render_target_bind(target_);
  return true;
}

void Offscreen::offscreen_end() {
  demo_.renderer->gpu_render_target_unbind(target_);
  if (demo_.isvk()) demo_.renderer->vk_gpu_render_target_submit(target_);
}

void Offscreen::offscreen_render_vk() {
  if (!viewer_) return;
  tvc::MeshQuad& quad = *demo_.resources.quad;
  demo_.renderer->set_viewport_scissor(demo_.renderer_gpu, 0, 0, demo_.width, demo_.height);
  viewer_->bind(PlainUniforms(*demo_.resources.camera_ortho, quad));
  quad.render(demo_.renderer);
}
