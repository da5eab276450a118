#include "core/opengl/backend_program.h"

#include <string>

#include "core/opengl/entry_points.h"

namespace tvc::gl {
namespace {

void attach_shader(GLuint program, GLenum type, std::string_view prologue, std::string_view text) {
  const auto& gl = shared_entry_points();
  const GLuint shader = gl.glCreateShader(type);
  const std::string source = std::string(prologue).append(text);
  const char* characters = source.c_str();
  gl.glShaderSource(shader, 1, &characters, nullptr);
  gl.glCompileShader(shader);
  gl.glAttachShader(program, shader);
  gl.glDeleteShader(shader);  // It goes with the program.
}

}  // namespace

GLuint link_backend_program(std::string_view prologue, std::string_view vertex, std::string_view fragment) {
  const auto& gl = shared_entry_points();
  const GLuint program = gl.glCreateProgram();
  attach_shader(program, GL_VERTEX_SHADER, prologue, vertex);
  attach_shader(program, GL_FRAGMENT_SHADER, prologue, fragment);
  gl.glLinkProgram(program);
  GLint linked = GL_FALSE;
  gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) gl.glDeleteProgram(program);
  return linked ? program : 0;
}

}  // namespace tvc::gl
