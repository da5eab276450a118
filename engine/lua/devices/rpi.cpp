#include "engine/host_api/raspberry_pi.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

/// Reads a pin of a Raspberry Pi, as a float. Here it is always 0.0.
template <auto Read>
double read_pin(int pin) {
  int value = 0;
  Read(pin, &value);
  return value;
}

constexpr luaL_Reg kEntries[] = {
    {"gpio_analog_read", entry<read_pin<tve_rpi_gpio_analog_read>, result>},
    {"gpio_analog_write", entry<tve_rpi_gpio_analog_write>},
    {"gpio_digital_read", entry<read_pin<tve_rpi_gpio_digital_read>, result>},
    {"gpio_digital_write", entry<tve_rpi_gpio_digital_write>},
    {"gpio_digital_write_byte", entry<tve_rpi_gpio_digital_write_byte>},
    {"gpio_init", entry<tve_rpi_gpio_init>},
    {"gpio_get_alt", entry<tve_rpi_gpio_get_alt>},
    {"gpio_get_board_info", entry<tve_rpi_gpio_get_board_info, text_size<32>>},
    {"gpio_phys_pin_to_gpio", entry<tve_rpi_gpio_phys_pin_to_gpio>},
    {"gpio_pwm_tone_write", entry<tve_rpi_gpio_pwm_tone_write>},
    {"gpio_pwm_write", entry<tve_rpi_gpio_pwm_write>},
    {"gpio_set_gpio_clock", entry<tve_rpi_gpio_set_gpio_clock>},
    {"gpio_set_pin_mode", entry<tve_rpi_gpio_set_pin_mode>},
    {"gpio_set_pin_mode_alt", entry<tve_rpi_gpio_set_pin_mode_alt>},
    {"gpio_set_pad_drive", entry<tve_rpi_gpio_set_pad_drive>},
    {"gpio_set_pull_up_down_control", entry<tve_rpi_gpio_set_pull_up_down_control>},
    {"gpio_set_pmw_clock", entry<tve_rpi_gpio_set_pmw_clock>},
    {"gpio_set_pwm_mode", entry<tve_rpi_gpio_set_pwm_mode>},
    {"gpio_set_pwm_range", entry<tve_rpi_gpio_set_pwm_range>},
    {"gpio_wpi_pin_to_gpio", entry<tve_rpi_gpio_wpi_pin_to_gpio>},
    {"rgbmatrix_fill_u8", entry<tve_rpi_rgbmatrix_fill_u8>},
    {"rgbmatrix_fill_f32", entry<tve_rpi_rgbmatrix_fill_f32>},
    {"rgbmatrix_get_luminance_correct", entry<tve_rpi_rgbmatrix_get_luminance_correct>},
    {"rgbmatrix_get_num_pixels", entry<tve_rpi_rgbmatrix_get_num_pixels>},
    {"rgbmatrix_get_pwmbits", entry<tve_rpi_rgbmatrix_get_pwmbits>},
    {"rgbmatrix_init", entry<tve_rpi_rgbmatrix_init, result>},
    {"rgbmatrix_init_v2", entry<tve_rpi_rgbmatrix_init_v2, result>},
    {"rgbmatrix_set_luminance_correct", entry<tve_rpi_rgbmatrix_set_luminance_correct>},
    {"rgbmatrix_set_pixel_f32", entry<tve_rpi_rgbmatrix_set_pixel_f32>},
    {"rgbmatrix_set_pixel_u8", entry<tve_rpi_rgbmatrix_set_pixel_u8>},
    {"rgbmatrix_set_pwmbits", entry<tve_rpi_rgbmatrix_set_pwmbits>},
    {"rgbmatrix_terminate", entry<tve_rpi_rgbmatrix_terminate>},
};

}  // namespace

const ScriptLibrary LuaLibTveRPi{"rpi", kEntries};

}  // namespace tve
