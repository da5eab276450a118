#pragma once

#include <string>

namespace tvc {
class Renderer;
class RenderWindow;
}  // namespace tvc

/// The report on a started OpenGL renderer, at `QZ.opengl_report_level`.
std::string qz_gl_build_report(tvc::Renderer& renderer, tvc::RenderWindow* window);

/// Prints that report for a context of its own on a hidden window. Answers 0, and says so, when it gets none.
int qz_gl_print_report();
