// Draws Dear ImGui's output. There is one ImGui context in the process, so there is one back end too.

#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/opengl/backend_program.h"
#include "core/opengl/imgui_gl2.frag.h"
#include "core/opengl/imgui_gl2.vert.h"
#include "core/opengl/imgui_gl3.frag.h"
#include "core/opengl/imgui_gl3.vert.h"
#include "core/opengl/overlay_state.h"
#include "core/opengl/pixel_formats.h"
#include "core/opengl/renderer_opengl.h"

namespace tvc {
namespace {

constexpr GLsizei kStride = sizeof(ImDrawVert);
static_assert(sizeof(ImDrawIdx) == sizeof(GLushort));

struct Backend {
  bool buffered = false;     ///< GL 3: buffer objects and generic attributes in place of client arrays.
  bool base_vertex = false;  ///< GL 3.2: lists may hold more vertices than 16-bit indices reach.
  GLuint program = 0;
  GLint texture_uniform = -1;
  GLint projection_uniform = -1;
  GLuint vertex_buffer = 0;
  GLuint index_buffer = 0;
  GLuint vertex_array = 0;
  GLuint font_texture = 0;
};

std::optional<Backend> g_backend;

void create_program(Backend& backend) {
  const auto& gl = gl::shared_entry_points();
  const char* version = backend.base_vertex ? "#version 150\n" : backend.buffered ? "#version 130\n" : "";
  backend.program = backend.buffered
                        ? gl::link_backend_program(version, embedded::imgui_gl3_vert, embedded::imgui_gl3_frag)
                        : gl::link_backend_program(version, embedded::imgui_gl2_vert, embedded::imgui_gl2_frag);
  backend.texture_uniform = gl.glGetUniformLocation(backend.program, "tex0");
  backend.projection_uniform = gl.glGetUniformLocation(backend.program, "ProjMtx");
}

void create_buffers(Backend& backend, RendererOpenGLCtx& state) {
  const auto& gl = gl::shared_entry_points();
  gl.glGenBuffers(1, &backend.vertex_buffer);
  gl.glGenBuffers(1, &backend.index_buffer);
  gl.glGenVertexArrays(1, &backend.vertex_array);
  state.bind_vertex_array(backend.vertex_array);
  gl.glBindBuffer(GL_ARRAY_BUFFER, backend.vertex_buffer);
  gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, backend.index_buffer);
  const auto attribute = [&](const char* name, GLint size, GLenum type, size_t offset) {
    const GLint location = gl.glGetAttribLocation(backend.program, name);
    gl.glEnableVertexAttribArray(location);
    gl.glVertexAttribPointer(location, size, type, type != GL_FLOAT, kStride, gl::buffer_offset(offset));
  };
  attribute("Position", 2, GL_FLOAT, offsetof(ImDrawVert, pos));
  attribute("UV", 2, GL_FLOAT, offsetof(ImDrawVert, uv));
  attribute("Color", 4, GL_UNSIGNED_BYTE, offsetof(ImDrawVert, col));
  state.bind_vertex_array(0);
  gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void delete_font_texture(Backend& backend, RendererOpenGLCtx& state) {
  state.delete_texture(backend.font_texture);
  if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
}

void set_client_arrays(bool enabled) {
  gl::shared_entry_points().glClientActiveTexture(GL_TEXTURE0);
  for (GLenum array : {GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY}) {
    enabled ? glEnableClientState(array) : glDisableClientState(array);
  }
}

/// One frame's draw data on its way to the framebuffer.
class Frame {
 public:
  Frame(const Backend& backend, RendererOpenGL& renderer, const ImDrawData& data)
      : backend_(backend), renderer_(renderer), state_(renderer.state()), data_(data) {}

  /// Leaves GL as it found it, so that what the script set up holds for what it draws next.
  void draw() {
    if (width_ <= 0 || height_ <= 0) return;
    ScopedOverlayState overlay(renderer_, GL_SRC_ALPHA, true);
    set_up_state(overlay);
    for (int i = 0; i < data_.CmdListsCount; ++i) draw_list(*data_.CmdLists[i], overlay);
    if (!backend_.buffered) set_client_arrays(false);
  }

 private:
  void set_up_state(ScopedOverlayState& overlay) {
    overlay.apply();
    state_.set_viewport({0, 0, width_, height_});

    const float left = data_.DisplayPos.x, right = left + data_.DisplaySize.x;
    const float top = data_.DisplayPos.y, bottom = top + data_.DisplaySize.y;
    const float projection[4][4] = {{2 / (right - left), 0, 0, 0},
                                    {0, 2 / (top - bottom), 0, 0},
                                    {0, 0, -1, 0},
                                    {(right + left) / (left - right), (top + bottom) / (bottom - top), 0, 1}};
    state_.use_program(backend_.program);
    gl_.glUniform1i(backend_.texture_uniform, 0);
    gl_.glUniformMatrix4fv(backend_.projection_uniform, 1, GL_FALSE, projection[0]);

    gl_.glBindSampler(0, 0);
    state_.bind_vertex_array(backend_.vertex_array);
    gl_.glBindBuffer(GL_ARRAY_BUFFER, backend_.vertex_buffer);
    gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, backend_.index_buffer);
    if (!backend_.buffered) set_client_arrays(true);
  }

  void send_vertices(const ImDrawList& list) const {
    if (backend_.buffered) {
      gl_.glBufferData(GL_ARRAY_BUFFER, list.VtxBuffer.size_in_bytes(), list.VtxBuffer.Data, GL_STREAM_DRAW);
      gl_.glBufferData(GL_ELEMENT_ARRAY_BUFFER, list.IdxBuffer.size_in_bytes(), list.IdxBuffer.Data, GL_STREAM_DRAW);
    } else if (const ImDrawVert* vertices = list.VtxBuffer.Data) {
      glVertexPointer(2, GL_FLOAT, kStride, &vertices->pos);
      glTexCoordPointer(2, GL_FLOAT, kStride, &vertices->uv);
      glColorPointer(4, GL_UNSIGNED_BYTE, kStride, &vertices->col);
    }
  }

  void draw_list(const ImDrawList& list, ScopedOverlayState& overlay) {
    send_vertices(list);
    for (const ImDrawCmd& command : list.CmdBuffer) {
      if (command.UserCallback == ImDrawCallback_ResetRenderState) {
        set_up_state(overlay);
        send_vertices(list);
      } else if (command.UserCallback) {
        command.UserCallback(&list, &command);
        state_.forget();
      } else if (clip_to(command.ClipRect)) {
        draw_command(list, command);
      }
    }
  }

  /// Sets the scissor box; false when nothing of it is on the framebuffer.
  bool clip_to(const ImVec4& rectangle) const {
    const ImVec2 origin = data_.DisplayPos, scale = data_.FramebufferScale;
    const float x1 = (rectangle.x - origin.x) * scale.x, y1 = (rectangle.y - origin.y) * scale.y;
    const float x2 = (rectangle.z - origin.x) * scale.x, y2 = (rectangle.w - origin.y) * scale.y;
    if (x1 >= width_ || y1 >= height_ || x2 < 0 || y2 < 0 || x2 < x1 || y2 < y1) return false;
    glScissor(x1, height_ - y2, x2 - x1, y2 - y1);
    return true;
  }

  void draw_command(const ImDrawList& list, const ImDrawCmd& command) {
    state_.bind_texture(0, GL_TEXTURE_2D, reinterpret_cast<uintptr_t>(command.TextureId));
    const void* indices = backend_.buffered ? gl::buffer_offset(command.IdxOffset * sizeof(ImDrawIdx))
                                            : list.IdxBuffer.Data + command.IdxOffset;
    if (backend_.base_vertex) {
      gl_.glDrawElementsBaseVertex(GL_TRIANGLES, command.ElemCount, GL_UNSIGNED_SHORT, indices, command.VtxOffset);
    } else {
      glDrawElements(GL_TRIANGLES, command.ElemCount, GL_UNSIGNED_SHORT, indices);
    }
  }

  const TVC_Renderer_OpenGL_Func& gl_ = gl::shared_entry_points();
  const Backend& backend_;
  RendererOpenGL& renderer_;
  RendererOpenGLCtx& state_;
  const ImDrawData& data_;
  const int width_ = static_cast<int>(data_.DisplaySize.x * data_.FramebufferScale.x);
  const int height_ = static_cast<int>(data_.DisplaySize.y * data_.FramebufferScale.y);
};

}  // namespace

int RendererOpenGL::imgui_initialize(RenderWindow*) {
  if (g_backend) return 1;
  if (!ImGui::GetCurrentContext() || !_gl_init_func_pointers(this)) return 0;
  Backend& backend = g_backend.emplace();
  backend.buffered = context_.offers({30});
  backend.base_vertex = context_.offers({32});

  ImGuiIO& io = ImGui::GetIO();
  io.BackendRendererName = backend.buffered ? "tarvon_impl_opengl3" : "tarvon_impl_opengl2";
  if (backend.base_vertex) io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;

  create_program(backend);
  if (backend.buffered) create_buffers(backend, state_);
  imgui_build_fonts_texture();
  return 1;
}

void RendererOpenGL::imgui_build_fonts_texture() {
  if (!g_backend || !ImGui::GetCurrentContext()) return;
  delete_font_texture(*g_backend, state_);
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  atlas.GetTexDataAsRGBA32(&pixels, &width, &height);

  glGenTextures(1, &g_backend->font_texture);
  state_.bind_texture(GL_TEXTURE_2D, g_backend->font_texture);
  gl::set_filters(GL_TEXTURE_2D, GL_LINEAR, GL_LINEAR);
  gl::unpack_tightly();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  atlas.SetTexID(reinterpret_cast<ImTextureID>(uintptr_t{g_backend->font_texture}));
}

void RendererOpenGL::imgui_render_draw_lists(void* draw_data) {
  if (g_backend && draw_data) Frame(*g_backend, *this, *static_cast<ImDrawData*>(draw_data)).draw();
}

int RendererOpenGL::imgui_terminate() {
  if (!g_backend) return 1;
  state_.delete_vertex_array(g_backend->vertex_array);
  gl_.glDeleteBuffers(1, &g_backend->vertex_buffer);
  gl_.glDeleteBuffers(1, &g_backend->index_buffer);
  state_.delete_program(g_backend->program);
  delete_font_texture(*g_backend, state_);
  g_backend.reset();
  return 1;
}

}  // namespace tvc
