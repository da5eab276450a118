#pragma once

#include "core/opengl/context_info.h"
#include "core/opengl/state_cache.h"

namespace tvc {

class RendererOpenGL;

/// The state that an overlay (the UI, 2D vector drawing) draws in: blending over the frame without depth, stencil or
/// culling, filled polygons, the first texture unit. It holds what it found and puts it back at the end of its scope,
/// so that whatever a script set up before the overlay drew holds after it too. It reads GL only where the renderer's
/// record of its state has been forgotten. It leaves no vertex buffer bound, and sampler objects as the overlay set
/// them.
class ScopedOverlayState {
 public:
  /// `source_factor` blends the overlay's colours, which are premultiplied for GL_ONE; `scissor` switches the scissor
  /// test on for the overlay, which then sets its own box.
  ScopedOverlayState(RendererOpenGL& renderer, GLenum source_factor, bool scissor);
  ScopedOverlayState(const ScopedOverlayState&) = delete;
  ScopedOverlayState& operator=(const ScopedOverlayState&) = delete;
  ~ScopedOverlayState();

  /// Sets the overlay's state again, after a callback of the overlay's may have changed it.
  void apply();

 private:
  RendererOpenGL& renderer_;
  const GLenum source_factor_;
  const bool scissor_;
  RendererOpenGLCtx::DrawState draw_state_;
  RendererOpenGLCtx::Viewport viewport_{};
  GLuint program_ = 0;
  GLuint vertex_array_ = 0;
  size_t unit_ = 0;
  /// Of the first unit.
  GLuint texture_ = 0;
};

}  // namespace tvc
