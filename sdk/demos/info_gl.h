#pragma once

#include "sdk/demos/demo.h"

/// "gl_base": an empty frame, so that the window shows only what the heads-up display knows about the system.
class QZ_Demo_InfoGL : public QZ_Demo {
 public:
  QZ_Demo_InfoGL() { imgui_content = true; }

  bool demo_init() override;
  bool demo_render_frame(double dt) override;
  void demo_osi_imgui() override;
};
