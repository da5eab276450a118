#pragma once

#include <memory>

namespace tvc {
struct GpuRenderTarget;
}

class QZ_Demo;

/// Shows the scanned target in the window, under a radar. It must go before the demo's renderer and the target do.
class ScanView {
 public:
  /// The side of the radar's square, in heights of the window.
  static constexpr float kRadarSize = 1.5f;

  virtual ~ScanView() = default;

  /// On OpenGL the radar marks the artifact's pixel, unless a coordinate is below 1.
  virtual void draw(int artifact_x, int artifact_y) = 0;
};

/// Null when its GPU objects cannot be made.
std::unique_ptr<ScanView> make_scan_view_gl(QZ_Demo& demo, tvc::GpuRenderTarget& target);
std::unique_ptr<ScanView> make_scan_view_vk(QZ_Demo& demo, tvc::GpuRenderTarget& target);
