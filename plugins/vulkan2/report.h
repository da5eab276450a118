#pragma once

#include "core/runtime/plugin.h"

namespace tvc::vulkan {

/// Where start-up is reported, and how much of it.
struct Report {
  Plugin& log;
  bool details = false;   ///< Lists of extensions, layers and heaps.
  bool features = false;  ///< GPU properties and the steps of a GPU's initialisation.

  void detail(const char* format, auto... arguments) const {
    if (details) log.tracef(format, arguments...);
  }
  void feature(const char* format, auto... arguments) const {
    if (features) log.tracef(format, arguments...);
  }
};

}  // namespace tvc::vulkan
