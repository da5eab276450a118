#include <array>

#include "core/opengl/context_info.h"
#include "core/opengl/enum_tables.h"
#include "core/opengl/opengl.h"
#include "core/opengl/renderer_opengl.h"

namespace tvc {

struct KeptOpenGLState::Kept {
  static constexpr std::array<GLenum, 5> kSwitches = {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST,
                                                      GL_MULTISAMPLE};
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
    cull_face = gl::get_integer(GL_CULL_FACE_MODE);
    front_face = gl::get_integer(GL_FRONT_FACE);
    glGetIntegerv(GL_POLYGON_MODE, polygon_modes.data());
    glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &polygon_offset[0]);
    glGetFloatv(GL_POLYGON_OFFSET_UNITS, &polygon_offset[1]);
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
    // As the driver last had them, which the scene's pending rasterizer state may not be.
    glCullFace(static_cast<GLenum>(cull_face));
    glFrontFace(static_cast<GLenum>(front_face));
    if (renderer.context_.fixed_function) {
      glPolygonMode(GL_FRONT, static_cast<GLenum>(polygon_modes[0]));
      glPolygonMode(GL_BACK, static_cast<GLenum>(polygon_modes[1]));
    } else {
      glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(polygon_modes[0]));
    }
    glPolygonOffset(polygon_offset[0], polygon_offset[1]);
    state.set_viewport(viewport);
    if (gl.glBindSampler) gl.glBindSampler(0, sampler);
    state.bind_texture(0, GL_TEXTURE_2D, texture);
    state.activate_unit(active_unit);
    if (gl.glBindVertexArray) state.bind_vertex_array(vertex_array);
    if (gl.glUseProgram) state.use_program(program);
    renderer.rasterizer_ = rasterizer;
    // Through the setters, which tell the renderer that the product of the two it keeps is out of date.
    renderer.set_projection_matrix(projection, false);
    renderer.set_view_matrix(view, false);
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
  GLint cull_face = GL_BACK;
  GLint front_face = GL_CCW;
  std::array<GLint, 2> polygon_modes{GL_FILL, GL_FILL};  ///< Of the front faces, and of the back ones.
  std::array<GLfloat, 2> polygon_offset{};               ///< The factor, and the units.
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
