#pragma once

#include "core/runtime/plugin.h"

namespace tvc {

/// The outside plug-in "OpenVR". The order of the operations is part of the plug-in ABI.
class OpenVrInterface : public Plugin {
 public:
  /// Called around every frame of a window, with 0.
  virtual int frame_begin(int argument) = 0;
  virtual int frame_end(int argument) = 0;
};

}  // namespace tvc
