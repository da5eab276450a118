#pragma once

#include "core/image/image.h"
#include "core/runtime/plugin.h"

namespace tvc {

/// The outside plug-in "DravikHalorSdk" (PLUGIN_TYPE_OTHER): the light controllers of the motherboard (`mb`) and of
/// graphics cards (`gpu`), and their LEDs, by index. The order of the operations is part of the plug-in ABI.
class DravikHalorPlugin : public Plugin {
 public:
  virtual size_t get_num_mb_light_ctrl() = 0;
  virtual size_t get_mb_light_ctrl_num_leds(size_t controller) = 0;
  virtual void set_mb_mode(size_t controller, int mode) = 0;
  virtual void set_mb_led_color(size_t controller, size_t led, const vec3u8* color) = 0;
  virtual size_t get_num_gpu_light_ctrl() = 0;
  virtual size_t get_gpu_light_ctrl_num_leds(size_t controller) = 0;
  virtual void set_gpu_mode(size_t controller, int mode) = 0;
  virtual void set_gpu_led_color(size_t controller, size_t led, const vec3u8* color) = 0;
};

}  // namespace tvc
