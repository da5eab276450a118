#pragma once

/// Readings from GPU-Z, which the display shows in a table while `present`. Nothing on Linux supplies them; a host that
/// does writes them on the render thread. -1 for no reading.
struct QZ_GpuzReadings {
  bool present = false;
  float gpu_clock = -1, memory_clock = -1;                                ///< MHz.
  float gpu_temperature = -1, gpu_hotspot = -1, memory_temperature = -1;  ///< Degrees Celsius.
  float gpu_load = -1, power_percent = -1;
  // Watts.
  float chip_power = -1, board_power = -1, gpu_power = -1, slot_power = -1;
  float six_pin_1 = -1, six_pin_2 = -1, eight_pin_1 = -1, eight_pin_2 = -1, eight_pin_3 = -1, sixteen_pin = -1;
};
