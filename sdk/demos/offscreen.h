#pragma once

#include "sdk/demos/frame_target.h"

namespace tvc {
class GpuProgram;
}

class QZ_Demo;
class VulkanMaterial;

/// Keeps a demo's frames out of the window while the parameter "offscreen" is set.
class Offscreen {
 public:
  explicit Offscreen(QZ_Demo& demo) : demo_(demo), target_(demo) {}

  static bool offscreen_is_enabled();

  /// True at once when the target exists.
  bool offscreen_init();
  void offscreen_kill();

  /// What is drawn between the two goes into the target. Beginning tries to make a missing one, and is false when
  /// that fails.
  bool offscreen_begin();
  void offscreen_end();
  /// Covers the window in black, inside its render pass.
  void offscreen_render_vk();

  /// Null while there is none.
  tvc::GpuRenderTarget* target() const { return target_.get(); }

 private:
  bool offscreen_init_gl();
  bool offscreen_init_vk();

  QZ_Demo& demo_;
  VulkanMaterial* viewer_ = nullptr;      ///< Of the demo's resources.
  tvc::GpuProgram* gl_viewer_ = nullptr;  ///< Likewise.
  FrameTarget target_;
};
