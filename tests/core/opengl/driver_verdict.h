#pragma once

// The driver's own verdict on GLSL texts, with no engine between, for the tests that hold the engine to it. The
// context of the test's window is current.

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>
#include <utility>
#include <vector>

#include "core/opengl/enum_tables.h"
#include "core/render/renderer_types.h"

namespace test {

using Stages = std::vector<std::pair<tvc::GPU_SHADER_TYPE, std::string>>;

/// The shader that the driver compiles of the text, whatever its status, which `compiled` gets; its log added to
/// `log`.
inline GLuint driver_shader(tvc::GPU_SHADER_TYPE stage, const std::string& text, bool& compiled, std::string* log) {
  const GLuint shader = glCreateShader(tvc::gl::shader_type(stage));
  const char* string = text.c_str();
  glShaderSource(shader, 1, &string, nullptr);
  glCompileShader(shader);
  GLint status = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
  compiled = status;
  if (log) {
    char line[1024] = {};
    glGetShaderInfoLog(shader, sizeof line, nullptr, line);
    *log += line;
  }
  return shader;
}

/// Whether the driver compiles the text.
inline bool driver_compiles(tvc::GPU_SHADER_TYPE stage, const std::string& text) {
  bool compiled = false;
  glDeleteShader(driver_shader(stage, text, compiled, nullptr));
  return compiled;
}

/// Whether the driver compiles each text and links them.
inline bool driver_links(const Stages& stages, std::string* log = nullptr) {
  const GLuint program = glCreateProgram();
  bool all = true;
  for (const auto& [stage, text] : stages) {
    bool compiled = false;
    const GLuint shader = driver_shader(stage, text, compiled, log);
    all = all && compiled;
    glAttachShader(program, shader);
    glDeleteShader(shader);
  }
  GLint linked = 0;
  if (all) {
    glLinkProgram(program);
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
  }
  glDeleteProgram(program);
  return linked;
}

}  // namespace test
