#pragma once

// What the rest of the system needs of the OpenGL renderer, without any GL or X11 header.

#include <memory>

namespace tvc {

class Renderer;
struct RenderWindowData;

/// Makes the built-in OpenGL renderer. It has no context until one of its render windows is initialised.
std::unique_ptr<Renderer> create_opengl_renderer();

/// The id of the X visual that a window should be created with to get the depth bits and multisampling of
/// `settings` on `display` (a `Display*`). 0 when the display has no OpenGL.
unsigned long choose_opengl_visual(void* display, const RenderWindowData& settings);

/// Call this before code that uses GL behind the renderer's back. The renderer skips binds that would change
/// nothing and puts off unbinding vertex arrays; this carries out what is pending and makes it forget what it knows.
/// Does nothing for a null renderer or one of another API.
void yield_opengl_state(Renderer* renderer);

}  // namespace tvc
