#pragma once

#include "core/runtime/plugin.h"

namespace tve {

/// The outside plug-in "LogitechLedSdk" (PLUGIN_TYPE_OTHER). Names, key codes, ranges and units are the plug-in's. The
/// order of the operations is part of the plug-in ABI.
class LogitechLedPlugin : public tvc::Plugin {
 public:
  virtual bool set_target(const char* devices) = 0;
  virtual bool set_lighting(int red, int green, int blue) = 0;
  virtual bool set_key_lighting(int key, int red, int green, int blue) = 0;
  virtual bool set_pulse_lighting(int red, int green, int blue, int duration, int interval) = 0;
  virtual bool set_flash_lighting(int red, int green, int blue, int duration, int interval) = 0;
  virtual bool stop_effects() = 0;
};

}  // namespace tve
