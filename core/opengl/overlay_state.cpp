#include "core/opengl/overlay_state.h"

#include "core/opengl/renderer_opengl.h"

namespace tvc {

ScopedOverlayState::ScopedOverlayState(RendererOpenGL& renderer, GLenum source_factor, bool scissor)
    : renderer_(renderer), source_factor_(source_factor), scissor_(scissor) {
  RendererOpenGLCtx& state = renderer.state();
  draw_state_ = state.draw_state();
  viewport_ = state.viewport();
  program_ = state.program();
  vertex_array_ = state.vertex_array();
  unit_ = state.active_unit();
  state.activate_unit(0);
  texture_ = state.bound_texture(GL_TEXTURE_2D);
  apply();
}

void ScopedOverlayState::apply() {
  RendererOpenGLCtx& state = renderer_.state();
  for (const GLenum capability : RendererOpenGLCtx::DrawState::kSwitches) {
    state.set_enabled(capability, capability == GL_BLEND || (scissor_ && capability == GL_SCISSOR_TEST));
  }
  state.set_blend_equation(GL_FUNC_ADD);
  state.set_blend_factors(source_factor_, GL_ONE_MINUS_SRC_ALPHA);
  state.set_polygon_mode(GL_FRONT_AND_BACK, GL_FILL);
  state.activate_unit(0);
}

ScopedOverlayState::~ScopedOverlayState() {
  RendererOpenGLCtx& state = renderer_.state();
  state.set_draw_state(draw_state_, renderer_.context_info().fixed_function);
  state.set_viewport(viewport_);
  if (renderer_.entry_points().glBindVertexArray) state.bind_vertex_array(vertex_array_);
  // Draws bind the vertex buffers that they read, so none is left bound to be written by mistake.
  renderer_.entry_points().glBindBuffer(GL_ARRAY_BUFFER, 0);
  state.use_program(program_);
  state.bind_texture(0, GL_TEXTURE_2D, texture_);
  state.activate_unit(unit_);
}

}  // namespace tvc
