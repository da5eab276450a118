#pragma once

#include <array>
#include <deque>
#include <string>

namespace tvc {

class TVC_Renderer_OpenGL_Func;

/// One named implementation limit.
struct OpenGLCap {
  std::string name;
  int gl_constant = -1;
  bool indexed = false;  ///< Read per component with glGetIntegeri_v.
  int components = 4;
  bool cached = false;
  std::array<int, 4> values{};

  /// Asks GL for the values and marks them cached. False when the context lacks the means to ask.
  bool read(const TVC_Renderer_OpenGL_Func& gl);
};

namespace gl {

/// The limits that can be read by name, in the order of their registration.
class Capabilities {
 public:
  /// The record of that name, which is added when it is new. Null for a null or empty name.
  OpenGLCap* capability_register(const char* name, int gl_constant);
  OpenGLCap* capability_get(const char* name);
  int register_all_capabilities();
  int unregister_all_capabilities();

  const std::deque<OpenGLCap>& all() const { return records_; }

 private:
  std::deque<OpenGLCap> records_;
};

}  // namespace gl
}  // namespace tvc
