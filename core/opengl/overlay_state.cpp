#include "core/opengl/overlay_state.h"

#include "core/opengl/enum_tables.h"
#include "core/opengl/renderer_opengl.h"

namespace tvc {

ScopedOverlayState::ScopedOverlayState(RendererOpenGL& renderer, GLenum source_factor, bool scissor)
    : renderer_(renderer), source_factor_(source_factor), scissor_(scissor) {
  RendererOpenGLCtx& state = renderer.state();
  for (size_t i = 0; i < kSwitches.size(); ++i) enabled_[i] = glIsEnabled(kSwitches[i]);
  equations_ = {gl::get_integer(GL_BLEND_EQUATION_RGB), gl::get_integer(GL_BLEND_EQUATION_ALPHA)};
  factors_ = {gl::get_integer(GL_BLEND_SRC_RGB), gl::get_integer(GL_BLEND_DST_RGB), gl::get_integer(GL_BLEND_SRC_ALPHA),
              gl::get_integer(GL_BLEND_DST_ALPHA)};
  polygon_modes_ = gl::get_integers(GL_POLYGON_MODE);
  scissor_box_ = gl::get_integers(GL_SCISSOR_BOX);
  viewport_ = state.viewport();
  array_buffer_ = gl::get_integer(GL_ARRAY_BUFFER_BINDING);
  program_ = gl::get_integer(GL_CURRENT_PROGRAM);
  state.settle_vertex_array();
  if (renderer.entry_points().glBindVertexArray) vertex_array_ = gl::get_integer(GL_VERTEX_ARRAY_BINDING);
  unit_ = state.active_unit();
  state.activate_unit(0);
  texture_ = static_cast<int>(state.bound_texture(GL_TEXTURE_2D));
  if (renderer.entry_points().glBindSampler) sampler_ = gl::get_integer(GL_SAMPLER_BINDING);
  apply();
}

void ScopedOverlayState::apply() {
  for (const GLenum capability : kSwitches) {
    gl::set_enabled(capability, capability == GL_BLEND || (scissor_ && capability == GL_SCISSOR_TEST));
  }
  renderer_.entry_points().glBlendEquation(GL_FUNC_ADD);
  glBlendFunc(source_factor_, GL_ONE_MINUS_SRC_ALPHA);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  renderer_.state().activate_unit(0);
}

ScopedOverlayState::~ScopedOverlayState() {
  const auto& gl = renderer_.entry_points();
  RendererOpenGLCtx& state = renderer_.state();
  for (size_t i = 0; i < kSwitches.size(); ++i) gl::set_enabled(kSwitches[i], enabled_[i]);
  gl.glBlendEquationSeparate(equations_[0], equations_[1]);
  gl.glBlendFuncSeparate(factors_[0], factors_[1], factors_[2], factors_[3]);
  glPolygonMode(GL_FRONT_AND_BACK, polygon_modes_[0]);
  if (renderer_.context_info().fixed_function) glPolygonMode(GL_BACK, polygon_modes_[1]);
  glScissor(scissor_box_[0], scissor_box_[1], scissor_box_[2], scissor_box_[3]);
  state.set_viewport(viewport_);
  if (gl.glBindVertexArray) state.bind_vertex_array(vertex_array_);
  gl.glBindBuffer(GL_ARRAY_BUFFER, array_buffer_);
  state.use_program(program_);
  state.bind_texture(0, GL_TEXTURE_2D, texture_);
  gl.glBindSampler(0, sampler_);
  state.activate_unit(unit_);
}

}  // namespace tvc
