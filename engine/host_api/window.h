#pragma once

// Windows: their size, signals, timer and keyboard. Window 0 is the script's own. Unless said otherwise these
// return 1, or 0 for an unknown window. Key codes are PC scan codes (see tvc::KeyCode); virtual keys are X key symbols.

/// The window's size in pixels.
int TVE_C_Window_GetSize(int window, int* width, int* height);

/// The window's size as the scene declares it, before DPI scaling.
int tve_window_get_no_dpi_scale_size(int window, int* width, int* height);

/// Changes the size that is rendered, but not the window on the screen. 0 for a size that no window can have.
int tve_window_update_size(int window, int width, int height);

/// The size of the window's screen, or of the default screen for an unknown window. 0 without a display.
int tve_window_get_screen_size(int window, int* width, int* height);

/// Whether the window has the keyboard's focus.
int tve_window_has_focus(int window, int* focus);

/// Sets the colour with which the engine clears the window.
int TVE_C_Window_SetBgColor(int window, float r, float g, float b, float a);

/// Has no effect on this platform, and returns 0.
int tve_window_set_alpha(int window, float alpha);
int tve_window_set_position(int window, int x, int y);
int tve_window_get_position(int window, int* x, int* y);
int tve_window3d_keyboard_update_buffer(int window);

/// Appends a number to the window's queue of signals, from any thread. 0 is not queued.
int tve_window3d_post_signal(int window, int signal);

/// The oldest signal, which stays in the queue; 0 when there is none.
int tve_window3d_peek_signal(int window, int* signal);

/// Takes the oldest signal out of the queue; 0 when there is none.
int tve_window3d_get_signal(int window, int* signal);

/// Restarts the window's timer.
int tve_window3d_timer_reset(int window);

/// Reads the timer of the script's own window, whichever window is named.
int tve_window3d_timer_get_milliseconds(int window, float* milliseconds);
int tve_window3d_timer_get_seconds(int window, float* seconds);

/// Makes every key read as up until it is pressed again.
int tve_window3d_keyboard_clear_buffer(int window);

/// Whether the key with that key code is down.
int tve_window3d_keyboard_is_key_down(int window, int key_code, int* down);

/// Whether the key with that X key symbol is down.
int tve_window3d_keyboard_is_key_down_raw(int window, int virtual_key, int* down);

/// Reports a key as pressed, or for a state of 0 as released.
int tve_window3d_keyboard_set_key_state(int window, int key_code, unsigned char state);
int tve_window3d_keyboard_set_virtual_key_state(int window, int virtual_key, unsigned char state);

/// Returns the key's number in the other numbering; 0 when it has none, or for an unknown window.
int tve_window3d_keyboard_convert_vk_to_kc(int window, int virtual_key);
int tve_window3d_keyboard_convert_kc_to_vk(int window, int key_code);
