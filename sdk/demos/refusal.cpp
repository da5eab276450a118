#include "sdk/demos/refusal.h"

#include "sdk/demos/demo.h"
#include "sdk/runtime/console.h"

bool refuse_start(const QZ_Demo& demo, const char* reason) {
  qz_errorfln("%s : %s", demo.get_name(), reason);
  return false;
}

bool require_opengl(const QZ_Demo& demo, int major, int minor, const char* reason) {
  if (demo.is_gl_version_supported(major, minor)) return true;
  qz_errorfln("%s : %s\nyour system support OpenGL %d.%d", demo.get_name(), reason, demo.glmajor(), demo.glminor());
  return false;
}

bool require_vulkan(const QZ_Demo& demo) {
  return demo.isvk() || refuse_start(demo, "this demo requires Vulkan, which is not available.");
}
