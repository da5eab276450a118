#include <array>

#include "core/opengl/context_info.h"
#include "core/opengl/enum_tables.h"
#include "core/opengl/opengl.h"
#include "core/opengl/renderer_opengl.h"

namespace tvc {

struct KeptOpenGLState::Kept {
  static constexpr std::array<GLenum, 4> kSwitches = {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST};
  /// In the order of glBlendFuncSeparate's arguments.
  static constexpr std::array<GLenum, 4> kBlendFactors = {GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB, GL_BLEND_SRC_ALPHA,
                                                          GL_BLEND_DST_ALPHA};

  explicit Kept(RendererOpenGL& renderer)
      : renderer(renderer),
        rasterizer(renderer.rasterizer_),
        projection(renderer.projection_),
        view(renderer.view_),
        active_program(renderer.active_program_) {
    const TVC_Renderer_OpenGL_Func& gl = renderer.gl_;
    RendererOpenGLCtx& state = renderer.state_;
    state.settle_vertex_array();
    for (size_t i = 0; i < kSwitches.size(); ++i) enabled[i] = glIsEnabled(kSwitches[i]);
    for (size_t i = 0; i < kBlendFactors.size(); ++i) blend_factors[i] = gl::get_integer(kBlendFactors[i]);
    blend_equations = {gl::get_integer(GL_BLEND_EQUATION_RGB), gl::get_integer(GL_BLEND_EQUATION_ALPHA)};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    glGetIntegerv(GL_SCISSOR_BOX, scissor.data());
    program = gl::get_integer(GL_CURRENT_PROGRAM);
    if (gl.glBindVertexArray) vertex_array = gl::get_integer(GL_VERTEX_ARRAY_BINDING);
    active_unit = gl::get_integer(GL_ACTIVE_TEXTURE) - GL_TEXTURE0;
    if (gl.glActiveTexture) gl.glActiveTexture(GL_TEXTURE0);
    texture = gl::get_integer(GL_TEXTURE_BINDING_2D);
    if (gl.glBindSampler) sampler = gl::get_integer(GL_SAMPLER_BINDING);
    if (gl.glActiveTexture) gl.glActiveTexture(GL_TEXTURE0 + active_unit);
    state.forget();
  }

  ~Kept() {
    const TVC_Renderer_OpenGL_Func& gl = renderer.gl_;
    RendererOpenGLCtx& state = renderer.state_;
    state.settle_vertex_array();
    state.forget();
    for (size_t i = 0; i < kSwitches.size(); ++i) gl::set_enabled(kSwitches[i], enabled[i]);
    const auto factor = [&](size_t i) { return static_cast<GLenum>(blend_factors[i]); };
    if (gl.glBlendFuncSeparate) gl.glBlendFuncSeparate(factor(0), factor(1), factor(2), factor(3));
    if (gl.glBlendEquationSeparate) {
      gl.glBlendEquationSeparate(static_cast<GLenum>(blend_equations[0]), static_cast<GLenum>(blend_equations[1]));
    }
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    state.set_viewport(viewport);
    if (gl.glBindSampler) gl.glBindSampler(0, sampler);
    state.bind_texture(0, GL_TEXTURE_2D, texture);
    state.activate_unit(active_unit);
    if (gl.glBindVertexArray) state.bind_vertex_array(vertex_array);
    if (gl.glUseProgram) state.use_program(program);
    renderer.rasterizer_ = rasterizer;
    renderer.projection_ = projection;
    renderer.view_ = view;
    renderer.active_program_ = active_program;
  }

  RendererOpenGL& renderer;
  const Renderer_Rasterizer_State rasterizer;
  const mat4 projection;
  const mat4 view;
  GpuProgramData* const active_program;
  std::array<GLboolean, kSwitches.size()> enabled{};
  std::array<GLint, kBlendFactors.size()> blend_factors{};
  std::array<GLint, 2> blend_equations{};  ///< Of the colour, and of alpha.
  RendererOpenGLCtx::Viewport viewport{};
  std::array<GLint, 4> scissor{};
  GLuint program = 0;
  GLuint vertex_array = 0;
  GLuint texture = 0;
  GLuint sampler = 0;
  size_t active_unit = 0;
};

KeptOpenGLState::KeptOpenGLState(Renderer* renderer) {
  if (auto* opengl = dynamic_cast<RendererOpenGL*>(renderer)) kept_ = std::make_unique<Kept>(*opengl);
}

KeptOpenGLState::~KeptOpenGLState() = default;

}  // namespace tvc
