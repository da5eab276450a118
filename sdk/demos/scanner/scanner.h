#pragma once

#include <memory>

#include "sdk/demos/frame_target.h"

class ArtifactScannerInterface;
class QZ_Demo;
class ScanView;

/// Looks for rendering errors while the parameter "artifact_scanner" is set. The demo's clock stands still and its
/// frames go into a render target, which the scanner plug-in compares with the first one that it saw. The window shows
/// that target under a radar.
class Scanner {
 public:
  /// The frames before this one let the demo and the driver settle.
  static constexpr int kFirstScannedFrame = 100;

  explicit Scanner(QZ_Demo& demo);
  ~Scanner();

  /// Loads the plug-in and makes the target and its view. When anything fails, nothing stays loaded.
  bool artifact_scanner_init();
  void artifact_scanner_kill();

  bool artifact_scanner_is_plugin_loaded() const { return plugin_ != nullptr; }
  bool artifact_scanner_is_enabled() const;

  // The steps of a frame, in order; only while the scanner is enabled

  /// The demo draws between these two.
  void artifact_scanner_begin();
  void artifact_scanner_end();
  /// Scans when that is due, and answers whether it did.
  bool artifact_scanner_run();
  /// Draws the target and the radar into the window.
  void artifact_scanner_render();

  /// Null while the plug-in is not loaded.
  tvc::GpuRenderTarget* target() const { return target_.get(); }
  /// The number of scans that found a difference, and where the last of them found it; -1 before the first.
  int total_artifacts() const { return total_artifacts_; }
  int artifact_x() const { return artifact_x_; }
  int artifact_y() const { return artifact_y_; }

 private:
  bool artifact_scanner_load_plugin();
  bool artifact_scanner_init_render_target();

  QZ_Demo& demo_;
  ArtifactScannerInterface* plugin_ = nullptr;  ///< Holds a reference.
  FrameTarget target_;
  std::unique_ptr<ScanView> view_;
  double last_scan_time_ = 0;
  int total_artifacts_ = 0;
  int artifact_x_ = -1, artifact_y_ = -1;
};
