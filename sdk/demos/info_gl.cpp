#include "sdk/demos/info_gl.h"

#include "core/render/renderer.h"
#include "core/ui/text.h"

bool QZ_Demo_InfoGL::demo_init() {
  initialization_done(true);
  return true;
}

bool QZ_Demo_InfoGL::demo_render_frame(double) {
  renderer->clear_color_buffer(0.2f, 0.2f, 0.2f, 1);
  renderer->set_depth_test_state(false);
  return true;
}

void QZ_Demo_InfoGL::demo_osi_imgui() { tvc::imgui::text("Base demo"); }
