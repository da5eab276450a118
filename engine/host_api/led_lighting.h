#pragma once

// Lights on keyboards, motherboards and graphics cards, through the outside plug-ins "LogitechLedSdk" and
// "DravikHalorSdk", which every function loads.

#include <cstddef>

namespace tvc {
class Plugin;
}

/// The plug-in; null when it is absent.
tvc::Plugin* tve_logiled_get_plugin();
tvc::Plugin* tve_dravik_halor_get_plugin();

/// Chooses the devices that the other functions act on.
bool tve_logitech_led_sdk_set_target(const char* devices);

/// Sets one colour for all keys.
bool tve_logitech_led_sdk_set_lighting(int red, int green, int blue);

/// Sets the colour of one key.
bool tve_logitech_led_sdk_set_key_lighting(int key, int red, int green, int blue);

/// Starts a pulsing effect.
bool tve_logitech_led_sdk_set_pulse_lighting(int red, int green, int blue, int duration, int interval);

/// Starts a flashing effect.
bool tve_logitech_led_sdk_set_flash_lighting(int red, int green, int blue, int duration, int interval);

/// Ends the effects.
bool tve_logitech_led_sdk_stop_effects();

/// Counts the light controllers of the motherboard, or of the graphics cards.
int tve_dravik_halor_get_num_mb_light_ctrl(size_t* count);
int tve_dravik_halor_get_num_gpu_light_ctrl(size_t* count);

/// Counts a controller's LEDs.
int tve_dravik_halor_get_mb_light_ctrl_num_leds(size_t controller, size_t* count);
int tve_dravik_halor_get_gpu_light_ctrl_num_leds(size_t controller, size_t* count);

/// Sets a controller's mode.
int tve_dravik_halor_set_mb_mode(size_t controller, int mode);
int tve_dravik_halor_set_gpu_mode(size_t controller, int mode);

/// Sets the colour of one LED from three bytes.
int tve_dravik_halor_set_mb_led_color(size_t controller, size_t led, const unsigned char* rgb);
int tve_dravik_halor_set_gpu_led_color(size_t controller, size_t led, const unsigned char* rgb);
