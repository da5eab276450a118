#include "core/opengl/state_cache.h"

#include <algorithm>
#include <utility>

#include "core/opengl/context_info.h"
#include "core/opengl/enum_tables.h"

namespace tvc {
namespace {

/// In the order of kTextureTargets.
constexpr GLenum kTextureBindings[] = {GL_TEXTURE_BINDING_1D,
                                       GL_TEXTURE_BINDING_2D,
                                       GL_TEXTURE_BINDING_3D,
                                       GL_TEXTURE_BINDING_CUBE_MAP,
                                       GL_TEXTURE_BINDING_2D_MULTISAMPLE,
                                       GL_TEXTURE_BINDING_RECTANGLE,
                                       GL_TEXTURE_BINDING_2D_ARRAY};

size_t slot_of(GLenum target) { return std::ranges::find(kTextureTargets, target) - std::begin(kTextureTargets); }

}  // namespace

int RendererOpenGLCtx::init(bool needs_vertex_array) {
  needs_vertex_array_ = needs_vertex_array;
  forget();
  return 1;
}

int RendererOpenGLCtx::init_texture_units(size_t max_texture_size, size_t unit_count) {
  max_texture_size_ = max_texture_size;
  units_.resize(unit_count);
  forget();
  return 1;
}

void RendererOpenGLCtx::release() {
  delete_vertex_array(spare_vertex_array_);
  spare_vertex_array_ = 0;
  init_texture_units(0, 0);
}

void RendererOpenGLCtx::forget(bool keep_draw_state) {
  program_ = vertex_array_ = kUnknown;
  active_unit_ = kUnknown;
  for (TextureUnit& unit : units_) unit.fill(kUnknown);
  viewport_.reset();
  if (!keep_draw_state) draw_state_.reset();
}

const RendererOpenGLCtx::DrawState& RendererOpenGLCtx::draw_state() {
  if (!draw_state_) {
    DrawState& state = draw_state_.emplace();
    for (size_t i = 0; i < DrawState::kSwitches.size(); ++i) state.enabled[i] = glIsEnabled(DrawState::kSwitches[i]);
    state.equations = {gl::get_integer(GL_BLEND_EQUATION_RGB), gl::get_integer(GL_BLEND_EQUATION_ALPHA)};
    state.factors = {gl::get_integer(GL_BLEND_SRC_RGB), gl::get_integer(GL_BLEND_DST_RGB),
                     gl::get_integer(GL_BLEND_SRC_ALPHA), gl::get_integer(GL_BLEND_DST_ALPHA)};
    const gl::Integers modes = gl::get_integers(GL_POLYGON_MODE);
    state.polygon_modes = {modes[0], modes[1]};
    state.scissor = gl::get_integers(GL_SCISSOR_BOX);
  }
  return *draw_state_;
}

void RendererOpenGLCtx::set_draw_state(const DrawState& state, bool fixed_function) {
  for (size_t i = 0; i < DrawState::kSwitches.size(); ++i) gl::set_enabled(DrawState::kSwitches[i], state.enabled[i]);
  gl_.glBlendEquationSeparate(state.equations[0], state.equations[1]);
  gl_.glBlendFuncSeparate(state.factors[0], state.factors[1], state.factors[2], state.factors[3]);
  glPolygonMode(GL_FRONT_AND_BACK, state.polygon_modes[0]);
  if (fixed_function) glPolygonMode(GL_BACK, state.polygon_modes[1]);
  glScissor(state.scissor[0], state.scissor[1], state.scissor[2], state.scissor[3]);
  draw_state_ = state;
}

void RendererOpenGLCtx::set_enabled(GLenum capability, bool enabled) {
  gl::set_enabled(capability, enabled);
  const size_t i = std::ranges::find(DrawState::kSwitches, capability) - DrawState::kSwitches.begin();
  if (draw_state_ && i < DrawState::kSwitches.size()) draw_state_->enabled[i] = enabled;
}

void RendererOpenGLCtx::set_blend_factors(GLenum source, GLenum destination) {
  glBlendFunc(source, destination);
  const int from = static_cast<int>(source), to = static_cast<int>(destination);
  if (draw_state_) draw_state_->factors = {from, to, from, to};
}

void RendererOpenGLCtx::set_blend_equation(GLenum equation) {
  gl_.glBlendEquation(equation);
  if (draw_state_) draw_state_->equations = {static_cast<int>(equation), static_cast<int>(equation)};
}

void RendererOpenGLCtx::set_polygon_mode(GLenum face, GLenum mode) {
  glPolygonMode(face, mode);
  if (!draw_state_) return;
  if (face != GL_BACK) draw_state_->polygon_modes[0] = static_cast<int>(mode);
  if (face != GL_FRONT) draw_state_->polygon_modes[1] = static_cast<int>(mode);
}

void RendererOpenGLCtx::set_scissor(int x, int y, int width, int height) {
  glScissor(x, y, width, height);
  if (draw_state_) draw_state_->scissor = {x, y, width, height};
}

void RendererOpenGLCtx::use_program(GLuint program) {
  if (program_ != program) gl_.glUseProgram(program_ = program);
}

GLuint RendererOpenGLCtx::program() {
  if (program_ == kUnknown) program_ = gl::get_integer(GL_CURRENT_PROGRAM);
  return program_;
}

void RendererOpenGLCtx::delete_program(GLuint program) {
  // GL keeps a deleted program alive for as long as it is in use.
  if (program_ == kUnknown) program_ = gl::get_integer(GL_CURRENT_PROGRAM);
  if (program_ == program) use_program(0);
  gl_.glDeleteProgram(program);
}

void RendererOpenGLCtx::settle_vertex_array() {
  if (unbind_pending_) bind_vertex_array(0);
}

void RendererOpenGLCtx::require_vertex_array() {
  settle_vertex_array();
  if (!needs_vertex_array_) return;
  if (vertex_array_ == kUnknown) vertex_array_ = gl::get_integer(GL_VERTEX_ARRAY_BINDING);
  if (vertex_array_ != 0) return;
  if (!spare_vertex_array_) gl_.glGenVertexArrays(1, &spare_vertex_array_);
  bind_vertex_array(spare_vertex_array_);
}

GLuint RendererOpenGLCtx::vertex_array() {
  settle_vertex_array();
  if (vertex_array_ == kUnknown) vertex_array_ = gl_.glBindVertexArray ? gl::get_integer(GL_VERTEX_ARRAY_BINDING) : 0;
  return vertex_array_;
}

void RendererOpenGLCtx::delete_vertex_array(GLuint array) {
  if (!array) return;
  gl_.glDeleteVertexArrays(1, &array);
  if (vertex_array_ == array) vertex_array_ = 0;
}

size_t RendererOpenGLCtx::active_unit() {
  if (active_unit_ == kUnknown) active_unit_ = gl::get_integer(GL_ACTIVE_TEXTURE) - GL_TEXTURE0;
  return active_unit_;
}

void RendererOpenGLCtx::activate_unit(size_t unit) {
  if (active_unit_ == unit) return;
  gl_.glActiveTexture(GL_TEXTURE0 + unit);
  active_unit_ = unit < units_.size() ? unit : kUnknown;  // GL may refuse the higher ones.
}

void RendererOpenGLCtx::bind_texture(GLenum target, GLuint texture) {
  const size_t slot = slot_of(target);
  const bool tracked = active_unit() < units_.size() && slot < std::size(kTextureTargets);
  if (!tracked || std::exchange(units_[active_unit_][slot], texture) != texture) glBindTexture(target, texture);
}

void RendererOpenGLCtx::bind_texture(size_t unit, GLenum target, GLuint texture) {
  activate_unit(unit);
  bind_texture(target, texture);
}

GLuint RendererOpenGLCtx::bound_texture(GLenum target) {
  const size_t slot = slot_of(target);
  const GLuint known = active_unit() < units_.size() ? units_[active_unit_][slot] : kUnknown;
  return known != kUnknown ? known : gl::get_integer(kTextureBindings[slot]);
}

void RendererOpenGLCtx::delete_texture(GLuint& texture) {
  if (!texture) return;
  glDeleteTextures(1, &texture);
  for (TextureUnit& unit : units_) std::ranges::replace(unit, texture, 0);
  texture = 0;
}

void RendererOpenGLCtx::set_viewport(const Viewport& viewport) {
  const auto [x, y, width, height] = viewport;
  glViewport(x, y, width, height);
  if (width >= 0 && height >= 0) viewport_ = viewport;
}

const RendererOpenGLCtx::Viewport& RendererOpenGLCtx::viewport() {
  if (!viewport_) glGetIntegerv(GL_VIEWPORT, viewport_.emplace().data());
  return *viewport_;
}

ScopedTexture::ScopedTexture(RendererOpenGLCtx& state, GLenum target, GLuint texture) : state_(state), target_(target) {
  if (!texture) return;
  previous_ = state.bound_texture(target);
  state.bind_texture(target, texture);
}

ScopedTexture::~ScopedTexture() {
  if (previous_) state_.bind_texture(target_, *previous_);
}

}  // namespace tvc
