#include "engine/host_api/led_lighting.h"

#include "core/interfaces/dravik_halor.h"
#include "core/interfaces/logitech_led.h"
#include "engine/host_api/bridge.h"

using namespace tve;

namespace {

using tvc::DravikHalorPlugin;
using Keys = Bridge<LogitechLedPlugin, PluginKind::kLogitechLed, Access::kLoad>;
using Boards = Bridge<DravikHalorPlugin, PluginKind::kDravikHalor, Access::kLoad>;

template <typename Operation>
int set_color(Operation operation, size_t controller, size_t led, const unsigned char* rgb) {
  if (!rgb) return 0;
  const tvc::vec3u8 color{rgb[0], rgb[1], rgb[2]};
  return Boards::call(operation, controller, led, &color);
}

}  // namespace

tvc::Plugin* tve_logiled_get_plugin() { return Keys::plugin(); }

tvc::Plugin* tve_dravik_halor_get_plugin() { return Boards::plugin(); }

bool tve_logitech_led_sdk_set_target(const char* devices) {
  return Keys::call(&LogitechLedPlugin::set_target, devices);
}

bool tve_logitech_led_sdk_set_lighting(int red, int green, int blue) {
  return Keys::call(&LogitechLedPlugin::set_lighting, red, green, blue);
}

bool tve_logitech_led_sdk_set_key_lighting(int key, int red, int green, int blue) {
  return Keys::call(&LogitechLedPlugin::set_key_lighting, key, red, green, blue);
}

bool tve_logitech_led_sdk_set_pulse_lighting(int red, int green, int blue, int duration, int interval) {
  return Keys::call(&LogitechLedPlugin::set_pulse_lighting, red, green, blue, duration, interval);
}

bool tve_logitech_led_sdk_set_flash_lighting(int red, int green, int blue, int duration, int interval) {
  return Keys::call(&LogitechLedPlugin::set_flash_lighting, red, green, blue, duration, interval);
}

bool tve_logitech_led_sdk_stop_effects() { return Keys::call(&LogitechLedPlugin::stop_effects); }

int tve_dravik_halor_get_num_mb_light_ctrl(size_t* count) {
  return count && Boards::ask(count, &DravikHalorPlugin::get_num_mb_light_ctrl);
}

int tve_dravik_halor_get_num_gpu_light_ctrl(size_t* count) {
  return count && Boards::ask(count, &DravikHalorPlugin::get_num_gpu_light_ctrl);
}

int tve_dravik_halor_get_mb_light_ctrl_num_leds(size_t controller, size_t* count) {
  return count && Boards::ask(count, &DravikHalorPlugin::get_mb_light_ctrl_num_leds, controller);
}

int tve_dravik_halor_get_gpu_light_ctrl_num_leds(size_t controller, size_t* count) {
  return count && Boards::ask(count, &DravikHalorPlugin::get_gpu_light_ctrl_num_leds, controller);
}

int tve_dravik_halor_set_mb_mode(size_t controller, int mode) {
  return Boards::call(&DravikHalorPlugin::set_mb_mode, controller, mode);
}

int tve_dravik_halor_set_gpu_mode(size_t controller, int mode) {
  return Boards::call(&DravikHalorPlugin::set_gpu_mode, controller, mode);
}

int tve_dravik_halor_set_mb_led_color(size_t controller, size_t led, const unsigned char* rgb) {
  return set_color(&DravikHalorPlugin::set_mb_led_color, controller, led, rgb);
}

int tve_dravik_halor_set_gpu_led_color(size_t controller, size_t led, const unsigned char* rgb) {
  return set_color(&DravikHalorPlugin::set_gpu_led_color, controller, led, rgb);
}
