#include "sdk/runtime/gl_functions.h"

#include <GL/glx.h>

#include <cstdio>
#include <mutex>

namespace {

template <typename Function>
void fetch(Function& function, const char* name) {
  function = reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
  if (!function) std::printf("\nOpenGL function pointer - %s NOT AVAILABLE!", name);
}

void fetch_all() {
  fetch(qz::gl::glGenSamplers, "glGenSamplers");
  fetch(qz::gl::glSamplerParameteri, "glSamplerParameteri");
  fetch(qz::gl::glSamplerParameterf, "glSamplerParameterf");
  fetch(qz::gl::glDeleteSamplers, "glDeleteSamplers");
  fetch(qz::gl::glBindSampler, "glBindSampler");
  fetch(qz::gl::glGenBuffers, "glGenBuffers");
  fetch(qz::gl::glBindBuffer, "glBindBuffer");
  fetch(qz::gl::glBufferData, "glBufferData");
  fetch(qz::gl::glDeleteBuffers, "glDeleteBuffers");
  fetch(qz::gl::glGenVertexArrays, "glGenVertexArrays");
  fetch(qz::gl::glBindVertexArray, "glBindVertexArray");
  fetch(qz::gl::glDeleteVertexArrays, "glDeleteVertexArrays");
  fetch(qz::gl::glVertexAttribPointer, "glVertexAttribPointer");
  fetch(qz::gl::glEnableVertexAttribArray, "glEnableVertexAttribArray");
  fetch(qz::gl::glVertexAttribIPointer, "glVertexAttribIPointer");
  fetch(qz::gl::glDisableVertexAttribArray, "glDisableVertexAttribArray");
}

}  // namespace

void qz_gl_init_func() {
  static std::once_flag glfunc_initialized;
  std::call_once(glfunc_initialized, fetch_all);
}
