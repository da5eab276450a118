#pragma once

namespace tvc {
struct GpuRenderTarget;
}

class QZ_Demo;

/// A render target that takes a demo's frames in place of the window. It keeps the size that the window had when it
/// was made.
class FrameTarget {
 public:
  explicit FrameTarget(QZ_Demo& demo) : demo_(demo) {}

  /// True at once when the target exists.
  bool create();
  void kill();

  /// What is drawn between the two goes into the target. On Vulkan, beginning clears it to black.
  void begin(float clear_alpha);
  void end();

  /// Null while there is none.
  tvc::GpuRenderTarget* get() const { return target_; }

 private:
  QZ_Demo& demo_;
  tvc::GpuRenderTarget* target_ = nullptr;  ///< Owned through the renderer.
};
