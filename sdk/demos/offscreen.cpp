#include "sdk/demos/offscreen.h"

#include "core/mesh/generators/quad.h"
#include "core/render/renderer.h"
#include "core/scene/camera.h"
#include "sdk/demos/demo.h"
#include "sdk/demos/shaders/offscreen.frag.h"
#include "sdk/demos/shaders/plain.vert.h"
#include "sdk/demos/shaders/vulkan/offscreen.frag.spv.h"
#include "sdk/demos/shaders/vulkan/plain.vert.spv.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"

bool Offscreen::offscreen_is_enabled() { return QZ.offscreen; }

bool Offscreen::offscreen_init() {
  if (target()) return true;
  return target_.create() && (demo_.isvk() ? offscreen_init_vk() : offscreen_init_gl());
}

bool Offscreen::offscreen_init_gl() {
  // The window is only cleared, but a context that cannot build this program is no place for the run.
  if (gl_viewer_) return true;
  gl_viewer_ = demo_.resources.gpu_program_create_portable(
      "offscreen render", {embedded::plain_vert}, {embedded::offscreen_frag}, {.title = "Offscreen GPU program"});
  if (!gl_viewer_) qz_println("unable to create the offscreen render GPU program");
  return gl_viewer_ != nullptr;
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
  target_.kill();
  viewer_ = nullptr;
  gl_viewer_ = nullptr;
}

bool Offscreen::offscreen_begin() {
  if (!offscreen_init()) return false;
  target_.begin(/*clear_alpha=*/0);
  return true;
}

void Offscreen::offscreen_end() { target_.end(); }

void Offscreen::offscreen_render_vk() {
  if (!viewer_) return;
  tvc::MeshQuad& quad = *demo_.resources.quad;
  demo_.renderer->set_viewport_scissor(demo_.renderer_gpu, 0, 0, demo_.width, demo_.height);
  viewer_->bind(PlainUniforms(*demo_.resources.camera_ortho, quad));
  quad.render(demo_.renderer);
}
