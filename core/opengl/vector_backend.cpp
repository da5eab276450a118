// Draws the batches of 2D vector drawing, in OpenGL 2.1 and later.

#include <GL/glx.h>

#include <array>

#include "core/opengl/backend_program.h"
#include "core/opengl/overlay_state.h"
#include "core/opengl/pixel_formats.h"
#include "core/opengl/renderer_opengl.h"
#include "core/opengl/vector.frag.h"
#include "core/opengl/vector.vert.h"
#include "core/ui/vector/backend.h"

namespace tvc::nvg {
namespace {

class OpenGLBackend final : public Backend {
 public:
  OpenGLBackend(RendererOpenGL& renderer, GLuint program) : renderer_(renderer), program_(program) {
    gl_.glGenBuffers(1, &buffer_);
    gl_.glGenVertexArrays(1, &vertex_array_);  // Stays 0 where there are none.
    glGenTextures(kNumSheets, sheets_);
    gl_.glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    for (SheetKind kind : {kShapeSheet, kGlyphSheet}) {
      const ScopedTexture bound(state_, GL_TEXTURE_2D, sheets_[kind]);
      const GLenum filter = kind == kGlyphSheet ? GL_LINEAR : GL_NEAREST;
      gl::set_filters(GL_TEXTURE_2D, filter, filter);
      glTexImage2D(GL_TEXTURE_2D, 0, format_, kSheetSide, kSheetSide, 0, format_, GL_UNSIGNED_BYTE, nullptr);
    }
  }

  ~OpenGLBackend() override {
    if (!is_current()) return;  // In another context the names mean other objects. Ours go with their context.
    for (GLuint& sheet : sheets_) state_.delete_texture(sheet);
    state_.delete_vertex_array(vertex_array_);
    gl_.glDeleteBuffers(1, &buffer_);
    state_.delete_program(program_);
  }

  bool is_current() const override { return glXGetCurrentContext() == context_; }

  std::array<int, 2> viewport_size() override {
    const auto [x, y, width, height] = gl::get_integers(GL_VIEWPORT);
    return {width, height};
  }

  void update_sheet(SheetKind sheet, int first_row, ByteView rows) override {
    const ScopedTexture bound(state_, GL_TEXTURE_2D, sheets_[sheet]);
    gl_.glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    gl::unpack_tightly();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first_row, kSheetSide, rows.size() / kSheetSide, format_, GL_UNSIGNED_BYTE,
                    rows.data());
  }

  void draw(const Batch& batch) override {
    const ScopedOverlayState overlay(renderer_, GL_ONE, false);
    state_.bind_texture(GL_TEXTURE_2D, sheets_[kShapeSheet]);
    state_.bind_vertex_array(vertex_array_);
    send_vertices(batch.vertices);

    state_.use_program(program_);
    gl_.glUniform2fv(frame_size_, 1, batch.frame_size.ptr());
    gl_.glUniform1f(sheet_side_, kSheetSide);
    size_t first = 0;
    for (const auto& [style, num_vertices] : batch.draws) {
      apply(style);
      glDrawArrays(GL_TRIANGLES, first, num_vertices);
      first += num_vertices;
    }
    gl_.glDisableVertexAttribArray(vertex_);
  }

 private:
  GLint uniform(const char* name) const { return gl_.glGetUniformLocation(program_, name); }

  void send_vertices(const std::vector<Batch::Vertex>& vertices) {
    static_assert(sizeof(Batch::Vertex) == 4 * sizeof(float));
    gl_.glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    gl_.glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(Batch::Vertex), vertices.data(), GL_STREAM_DRAW);
    gl_.glEnableVertexAttribArray(vertex_);
    gl_.glVertexAttribPointer(vertex_, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
  }

  void set_color(GLint location, const vec4& color) {
    const float alpha = bounded(color.w, 0, 1);
    gl_.glUniform4f(location, color.x * alpha, color.y * alpha, color.z * alpha, alpha);
  }

  void apply(const Batch::Style& style) {
    const auto& [paint, scissor, sheet] = style;
    const auto& [x, y, origin] = paint.to_gradient;
    const float matrix[] = {x.x, x.y, 0, y.x, y.y, 0, origin.x, origin.y, 1};
    gl_.glUniformMatrix3fv(to_gradient_, 1, GL_FALSE, matrix);
    set_color(inner_, paint.inner);
    set_color(outer_, paint.outer);
    gl_.glUniform1i(is_linear_, paint.is_linear);
    gl_.glUniform4f(box_, paint.half_size.x, paint.half_size.y, paint.radius, paint.feather);
    gl_.glUniform4f(scissor_, scissor.x, scissor.y, scissor.right(), scissor.bottom());
    state_.bind_texture(GL_TEXTURE_2D, sheets_[sheet]);
  }

  RendererOpenGL& renderer_;
  const TVC_Renderer_OpenGL_Func& gl_ = renderer_.entry_points();
  RendererOpenGLCtx& state_ = renderer_.state();
  const GLXContext context_ = glXGetCurrentContext();
  const GLenum format_ = renderer_.context_info().offers({30}) ? GL_RED : GL_LUMINANCE;

  const GLuint program_;
  const GLint vertex_ = gl_.glGetAttribLocation(program_, "vertex");
  const GLint frame_size_ = uniform("frame_size"), sheet_side_ = uniform("sheet_side");
  const GLint to_gradient_ = uniform("to_gradient"), inner_ = uniform("inner"), outer_ = uniform("outer");
  const GLint is_linear_ = uniform("is_linear"), box_ = uniform("box"), scissor_ = uniform("scissor");
  GLuint buffer_ = 0;
  GLuint vertex_array_ = 0;
  GLuint sheets_[kNumSheets] = {};
};

}  // namespace

std::unique_ptr<Backend> create_backend(Renderer* renderer) {
  if (!glXGetCurrentContext() || !_gl_init_func_pointers(renderer)) return nullptr;
  auto& opengl = static_cast<RendererOpenGL&>(*renderer);
  const gl::ContextInfo& context = opengl.context_info();
  if (!context.offers({21})) return nullptr;
  const char* version = context.offers({32})   ? "#version 150\n"
                        : context.offers({30}) ? "#version 130\n"
                                               : "#version 120\n";
  const GLuint program = gl::link_backend_program(version, embedded::vector_vert, embedded::vector_frag);
  return program ? std::make_unique<OpenGLBackend>(opengl, program) : nullptr;
}

}  // namespace tvc::nvg
