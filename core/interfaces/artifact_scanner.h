#pragma once

#include "core/runtime/plugin.h"

namespace tvc {
class Renderer;
}

/// The plug-in "ArtifactScanner", which compares rendered frames with a reference frame. The order of the operations
/// is part of the plug-in ABI.
class ArtifactScannerInterface : public tvc::Plugin {
 public:
  /// Stops scanning and releases what was made with `renderer`. Answers 0, and does nothing, when the scanner last ran
  /// with another renderer.
  virtual int cleanup(tvc::Renderer* renderer) = 0;
};
