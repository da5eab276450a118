#pragma once

#include "core/runtime/plugin.h"

namespace tvc {
struct GpuRenderTarget;
class Renderer;
class Texture;
}  // namespace tvc

/// The plug-in "ArtifactScanner". It keeps the first frame that it is shown as the reference, and counts the pixels of
/// later frames that differ from it in any of their four bytes.
///
/// Frames are compared index by index, as far as the smaller one goes; `every_second_pixel` skips the odd indices. One
/// thread at a time drives a scanner. The order of the operations is part of the plug-in ABI.
class ArtifactScannerInterface : public tvc::Plugin {
 public:
  int initialize() override = 0;
  int terminate() override = 0;

  /// Stops scanning, releases the frames and frees the scanner for another renderer. Answers 0, and does nothing,
  /// unless `renderer` is the one that it scans with.
  virtual int cleanup(tvc::Renderer* renderer) = 0;

  /// Reads the current frame back and scans it. The first scan binds the scanner to its renderer. 0 for another
  /// renderer, and for a frame that cannot be read as RGBA bytes, such as that of a multisampled or float target.
  virtual int run(tvc::Renderer* renderer, bool every_second_pixel) = 0;
  /// The same, but a worker thread compares the frame. It counts 0 or 1, not pixels, and the counters show that result
  /// after the next call. Also 0 while the worker has not finished the last frame.
  virtual int run_threaded(tvc::Renderer* renderer, bool every_second_pixel) = 0;
  /// Ends the worker thread. The next threaded scan starts another.
  virtual int stop_threaded() = 0;

  /// The number of pixels that differ; -1 without a reference, or without a texture of four-byte pixels.
  virtual int find_artifacts(tvc::Texture* texture, bool every_second_pixel) = 0;
  /// Publishes the worker's last result and gives it `texture`, which must not change before the next scan, reset or
  /// stop. 0 without a reference or a texture.
  virtual int find_artifacts_threaded(tvc::Texture* texture, bool every_second_pixel) = 0;
  /// 1 when any pixel differs.
  virtual int is_there_artifact(tvc::Texture* texture, bool every_second_pixel) = 0;
  /// The same as `reset_artifacts_counters`.
  virtual void update_ref_texture() = 0;

  /// The result of the last scan; the largest one, and their sum, since the counters were reset.
  virtual int get_number_of_artifacts() = 0;
  virtual int get_max_number_of_artifacts() = 0;
  virtual int get_total_number_of_artifacts() = 0;
  /// Column and row of the first difference, or -1. Rows count from the bottom on OpenGL and from the top on Vulkan.
  virtual int get_first_artifact_position_x() = 0;
  virtual int get_first_artifact_position_y() = 0;

  /// Clears all results. The next frame becomes the reference.
  virtual void reset_artifacts_counters() = 0;
  /// The same, but the maximum, the total and the position stay.
  virtual void reset_ref_texture() = 0;
  /// Has frames read from `target`, or from the window for null, and resets the counters. The target stays the
  /// caller's, who must replace it here before scanning again once it is killed.
  virtual void set_render_target(tvc::GpuRenderTarget* target) = 0;
};
