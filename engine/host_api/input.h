#pragma once

// The mouse and the keyboard of the script's own window, and the joysticks. Unless said otherwise these return 1, or
// 0 without such a window. Positions are in pixels from the window's top left corner.

/// Where the pointer is.
int TVE_C_Input_GetMousePos(int* x, int* y);
int tve_input_mouse_get_position(int* x, int* y);

/// The pointer's last movement, which is kept until it is reset.
int tve_input_mouse_get_position_delta(int* dx, int* dy);

/// Sets the pointer's last movement to zero.
int tve_input_mouse_reset_position_delta();

/// How the wheel has turned since the previous frame: positive away from the user. Always returns 1.
int TVE_C_Input_GetMouseWheelDelta(int* delta);

/// Does nothing, since every frame ends by resetting the wheel's delta.
int TVE_C_Input_ResetMouseWheelDelta();

/// Whether the left (1) or the right (2) button is down. Other buttons leave `down` as it is.
int TVE_C_Input_GetMouseButtonState(int button, int* down);

/// Shows the pointer over the window, or for 0 hides it.
int TVE_C_Input_MouseShowCursor(int show);

/// Moves the pointer.
int tve_input_mouse_set_position(int x, int y);

/// Whether the key with that key code (a PC scan code) is down.
int tve_input_keyboard_is_key_down(int key_code, int* down);

/// Makes every key read as up until it is pressed again.
int tve_input_keyboard_clear_key_buffer();

/// The status that the program has reported for joystick 0 or 1. Returns 0 for any other.
int tve_input_joystick_get_status(int joystick, int* status);

/// The state of one of a joystick's buttons 0 to 3. Returns 0 for any other.
int tve_input_joystick_get_button_state(int joystick, int button, int* state);

/// The position of a joystick's three axes.
int tve_input_joystick_get_position(int joystick, float* xyz);

/// Has no effect on this platform, and returns 0.
int tve_input_mouse_lock_position_to_screen_center(int lock);
int tve_input_joystick_initialize(int joystick);
int tve_input_joystick_terminate(int joystick);
int tve_input_joystick_is_plugged(int joystick);
int tve_input_joystick_get_num();
int tve_input_dxi_joystick_init(int joystick);
int tve_input_dxi_joystick_terminate(int joystick);
int tve_input_dxi_joystick_poll(int joystick);
