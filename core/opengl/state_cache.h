#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/opengl/entry_points.h"

namespace tvc {

/// In the order of TEXTURE_TYPE.
inline constexpr GLenum kTextureTargets[] = {
    GL_TEXTURE_1D,        GL_TEXTURE_2D,      GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_2D_MULTISAMPLE,
    GL_TEXTURE_RECTANGLE, GL_TEXTURE_2D_ARRAY};

/// The texture that a unit has on each of kTextureTargets.
using TextureUnit = std::array<GLuint, std::size(kTextureTargets)>;

/// The bindings of a context as the renderer last left them. Binding through it skips the calls that would change
/// nothing, and reading from it spares GL queries, which stall threaded drivers.
class RendererOpenGLCtx {
 public:
  using Viewport = std::array<int, 4>;

  explicit RendererOpenGLCtx(const TVC_Renderer_OpenGL_Func& gl) : gl_(gl) {}

  /// Forgets everything. `needs_vertex_array` is for core profiles, which cannot draw without one.
  int init(bool needs_vertex_array);
  int init_texture_units(size_t max_texture_size, size_t unit_count);
  /// Deletes the one GL object that the cache may have made.
  void release();
  /// Makes the next bind of each kind reach GL, because other code or another context may have changed things.
  /// `keep_draw_state` keeps the draw state, which belongs to the context, when the same context is bound again.
  void forget(bool keep_draw_state = false);

  void use_program(GLuint program);
  /// The program in use, read from GL only when unknown.
  GLuint program();
  void delete_program(GLuint program);

  /// Inline, for every draw binds; a geometry drawn again in a row finds its array still bound.
  void bind_vertex_array(GLuint array) {
    unbind_pending_ = false;
    if (vertex_array_ != array) gl_.glBindVertexArray(vertex_array_ = array);
  }
  /// Unbinds the vertex array, but not before it matters: binding the same one again then costs nothing.
  void unbind_vertex_array_later() { unbind_pending_ = true; }
  /// Carries out a pending unbind. Call it before anything that reads or changes vertex-array state.
  void settle_vertex_array();
  /// As settle_vertex_array(), for draws and attribute set-up: leaves an array bound where GL demands one.
  void require_vertex_array();
  void delete_vertex_array(GLuint array);
  /// The vertex array bound once a pending unbind is carried out, read from GL only when unknown; 0 where GL has none.
  GLuint vertex_array();

  size_t max_texture_size() const { return max_texture_size_; }
  size_t num_texture_units() const { return units_.size(); }
  size_t active_unit();
  void activate_unit(size_t unit);
  /// Binds on the active unit.
  void bind_texture(GLenum target, GLuint texture);
  void bind_texture(size_t unit, GLenum target, GLuint texture);
  /// What the active unit has on one of kTextureTargets.
  GLuint bound_texture(GLenum target);
  /// Deletes `texture` and sets it to 0.
  void delete_texture(GLuint& texture);

  void set_viewport(const Viewport& viewport);
  const Viewport& viewport();

  /// What an overlay (the UI, 2D vector drawing) changes and then puts back as it found it. It is kept as set through
  /// the setters below, and read from GL only when forget() has left it unknown, so that an overlay in every
  /// frame queries nothing. GL calls that change it other than through them must be followed by forget().
  struct DrawState {
    static constexpr std::array<GLenum, 5> kSwitches = {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_SCISSOR_TEST,
                                                        GL_STENCIL_TEST};
    std::array<bool, kSwitches.size()> enabled{};
    std::array<int, 2> equations{};      ///< RGB, alpha.
    std::array<int, 4> factors{};        ///< In the order of glBlendFuncSeparate's arguments.
    std::array<int, 2> polygon_modes{};  ///< Front, back.
    std::array<int, 4> scissor{};
  };
  const DrawState& draw_state();
  /// Sets all of it. `fixed_function` contexts keep the two polygon modes apart.
  void set_draw_state(const DrawState& state, bool fixed_function);
  /// For any capability; those of the draw state are kept.
  void set_enabled(GLenum capability, bool enabled);
  void set_blend_factors(GLenum source, GLenum destination);
  void set_blend_equation(GLenum equation);
  void set_polygon_mode(GLenum face, GLenum mode);
  void set_scissor(int x, int y, int width, int height);

 private:
  static constexpr GLuint kUnknown = ~0u;

  const TVC_Renderer_OpenGL_Func& gl_;
  GLuint program_ = kUnknown;
  GLuint vertex_array_ = kUnknown;
  bool unbind_pending_ = false;
  bool needs_vertex_array_ = false;
  GLuint spare_vertex_array_ = 0;
  size_t max_texture_size_ = 0;
  size_t active_unit_ = kUnknown;
  std::vector<TextureUnit> units_;
  std::optional<Viewport> viewport_;
  std::optional<DrawState> draw_state_;
};

/// Binds a texture on the active unit for as long as it lives, and then puts back what was there.
class ScopedTexture {
 public:
  /// Binds nothing, and is false, for the texture 0.
  ScopedTexture(RendererOpenGLCtx& state, GLenum target, GLuint texture);
  ScopedTexture(const ScopedTexture&) = delete;
  ScopedTexture& operator=(const ScopedTexture&) = delete;
  ~ScopedTexture();

  explicit operator bool() const { return previous_.has_value(); }

 private:
  RendererOpenGLCtx& state_;
  GLenum target_;
  std::optional<GLuint> previous_;
};

}  // namespace tvc
