#pragma once

// The pins of a Raspberry Pi and an LED matrix on them, for scripts written for that board.

/// For the pins of a Raspberry Pi. Here it does nothing, writes nothing and returns 0.
int tve_rpi_gpio_analog_read(int pin, int* value);
int tve_rpi_gpio_analog_write(int pin, int value);
int tve_rpi_gpio_digital_read(int pin, int* value);
int tve_rpi_gpio_digital_write(int pin, int value);
int tve_rpi_gpio_digital_write_byte(int value);
int tve_rpi_gpio_init(int mode);
int tve_rpi_gpio_get_alt(int pin, int* mode);
int tve_rpi_gpio_get_board_info(char* text_1, char* text_2, char* text_3, int* value);
int tve_rpi_gpio_phys_pin_to_gpio(int pin, int* gpio);
int tve_rpi_gpio_pwm_tone_write(int pin, int frequency);
int tve_rpi_gpio_pwm_write(int pin, int value);
int tve_rpi_gpio_set_gpio_clock(int pin, int value);
int tve_rpi_gpio_set_pin_mode(int pin, int mode);
int tve_rpi_gpio_set_pin_mode_alt(int pin, int mode);
int tve_rpi_gpio_set_pad_drive(int group, int value);
int tve_rpi_gpio_set_pull_up_down_control(int pin, int mode);
int tve_rpi_gpio_set_pmw_clock(int value);
int tve_rpi_gpio_set_pwm_mode(int mode);
int tve_rpi_gpio_set_pwm_range(unsigned range);
int tve_rpi_gpio_wpi_pin_to_gpio(int pin, int* gpio);

/// For an LED matrix on a Raspberry Pi. Here it does nothing, writes nothing and returns 0.
int tve_rpi_rgbmatrix_fill_u8(unsigned char red, unsigned char green, unsigned char blue);
int tve_rpi_rgbmatrix_fill_f32(float red, float green, float blue);
int tve_rpi_rgbmatrix_get_luminance_correct(int* on);
int tve_rpi_rgbmatrix_get_num_pixels(int* width, int* height);
int tve_rpi_rgbmatrix_get_pwmbits(unsigned char* bits);
int tve_rpi_rgbmatrix_init(int value_1, int value_2);
int tve_rpi_rgbmatrix_init_v2(int value_1, int value_2, int value_3, const char* options);
int tve_rpi_rgbmatrix_set_luminance_correct(int on);
int tve_rpi_rgbmatrix_set_pixel_f32(int x, int y, float red, float green, float blue);
int tve_rpi_rgbmatrix_set_pixel_u8(int x, int y, unsigned char red, unsigned char green, unsigned char blue);
int tve_rpi_rgbmatrix_set_pwmbits(unsigned char bits);
int tve_rpi_rgbmatrix_terminate();
