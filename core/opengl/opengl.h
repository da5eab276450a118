#pragma once

// What the rest of the system needs of the OpenGL renderer, without any GL or X11 header.

#include <memory>
#include <string>
#include <thread>

#include "core/runtime/x11.h"

namespace tvc {

class Renderer;
struct RenderWindowData;

/// Makes the built-in OpenGL renderer. It has no context until one of its render windows is initialised.
std::unique_ptr<Renderer> create_opengl_renderer();

/// The id of the X visual that a window should be created with to get the depth bits and multisampling of
/// `settings` on `display` (a `Display*`). 0 when the display has no OpenGL.
unsigned long choose_opengl_visual(void* display, const RenderWindowData& settings);

/// A connection to an X display, opened and readied for OpenGL on a thread of its own while the caller goes on. The
/// process's first GLX call loads the driver and the first on a connection sets up its screen, together tens of
/// milliseconds that a window would otherwise wait for. The connection is the thread's alone until it is taken.
class PreparedDisplay {
 public:
  /// Begins with the display of that name, the default one for an empty name. Without a thread to do it on nothing is
  /// begun, and `take` gives null.
  explicit PreparedDisplay(std::string name);
  /// Waits for the thread, and closes the connection unless it was taken.
  ~PreparedDisplay();
  PreparedDisplay(const PreparedDisplay&) = delete;
  PreparedDisplay& operator=(const PreparedDisplay&) = delete;

  const std::string& name() const { return name_; }
  /// Waits for the thread. The connection, or null when it cannot be opened, nothing was begun or it was taken before.
  x11::Connection take();

 private:
  const std::string name_;
  x11::Connection connection_;  // the thread's until it has been joined
  std::thread thread_;
};

/// Call this before code that uses GL behind the renderer's back. The renderer skips binds that would change
/// nothing and puts off unbinding vertex arrays; this carries out what is pending and makes it forget what it knows.
/// Does nothing for a null renderer or one of another API.
void yield_opengl_state(Renderer* renderer);

/// Puts back, at the end of its life, what drawing over a frame through the renderer changes of its OpenGL state: the
/// blending, depth test, culling, scissor and multisampling switches, the blending factors, the viewport and scissor
/// box, the faces culled, the winding of front faces, the polygon modes and offset, the program, vertex array and
/// active texture unit, texture unit 0 and its sampler, and the renderer's matrices and pending rasterizer state. It
/// asks the driver for most of it, so it is for overlays on a scene that may have set its state once and relies on
/// finding it again. Keeps nothing for a null renderer or one of another API.
class KeptOpenGLState {
 public:
  explicit KeptOpenGLState(Renderer* renderer);
  ~KeptOpenGLState();
  KeptOpenGLState(const KeptOpenGLState&) = delete;
  KeptOpenGLState& operator=(const KeptOpenGLState&) = delete;

  struct Kept;

 private:
  std::unique_ptr<Kept> kept_;
};

}  // namespace tvc
