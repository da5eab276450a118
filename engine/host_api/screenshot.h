#pragma once

// Saving what a window shows. Call these after drawing and before the frame is presented. They return 1 for
// success, and 0 for an unknown window, an empty file name or a file that cannot be written.
//
// `flip` mirrors the picture top to bottom. OpenGL gives its rows from the bottom up, so its pictures need `flip` to
// be upright; Vulkan gives them from the top down, and gives the last frame that the window showed. A UI frame that
// the calling script has ended is drawn before the picture is read, rather than at the frame's end. The built-in
// codec "stb" knows the formats "jpg", "png", "bmp" and "tga", and the options "quality_10" to "quality_100".

#include <cstddef>

/// Saves the viewport as an upright JPEG file, in the demo's folder unless the path is absolute.
int tve_do_screenshot(int window, const char* filename, bool absolute_path);

/// Saves the viewport as a JPEG file.
int tve_do_screenshot_v2(int window, const char* filename, bool flip);

/// Saves a rectangle of the window as a JPEG file.
int tve_do_screenshot_v3(int window, const char* filename, int x, int y, int width, int height, bool flip);

/// Saves a rectangle of the window in a format of choice.
int tve_do_screenshot_v4(int window, const char* filename, int x, int y, int width, int height, bool flip,
                         const char* format, const char* options);

/// Saves a rectangle of the window with the named codec. Only "stb" heeds `flip`.
int tve_do_screenshot_v5(int window, const char* codec, const char* filename, int x, int y, int width, int height,
                         bool flip, const char* format, const char* options);

/// Reads a rectangle of the window now and leaves the file to a background thread; 1 means that it is queued.
int tve_do_screenshot_v6(int window, const char* codec, const char* filename, int x, int y, int width, int height,
                         bool flip, const char* format, const char* options);

/// Ends the background thread. Screenshots that still wait are not written.
int tve_screenshot_stop_image_saving_thread(int window);

/// How many screenshots the background thread has dealt with, and how many wait.
int tve_screenshot_threaded_get_stats(size_t* saved, size_t* queued);

/// Starts counting the saved screenshots from 0 again.
int tve_screenshot_reset_num_image_saved_counter();
