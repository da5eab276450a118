#include "sdk/demos/triangle_gl.h"

#include "core/mesh/mesh.h"
#include "core/render/gpu_program.h"
#include "core/render/renderer.h"
#include "core/scene/camera.h"
#include "sdk/demos/shaders/plain.vert.h"
#include "sdk/demos/shaders/vertex_color.frag.h"
#include "sdk/runtime/console.h"

bool QZ_Demo_TriangleGL::demo_init() {
  init_triangle();
  program_ = resources.gpu_program_working(
      resources.gpu_program_pool_create(glsl_vertex_stage(glsl_level, {embedded::plain_vert}).c_str(),
                                        glsl_pixel_stage(glsl_level, {embedded::vertex_color_frag}).c_str()),
      "vertex color GPU program");
  if (!program_) {
    qz_trace("- unable to create the vertex color GPU program.");
    return false;
  }
  program_->set_uniform_4f(nullptr, "color", 1, 1, 1, 1);

  renderer->rasterizer_set_cull_state(false);
  renderer->rasterizer_apply_state();
  renderer->set_blend_state(false);
  initialization_done(true);
  return true;
}

bool QZ_Demo_TriangleGL::demo_render_frame(double) {
  renderer->clear_color_buffer(0.2f, 0.2f, 0.2f, 1);
  renderer->set_depth_test_state(false);
  resources.camera_ortho->bind(renderer, true, false, true, true, false);
  program_->bind(renderer);
  triangle_->render(renderer);
  return true;
}
