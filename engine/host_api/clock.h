#pragma once

#include <cstdint>

// Times, frame rates and dates. The clocks are those of the calling script's window, and return 0 without one.

/// Gets the seconds of frame time that the engine has been given since it started.
int tve_utils_get_uptime(double* seconds);

/// Gets the time on the window's timer, which also runs during a frame.
int tve_utils_get_time(double* seconds);
int tve_utils_get_time_microseconds(double* microseconds);

/// Gets the sum of the window's frame times. It is the same throughout a frame: animate with this one.
int TVE_C_Utils_GetElapsedTime(double* seconds);

/// Gets the duration of the last frame.
int tve_utils_get_time_step(double* seconds);

/// The number of frames so far.
std::uint64_t tve_utils_get_frame_counter();

/// Frames per second, since the start or in the last full second; -1 until a second has passed.
int tve_utils_get_fps_avg();
int tve_utils_get_fps_cur();

/// Writes the local date and time as 20240131.235900, into a buffer of 128 characters.
void tve_utils_get_date_str(char* text);

/// The same for format 0, and 2024.01.31@23:59:00 for format 1. Any other gives an empty text.
void tve_utils_get_date_str_v2(char* text, int format);

/// Splits a duration into hours, minutes and seconds, as three numbers and as a text like 01:02:05.
int tve_utils_time_to_hour_min_sec(float seconds, int* parts, char* text);
