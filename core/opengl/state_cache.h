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
  void forget();

  void use_program(GLuint program);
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
