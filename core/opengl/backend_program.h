#pragma once

#include <GL/gl.h>

#include <string_view>

namespace tvc::gl {

/// Compiles and links the program of a back end that draws beside the renderer, with `prologue` in front of both
/// shaders. 0 when that fails. Needs shared_entry_points().
GLuint link_backend_program(std::string_view prologue, std::string_view vertex, std::string_view fragment);

}  // namespace tvc::gl
