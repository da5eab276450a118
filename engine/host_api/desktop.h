#pragma once

// The desktop around the windows (the clipboard, the screen, its DPI) and requests to the program that shows them.
// Unless said otherwise an int result is 1 for success and 0 for failure.

// --- The clipboard

/// Names the X `Display*` on which the program answers requests for the clipboard. Set null before closing it.
void tve_utils_x11_set_global_display(void* display);

/// Offers a text to other programs as the clipboard. 0 for null.
int tve_utils_clipboard_set_text(const char* text);

/// Stops offering the clipboard.
void tve_utils_x11_set_selection_owner_none();

/// Sets the text that is offered, without taking the clipboard over. Null stands for the empty text.
void tve_utils_clipboard_set_data(const char* text);

/// The text that is offered. Valid until the calling thread asks again.
const char* tve_utils_clipboard_get_data();

/// Gets a copy of the clipboard's text, whichever program holds it; null when there is none or that program is silent
/// for a second. `length` may be null.
int tve_utils_clipboard_get_text(char** text, unsigned long* length);

/// Frees such a copy.
int tve_utils_clipboard_free_ptr(unsigned char* text);

// --- The screen

/// The factor by which windows are enlarged for a dense screen; -1 when they are not.
void tve_utils_set_dpi_scale(float scale);
float tve_utils_get_dpi_scale();

/// The desktop's DPI setting, 0 when it has none. Fails outside an X11 session.
int tve_utils_get_system_dpi(int* dpi);

/// The DPI setting of the window's display, 0 when it has none.
int tve_utils_get_dpi_for_window(int window, int* dpi);

/// Has no effect on this platform, and returns 0.
int tve_utils_get_dpi_for_monitor(int monitor, int* dpi_x, int* dpi_y);
int tve_utils_get_dpi_for_monitor_v2(int* dpi_x, int* dpi_y);

/// The size of the default screen in pixels.
int tve_utils_get_desktop_resolution(int* width, int* height);

/// Resizes a window on the screen. 0 for a size that no window can have. The position is not used.
int tve_utils_resize_window(int window, int width, int height, int x, int y);

/// Leaves the buffer as it is on this platform.
void tve_utils_temp_directory_path(char* path);

// --- Requests to the program

/// Whether a file dropped on a window is checked for being a scene. On at first.
void tve_utils_drag_n_drop_set_check_scene_file(bool check);
bool tve_utils_drag_n_drop_get_check_scene_file();

/// Lets the program act on a key, or keeps it from that. With key code 1 switched off, Escape closes no window.
int tve_utils_set_keyboard_key_enabled_state(int key_code, int enabled);

/// Asks for another demo to be played after this frame. With a width or a height above 0, its first window gets the
/// settings given here.
int tve_utils_set_new_scene_data(const char* filename, int width, int height, int fullscreen, const char* msaa);
