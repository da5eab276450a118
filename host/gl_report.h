#pragma once

namespace tvc {
class Renderer;
class RenderWindow;
}  // namespace tvc

namespace host {

/// Logs what the OpenGL renderer of a window is, with its main limits. Its context must be current.
void trace_quick_gl_report(tvc::Renderer& renderer, tvc::RenderWindow* window);

/// The same with GLX's side on that X `Display*`, every extension and every limit.
void trace_full_gl_report(tvc::Renderer& renderer, tvc::RenderWindow* window, void* display);

}  // namespace host
